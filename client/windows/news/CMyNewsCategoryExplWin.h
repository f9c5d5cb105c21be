// The "News" window in the paned layout: the bundles and categories in a
// tree on the left, the articles of the category selected there top right,
// the text of the selected article below them. A click shows a category or
// article at once; arrow keys show the row they rest on for 500 ms. Delete,
// Refresh and type-ahead act on the tree that holds (or last held) the
// focus.
#pragma once

#include "client/windows/files/CMyItemsTreeWin.h"
#include "client/windows/news/CMyNewsArticleHost.h"
#include "client/windows/news/CMyNewsCategoryWin.h"
#include "client/windows/news/SNewsCatItm.h"

class CIconButtonView;
class CMyNewsArticleTreeView;
class CMyNewsCategoryTreeView;
class CNZReadList;
class CPaneView;
class CScrollerView;
struct StMyPathBlock;
class CTextView;
struct SMyFontInfo;
struct STimer;

class CMyNewsCategoryExplWin : public CMyItemsTreeWin<SNewsCatItm>,
                               public CMyNewsCategoryWin,
                               public CMyNewsArticleHost {
public:
    static constexpr Uint32 kSelectionDelay = 500;
    static constexpr Uint32 kMaxText = 65536;

    // Takes over the path bytes (null for the root); a sum of 0 is computed.
    CMyNewsCategoryExplWin(CWindow* owner, void* path, Uint32 size, Uint32 sum);
    ~CMyNewsCategoryExplWin() override;

    CMyNewsCategoryTreeView* GetCategoryTree() const { return mCategories; }
    CMyNewsArticleTreeView* GetArticleTree() const { return mArticles; }
    CTextView* GetTextView() const { return mText; }
    CScrollerView* GetCategoryPane() const { return mCategoryScroller; }
    CScrollerView* GetArticlePane() const { return mArticleScroller; }
    CScrollerView* GetTextPane() const { return mTextScroller; }
    CPaneView* GetHorizontalSplit() const { return mSplitH; }
    CPaneView* GetVerticalSplit() const { return mSplitV; }
    CIconButtonView* GetNewArticleButton() const { return mNewArticle; }
    CIconButtonView* GetReplyButton() const { return mReply; }
    // Whether the article tree is the tree the focus-bound actions apply to.
    bool ArticlesActing() const { return mArticlesActing; }

    // Items window.
    Uint16 GetItemsKind() const override { return kItemsNewsCategories; }
    void LoadContents() override;
    void UpdateButtons() override;
    void RestoreLayout() override;
    void SaveLayout() override;
    bool HandleKeyDown(const SKeyEvent& event) override;
    void HandleMouseDown(const SMouseEvent& event) override;
    void Timer(STimer* timer) override;

    // News category window.
    void SetListing(const Uint8* path, Uint32 size, UFieldData* listing, bool store) override;
    Uint8 GetSelectedItem(Pstr outName, Uint8* outKey) override;
    Uint8* GetPath(Uint32& outSize, bool& outDispose) override;
    using CMyPathData::GetPath;
    void DoNewCategory() override;
    void DoNewBundle() override;
    void DoRefresh(Uint16 modifiers) override;
    void DoDelete() override;
    void SelectBySearch(CPstr text) override;
    Uint32 SelectItemByName(CPstr name) override;

    // The category tree's selection.
    void ShowCategoryArticles() override;
    void DelayShowCategoryArticles() override;
    // The article tree's selection.
    void ShowSelectedArticle() override;
    void DelayShowSelectedArticle() override;

    // From the application: an article list or an article's reply, taken
    // only when it is of the selected category (and article).
    void SetArticleList(const Uint8* path, Uint32 size, UFieldData* fields, bool store);
    void SetArticleText(const Uint8* path, Uint32 size, Uint32 articleID, UFieldData* fields);
    // An article text window moved from one article to another, or came to
    // the front.
    void SelectArticle(const Uint8* path, Uint32 size, Uint32 oldID, Uint32 newID);
    void SelectArticleById(const Uint8* path, Uint32 size, Uint32 articleID);
    void SetTextFont(const SMyFontInfo& font);

    // New Article, the article tree's hit, Reply.
    void DoNewArticle();
    void DoOpenArticle();
    void DoReply();

private:
    // The selected category's path (its bundle's plus its name) and key; a
    // new block, null when no category is selected.
    Uint8* SelectedCategoryPath(Uint32& outSize, Uint8* outKey = nullptr) const;
    bool IsSelectedCategory(const Uint8* path, Uint32 size) const;
    // The selected article's id and title (32 bytes), the selected
    // category's path into path; 0 without an article, the application or
    // a category.
    Uint32 SelectedArticleWithPath(Uint8* title, StMyPathBlock& path);
    // The category's read list into the article tree; none when the
    // history fails.
    void AttachReadList(const Uint8* key);
    void FillArticles(UFieldData* fields);
    void ClearText();
    // After a click or a key: the tree the focus went to acts from now on.
    void NoteFocus();
    void StartTimer(STimer*& timer);

    CPaneView* mSplitH = nullptr;
    CPaneView* mSplitV = nullptr;
    CScrollerView* mCategoryScroller = nullptr;
    CScrollerView* mArticleScroller = nullptr;
    CScrollerView* mTextScroller = nullptr;
    CContainerView* mArticleArea = nullptr;
    CMyNewsCategoryTreeView* mCategories = nullptr;
    CMyNewsArticleTreeView* mArticles = nullptr;
    CTextView* mText = nullptr;
    CIconButtonView* mNewArticle = nullptr;
    CIconButtonView* mReply = nullptr;
    STimer* mCategoryTimer = nullptr;
    STimer* mArticleTimer = nullptr;
    bool mArticlesActing = false;
    bool mTextFocused = false;
};

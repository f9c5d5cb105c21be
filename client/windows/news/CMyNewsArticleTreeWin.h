// The articles of one news category as a threaded tree, unread ones bold,
// under a toolbar with Refresh. There is at most one per category path;
// the read marks come from the category's read list in the read history.
#pragma once

#include "client/app/CMySearchText.h"
#include "client/windows/files/CMyItemsTreeWin.h"
#include "client/windows/news/SMyNewsArticle.h"

class CIconButtonView;
class CMyNewsArticleTreeView;
class CNZReadList;
class CScrollerView;
class UFieldData;

class CMyNewsArticleTreeWin : public CMyItemsTreeWin<SMyNewsArticle>, public CMySearchText {
public:
    // Takes over the path bytes (a sum of 0 is computed); the read list
    // stays the history's and may be null.
    CMyNewsArticleTreeWin(CWindow* owner, CNZReadList* readList, void* path, Uint32 size, Uint32 sum);
    ~CMyNewsArticleTreeWin() override;

    CMyNewsArticleTreeView* GetTreeView() const { return mTree; }
    CIconButtonView* GetNewArticleButton() const { return mNewArticle; }
    CIconButtonView* GetRefreshButton() const { return mRefresh; }
    CIconButtonView* GetDeleteButton() const { return mDelete; }

    Uint16 GetItemsKind() const override;
    void UpdateButtons() override;
    void SaveLayout() override;
    void RestoreLayout() override;

    // The cached list of the path, else a request for it.
    void LoadContents() override;
    // The rows of a reply's field 321 in place of the old ones.
    void SetArticleList(const Uint8* path, Uint32 size, UFieldData* fields);
    // Empties the tree, shows "Loading..." and asks the server again.
    void DoRefresh();
    // The selected article, after the question.
    void DoDelete();
    // The selected article in its reader; an empty composer for a new thread.
    void DoOpenArticle();
    void DoNewArticle();
    void SelectBySearch(CPstr text) override;
    void ShowSearchText(CPstr text) override;

    bool HandleKeyDown(const SKeyEvent& event) override;

private:
    CIconButtonView* mNewArticle = nullptr;
    CIconButtonView* mRefresh = nullptr;
    CIconButtonView* mDelete = nullptr;
    class CLabelView* mSearchLabel = nullptr;
    CScrollerView* mScroller = nullptr;
    CMyNewsArticleTreeView* mTree = nullptr;
};

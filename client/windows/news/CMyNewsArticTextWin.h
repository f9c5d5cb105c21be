// One news article of one category: read as the server sent it, with its
// neighbours one button (or Control-arrow) away, or composed as a new thread
// or a reply and sent. Every one stands in the list of all windows, so the
// commands find the reader of an article before they open another.
#pragma once

#include "client/app/CMyPathData.h"
#include "framework/ui/CWindow.h"

class CBoxView;
class CContainerView;
class CIconButtonView;
class CLabelView;
class CNZReadList;
class CScrollerView;
class CSimpleIconButtonView;
class CTextView;
class UFieldData;
struct SEditText;
struct SMyFontInfo;

// The path part comes first, so the path is the window's from the start
// of its construction and freed once however building ends.
class CMyNewsArticTextWin : public CMyPathData, public CWindow {
public:
    // Built hidden; takes over the path bytes (a sum of 0 is computed). A
    // reader with a read list marks its article read.
    CMyNewsArticTextWin(CWindow* parent, CNZReadList* readList, bool compose, Uint32 articleID, void* path,
                        Uint32 length, Uint32 sum, Uint32 parentID);
    ~CMyNewsArticTextWin() override;

    // The first reader (composers never count) of that article and path.
    static CMyNewsArticTextWin* FindOpen(Uint32 articleID, const void* path, Uint32 length, Uint32 sum);

    // A reader takes the reply of 400; a composer ignores it.
    void SetContentsFromFields(UFieldData* fields);
    // The window title, and the title field or label.
    void SetTitle(CPstr title);
    void SetArticle(Uint32 articleID);
    void SetPreviousArticle(Uint32 articleID);
    void SetNextArticle(Uint32 articleID);
    void SetParentArticle(Uint32 articleID);
    void SetFirstReplyArticle(Uint32 articleID);
    void SetTextFont(const SMyFontInfo& font);
    // Whether a close by the user may destroy the window; may post it
    // instead (the window is then gone or shown again by the post).
    bool CanClose();
    // Asks through CanClose and destroys the window when it may go; true
    // when it is gone, also when the answer posted it and the post took it.
    static bool AskToClose(CMyNewsArticTextWin* window);
    void DoReply();
    void SyncTitle();
    void UpdateReplyButton();

    bool HandleKeyDown(const SKeyEvent& event) override;
    void HandleStateChanged() override;

    bool IsComposer() const { return mCompose; }
    Uint32 GetArticleID() const { return mArticleID; }
    Uint32 GetPreviousID() const { return mPreviousID; }
    Uint32 GetNextID() const { return mNextID; }
    Uint32 GetParentID() const { return mParentID; }
    Uint32 GetFirstReplyID() const { return mFirstReplyID; }
    CNZReadList* GetReadList() const { return mReadList; }
    SEditText* GetTextEngine() const;
    bool HasText() const;
    // The window title, at most max - 1 characters, length-prefixed.
    void GetTitle(Uint8* out, Uint32 max) const;

    // The end of the connection it was written for: a composer keeps its
    // text, but has nobody to send it to any more; the read list goes with
    // the history's flush that follows.
    void SetSessionGone()
    {
        mSessionGone = true;
        mReadList = nullptr;
    }
    bool IsSessionGone() const { return mSessionGone; }

    // The views, for the commands and tests.
    CTextView* GetArticleText() const { return mText; }
    CTextView* GetTitleField() const { return mTitleField; }
    CScrollerView* GetTitleScroller() const { return mTitleScroller; }
    CScrollerView* GetTextScroller() const { return mTextScroller; }
    CSimpleIconButtonView* GetParentButton() const { return mParentButton; }
    CSimpleIconButtonView* GetPreviousButton() const { return mPreviousButton; }
    CSimpleIconButtonView* GetNextButton() const { return mNextButton; }
    CSimpleIconButtonView* GetFirstReplyButton() const { return mFirstReplyButton; }
    CIconButtonView* GetReplyButton() const { return mReplyButton; }
    CIconButtonView* GetSendButton() const { return mSendButton; }
    CLabelView* GetTitleLabel() const { return mTitleLabel; }
    CLabelView* GetPosterLabel() const { return mPosterLabel; }
    CLabelView* GetDateLabel() const { return mDateLabel; }
    CLabelView* GetCategoryLabel() const { return mCategoryLabel; }

private:
    void BuildReaderViews(CContainerView* root);
    void BuildComposerViews(CContainerView* root);
    void BuildHeader(CContainerView* root, CPstr category);
    void BuildText(CContainerView* root);
    static void SetButton(CSimpleIconButtonView* button, Uint32& field, Uint32 articleID);

    CContainerView* mContainer = nullptr;
    CBoxView* mFrame = nullptr;
    CSimpleIconButtonView* mNextButton = nullptr;
    CSimpleIconButtonView* mPreviousButton = nullptr;
    CSimpleIconButtonView* mParentButton = nullptr;
    CSimpleIconButtonView* mFirstReplyButton = nullptr;
    CIconButtonView* mReplyButton = nullptr;
    CIconButtonView* mSendButton = nullptr;
    CLabelView* mTitleLabel = nullptr;
    CLabelView* mPosterLabel = nullptr;
    CLabelView* mDateLabel = nullptr;
    CLabelView* mCategoryLabel = nullptr;
    CScrollerView* mTextScroller = nullptr;
    CScrollerView* mTitleScroller = nullptr;
    CTextView* mTitleField = nullptr;
    CTextView* mText = nullptr;
    CNZReadList* mReadList = nullptr;
    Uint32 mArticleID = 0;
    Uint32 mPreviousID = 0;
    Uint32 mNextID = 0;
    Uint32 mParentID = 0;
    Uint32 mFirstReplyID = 0;
    bool mCompose = false;
    bool mSessionGone = false;
};

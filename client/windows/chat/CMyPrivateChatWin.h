// A private chat window. The open ones form a chain from the first, which
// CMyApplication::FindPrivateChatWin walks.
#pragma once

#include "framework/ui/CWindow.h"

class CMyUserListView;
class CScrollerView;
class CTextView;
struct SMyFontInfo;

class CMyPrivateChatWin : public CWindow {
public:
    CMyPrivateChatWin() { mNextChat = sFirstChat; sFirstChat = this; }
    ~CMyPrivateChatWin() override
    {
        for (CMyPrivateChatWin** p = &sFirstChat; *p; p = &(*p)->mNextChat)
            if (*p == this) { *p = mNextChat; break; }
    }

    Uint32 GetChatID() const { return mChatID; }
    void SetChatID(Uint32 id) { mChatID = id; }

    virtual CTextView* GetChatText() = 0;
    virtual CScrollerView* GetChatScroller() = 0;
    // The field where the user types the next line (hit 1035 on Return).
    virtual CTextView* GetEntryText() = 0;
    virtual CMyUserListView* GetUserList() = 0;
    virtual CScrollerView* GetUserScroller() = 0;
    // Sets the subject line and the title.
    virtual void SetSubject(CPstr subject) = 0;
    virtual void SetTextFont(const SMyFontInfo& font) = 0;
    // Enables the buttons by the user's access rights.
    virtual void UpdateButtons() = 0;

    static CMyPrivateChatWin* GetFirst() { return sFirstChat; }
    CMyPrivateChatWin* GetNextChat() const { return mNextChat; }

private:
    inline static CMyPrivateChatWin* sFirstChat = nullptr;
    CMyPrivateChatWin* mNextChat = nullptr;
    Uint32 mChatID = 0;
};

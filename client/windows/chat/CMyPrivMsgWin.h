// A received private message: the sender in the title, the text (and,
// for an answer, the quotation of the user's own message above it), the
// time it came, "Private Chat" (1011), "Get Client Info" (1025),
// "Reply..." (1024, absent for an automatic response) and "Dismiss" (1023,
// the default button, live only after half a second so a key meant for
// another window does not throw the message away). As a user window it
// acts on the sender; it sends no new message of its own (Ctrl-F9).
#pragma once

#include "client/windows/chat/CMyUserWin.h"
#include "framework/base/UMemory.h"
#include "framework/ui/CWindow.h"

class CButtonView;
class CIconButtonView;
class CLabelView;
class CScrollerView;
class CTextView;

class CMyPrivMsgWin : public CWindow, public CMyUserWin {
public:
    CMyPrivMsgWin(CWindow* parent, bool noReply);
    ~CMyPrivMsgWin() override;

    Uint16 GetUserID() const { return mUserID; }
    // Into a 64-byte buffer.
    void GetUserName(Pstr outName) const { UMemory::Copy(outName, mUserName, Uint32(mUserName[0]) + 1); }
    // The sender; the name is cut at 63 characters.
    void SetUser(Uint16 userID, CPstr name);
    // "Private Chat" by the server version and bit 11, "Get Client Info" by bit 24.
    void UpdateButtons();
    // Each takes over its handle. The text first: the window grows to it.
    void SetMessageText(SHandle text);
    void ShowQuote(SHandle quote);
    // The message's text (the window keeps it).
    SHandle GetMessageText();

    bool HandleKeyDown(const SKeyEvent& event) override;
    void Timer(STimer* timer) override;

    void StartPrivateChat() override;
    void GetClientInfo() override;

    CTextView* GetMessageView() const { return mMessage; }
    CTextView* GetQuoteView() const { return mQuote; }
    CScrollerView* GetMessageScroller() const { return mMessageScroller; }
    CScrollerView* GetQuoteScroller() const { return mQuoteScroller; }
    CLabelView* GetReplyLabel() const { return mReplyLabel; }
    CButtonView* GetReplyButton() const { return mReply; }
    CButtonView* GetDismissButton() const { return mDismiss; }
    CIconButtonView* GetChatButton() const { return mChat; }
    CIconButtonView* GetInfoButton() const { return mInfo; }

private:
    CScrollerView* mMessageScroller = nullptr;
    CScrollerView* mQuoteScroller = nullptr;
    CTextView* mMessage = nullptr;
    CTextView* mQuote = nullptr;
    CLabelView* mQuoteLabel = nullptr;
    CLabelView* mReplyLabel = nullptr;
    CIconButtonView* mChat = nullptr;
    CIconButtonView* mInfo = nullptr;
    CButtonView* mReply = nullptr;
    CButtonView* mDismiss = nullptr;
    Uint16 mUserID = 0;
    Uint8 mUserName[64] = {};
    STimer* mEnableTimer = nullptr;
};

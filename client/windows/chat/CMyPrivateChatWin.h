// A private chat window. The open ones are found by walking the list of all
// windows (CMyApplication::FindPrivateChatWin). The chat windows' subsystem
// installs the maker; without it there is no window.
#pragma once

#include "framework/ui/CWindow.h"

class CMyUserListView;
class CScrollerView;
class CTextView;
struct SMyFontInfo;

class CMyPrivateChatWin : public CWindow {
public:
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
    // The subject line's text into a 256-byte buffer (at most 255 characters).
    virtual void GetSubject(Pstr outSubject) { outSubject[0] = 0; }
    virtual void SetTextFont(const SMyFontInfo& font) = 0;
    // Enables the buttons by the user's access rights.
    virtual void UpdateButtons() = 0;

    typedef CMyPrivateChatWin* (*TMaker)(CWindow* parent);
    static void SetMaker(TMaker maker) { sMaker = maker; }
    // CMyPrivateChatWin::CMyPrivateChatWin (parent window); null without a maker.
    static CMyPrivateChatWin* New(CWindow* parent) { return sMaker ? sMaker(parent) : nullptr; }

    // The open chat windows, in the order of the list of all windows.
    static CMyPrivateChatWin* GetFirst() { return FirstChatFrom(CWindow::GetFirstWindow()); }
    CMyPrivateChatWin* GetNextChat() const { return FirstChatFrom(GetNextWindow()); }

private:
    static CMyPrivateChatWin* FirstChatFrom(CWindow* w)
    {
        for (; w; w = w->GetNextWindow())
            if (auto* chat = dynamic_cast<CMyPrivateChatWin*>(w))
                return chat;
        return nullptr;
    }

    inline static TMaker sMaker = nullptr;
    Uint32 mChatID = 0;
};

// The public chat window: the chat text (written only by the application
// core) above a one-line entry field whose Return reports hit 1004, kind 1,
// or kind 2 with Alt; a bar between them moves the split. Made hidden at
// start-up and kept for the whole run; closing only hides it.
#pragma once

#include "framework/ui/CWindow.h"

class CScrollerView;
class CTextView;
struct SMyFontInfo;

class CMyPublicChatWin : public CWindow {
public:
    explicit CMyPublicChatWin(CWindow* parent);

    virtual CTextView* GetChatText() { return mChat; }
    virtual CScrollerView* GetChatScroller() { return mChatScroller; }
    // The field where the user types the next line.
    virtual CTextView* GetEntryText() { return mEntry; }
    CScrollerView* GetEntryScroller() const { return mEntryScroller; }
    // Colours to both texts and their backgrounds, the size to both texts.
    virtual void SetTextFont(const SMyFontInfo& font);

    // Escape empties the entry field wherever the focus is.
    bool HandleKeyDown(const SKeyEvent& event) override;

private:
    CTextView* mChat = nullptr;
    CTextView* mEntry = nullptr;
    CScrollerView* mChatScroller = nullptr;
    CScrollerView* mEntryScroller = nullptr;
};

// The modal "Send Message" window: the recipient's name, the message field,
// a quotation area shown only for a reply, "Send" (hit 1) and "Cancel"
// (hit 2). Return starts a new line; keypad Enter sends.
#pragma once

#include "framework/base/UMemory.h"
#include "framework/ui/CWindow.h"

class CLabelView;
class CScrollerView;
class CTextView;

class CMySendPrivMsgWin : public CWindow {
public:
    CMySendPrivMsgWin();

    void SetRecipient(CPstr name);
    // The field the user types the message into; it keeps its text.
    CTextView* GetEntryText() const { return mEntry; }
    // Takes over the handle: the answered text, shown above the field; the
    // window grows by 70 pixels for it.
    void SetQuotedText(SHandle text);

    CScrollerView* GetEntryScroller() const { return mEntryScroller; }
    CScrollerView* GetQuoteScroller() const { return mQuoteScroller; }
    CTextView* GetQuoteText() const { return mQuote; }
    CLabelView* GetRecipientLabel() const { return mRecipient; }

private:
    CScrollerView* mEntryScroller = nullptr;
    CScrollerView* mQuoteScroller = nullptr;
    CTextView* mEntry = nullptr;
    CTextView* mQuote = nullptr;
    CLabelView* mRecipient = nullptr;
};

// The public chat window: chat text with its scroller and an entry field
// (whose Return reports hit 1004, kind 1, or kind 2 with Alt).
#pragma once

#include "framework/ui/CWindow.h"

class CScrollerView;
class CTextView;
struct SMyFontInfo;

class CMyPublicChatWin : public CWindow {
public:
    virtual CTextView* GetChatText() = 0;
    virtual CScrollerView* GetChatScroller() = 0;
    // The field where the user types the next line.
    virtual CTextView* GetEntryText() = 0;
    virtual void SetTextFont(const SMyFontInfo& font) = 0;
};

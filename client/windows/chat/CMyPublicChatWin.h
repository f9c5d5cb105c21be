// The public chat window: chat text with its scroller and an entry field.
#pragma once

#include "framework/ui/CWindow.h"

class CScrollerView;
class CTextView;
struct SMyFontInfo;

class CMyPublicChatWin : public CWindow {
public:
    virtual CTextView* GetChatText() = 0;
    virtual CScrollerView* GetChatScroller() = 0;
    virtual void SetTextFont(const SMyFontInfo& font) = 0;
};

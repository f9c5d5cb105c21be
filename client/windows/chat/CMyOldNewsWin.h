// The message board window: the board's text and "Post a Message".
#pragma once

#include "framework/ui/CWindow.h"

class CTextView;
struct SMyFontInfo;

class CMyOldNewsWin : public CWindow {
public:
    virtual CTextView* GetBoardText() = 0;
    virtual void SetTextFont(const SMyFontInfo& font) = 0;
};

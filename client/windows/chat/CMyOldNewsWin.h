// The message board window: the board's text, read-only, new posts at its
// top, and "Post a Message" (hit 1140). Closing it only hides it; the end
// of the connection deletes it.
#pragma once

#include "framework/ui/CWindow.h"

class CScrollerView;
class CTextView;
struct SMyFontInfo;

class CMyOldNewsWin : public CWindow {
public:
    explicit CMyOldNewsWin(CWindow* parent);

    CTextView* GetBoardText() const { return mText; }
    CScrollerView* GetBoardScroller() const { return mScroller; }
    // The background, the text colour and the size; the face stays Courier New.
    void SetTextFont(const SMyFontInfo& font);

private:
    CTextView* mText = nullptr;
    CScrollerView* mScroller = nullptr;
};

// The Servers window: Connect, Add Tracker and Refresh buttons, the search
// field and counter, Delete, and the servers tree in a scroller. Built
// hidden by the servers controller, which owns it.
#pragma once

#include "framework/ui/CWindow.h"

class CIconButtonView;
class CLabelView;
class CMyServerTreeView;
class CScrollerView;
class CTextView;

class CMyServerWindow : public CWindow {
public:
    explicit CMyServerWindow(CWindow* owner);
    ~CMyServerWindow() override;

    // The ideal bounds are computed; the window system never grants a zoom.
    void HandleZoom() override;

    CLabelView* GetCounter() const { return mCounter; }
    CTextView* GetSearchField() const { return mSearch; }
    CIconButtonView* GetDeleteButton() const { return mDelete; }
    CScrollerView* GetScroller() const { return mScroller; }
    CMyServerTreeView* GetTree() const { return mTree; }

    // The search text, at most 255 characters, into a 256-byte buffer.
    void GetSearchText(Uint8* out) const;

private:
    CLabelView* mCounter = nullptr;
    CTextView* mSearch = nullptr;
    CIconButtonView* mDelete = nullptr;
    CScrollerView* mScroller = nullptr;
    CMyServerTreeView* mTree = nullptr;
};

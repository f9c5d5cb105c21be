// Where an items window of one view keeps it: the scroller below the header,
// the bounds the view is made at, and the view once made. The window's
// destructor first unhooks the view: a window whose derived constructor
// failed before it took its view has none, and this template's destructor
// still runs.
#pragma once

#include "framework/ui/URect.h"

class CScrollerView;

template <typename View>
class CMyItemsViewPlace {
protected:
    CScrollerView* GetScroller() const { return mScroller; }
    const SRect& GetViewBounds() const { return mViewBounds; }
    View* GetContentView() const { return mContentView; }
    // The view, if taken, calls back into the window no more.
    void UnhookContentView()
    {
        if (!mContentView)
            return;
        mContentView->SetHost(nullptr);
        if constexpr (requires { mContentView->SetDragHandler(nullptr); })
            mContentView->SetDragHandler(nullptr);
    }

    CScrollerView* mScroller = nullptr;
    SRect mViewBounds = {};
    View* mContentView = nullptr;
};

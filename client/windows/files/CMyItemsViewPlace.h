// Where an items window of one view keeps it: the scroller below the header,
// the bounds the view is made at, and the view once made.
#pragma once

#include "framework/ui/URect.h"

class CScrollerView;

template <typename View>
class CMyItemsViewPlace {
protected:
    CScrollerView* GetScroller() const { return mScroller; }
    const SRect& GetViewBounds() const { return mViewBounds; }
    View* GetContentView() const { return mContentView; }

    CScrollerView* mScroller = nullptr;
    SRect mViewBounds = {};
    View* mContentView = nullptr;
};

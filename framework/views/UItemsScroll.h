// What an item view asks of the scroller it may sit in, found by a
// run-time type test: the scroll position, which keeps tab rows pinned to
// the top of the visible area, and the scroller's bounds. Any other owner
// gives (0, 0) and false.
#pragma once

#include "framework/ui/URect.h"

class CViewHandler;

namespace UItemsScroll {
void OfOwner(CViewHandler* owner, Int32& h, Int32& v);
bool ScrollerBounds(CViewHandler* owner, SRect& out);
}

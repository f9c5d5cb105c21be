// The scroll position an item view's owner shows it at: a scroller's, found
// by a run-time type test; (0, 0) for any other owner. Tab rows stay pinned
// to the top of the visible area with it.
#pragma once

#include "framework/base/UTypes.h"

class CViewHandler;

namespace UItemsScroll {
void OfOwner(CViewHandler* owner, Int32& h, Int32& v);
}

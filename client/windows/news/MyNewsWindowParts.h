// The frame the news category windows share: a 300 x 300 items window
// titled "News", the scroller under the toolbar, the
// category view's settings, and the family's stored bounds.
#pragma once

#include "framework/ui/URect.h"

class CContainerView;
class CMyItemsWin;
class CScrollerView;
class CSelectableItemsView;
class CWindow;

namespace MyNewsWindowParts {

inline constexpr SRect kContent = {0, 0, 300, 300};
inline constexpr SRect kSearchLabel = {116, 10, 266, 24};

// Icon, title and size limits; the window's container.
CContainerView* MakeFrame(CMyItemsWin& window);
// The scroller below the 30-pixel toolbar, following the window's size.
CScrollerView* MakeScroller(CContainerView* container);
// One selected row at a time, a hit on double-click, Return or Enter;
// following the scroller's width, growing with its rows.
void SetUpView(CSelectableItemsView& view, Uint32 viewID);
// The stored rectangle when there is one (kept inside the work area),
// else centred.
void RestoreBounds(CWindow& window, const SRect& stored);

} // namespace MyNewsWindowParts

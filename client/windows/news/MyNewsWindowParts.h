// The frame the news category windows share: a 300 x 300 items window
// titled "News", and how their views' items behave.
#pragma once

#include "framework/ui/URect.h"

class CContainerView;
class CIconButtonView;
class CMyItemsWin;

namespace MyNewsWindowParts {

inline constexpr SRect kContent = {0, 0, 300, 300};
inline constexpr SRect kSearchLabel = {116, 10, 266, 24};
// One selected row at a time, a hit on double-click, Return or Enter.
inline constexpr Uint16 kViewBehaviour = 0x61;

// Icon, title and size limits; the window's container.
CContainerView* MakeFrame(CMyItemsWin& window);
// A visible toolbar button of that command, icon and tooltip.
CIconButtonView* NewButton(CContainerView* container, const SRect& bounds, Uint32 id, Int32 icon, const char* tip);
// Enables or disables the button, redrawn only when that changes it.
void SetButtonEnabled(CIconButtonView* button, bool enabled);
// Shows or hides the button, redrawn only when that changes it.
void SetButtonShown(CIconButtonView* button, bool shown);

} // namespace MyNewsWindowParts

// What the news windows share: the category windows' frame (a 300 x 300
// items window titled "News") and how their views' items behave, their
// toolbar buttons, and the article text that a reader and the explorer's
// text pane show.
#pragma once

#include "framework/ui/URect.h"

class CContainerView;
class CIconButtonView;
class CMyItemsWin;
class CScrollerView;
class CTextView;
class UFieldData;
struct SMyFontInfo;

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

// An article reply's text when its flavour is "text/plain": at most max
// bytes, straight into the view's own store (no second copy). Another
// flavour leaves the text as it was and answers false.
bool SetArticleText(CTextView& view, UFieldData* fields, Uint32 max);
// The news text style on a text pane: the pane's colour, the text's ink and size.
void SetTextStyle(CScrollerView& pane, CTextView& text, const SMyFontInfo& font);

} // namespace MyNewsWindowParts

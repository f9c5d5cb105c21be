/*
 * Creates the yellow tip popup with its text view and reports its destruction to the tooltip code.
 */
#include "framework/ui/TTCToolTipWin.h"

#include "framework/ui/TTCToolTipView.h"
#include "framework/ui/UToolTipPrivate.h"

namespace {
// The borderless popup style.
constexpr Int16 kTipStyle = 1;
const SRect kStartBounds{0, 0, 10, 10};
} // namespace

TTCToolTipWin::TTCToolTipWin() : CWindow(kStartBounds, kLayerPopup, 0, kTipStyle, nullptr)
{
    UWindow::SetBackColor(GetRecord(), kColorTipYellow);
    // Starts at the window's size, since its sizing flags follow the right and bottom edges.
    mTipView = new TTCToolTipView(this, {0, 0, kStartBounds.Width(), kStartBounds.Height()});
    mTipView->SetVisible(true);
}

TTCToolTipWin::~TTCToolTipWin()
{
    UToolTipPrivate::WindowGone(this);
}

// The tip window: a borderless layer-1 popup whose one view is the tip
// view, with the screen rectangle of the view the tip describes.
#pragma once

#include "framework/ui/CWindow.h"
#include "framework/ui/URect.h"

class TTCToolTipView;

class TTCToolTipWin : public CWindow {
public:
    TTCToolTipWin();
    // Tells the tooltip module the window is gone.
    ~TTCToolTipWin() override;

    TTCToolTipView* GetTipView() const { return mTipView; }
    SRect anchor;

private:
    TTCToolTipView* mTipView = nullptr;
};

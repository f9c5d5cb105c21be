// An owner for the picture views under test: it writes down what they
// refresh and draws them into a real pixel buffer.
#pragma once

#include "framework/ui/CView.h"
#include "framework/ui/UGraphics.h"

#include <vector>

namespace picturetest {

struct SViewOwner : CViewHandler {
    std::vector<SRect> refreshed;
    void RefreshView(CView*, const SRect& r) override { refreshed.push_back(r); }
};

// Makes a view visible in a window that is in front.
inline void Show(CView& view)
{
    view.SetState(kViewActive);
    view.SetVisible(true);
}

} // namespace picturetest

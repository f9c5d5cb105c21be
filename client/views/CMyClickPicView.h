// A 'PIXM' picture that reports every button release as hit 1 (the About
// window closes on it).
#pragma once

#include "framework/media/CPictureView.h"

class CMyClickPicView : public CPictureView {
public:
    CMyClickPicView(CViewHandler* owner, const SRect& bounds, Int32 pictureID)
        : CPictureView(owner, bounds, pictureID)
    {
    }

    void MouseUp(const SMouseEvent& event) override;
};

// A still picture of the client: a click on it has the window that holds it
// open its link (the client's link task, which shows in the Tasks window).
#pragma once

#include "framework/media/CImageView.h"

class CMyImageView : public CImageView {
public:
    CMyImageView(CViewHandler* owner, const SRect& bounds, CDecompressImage* decoder = nullptr)
        : CImageView(owner, bounds, decoder)
    {
    }

    // False without a link.
    bool LaunchURL() override;
};

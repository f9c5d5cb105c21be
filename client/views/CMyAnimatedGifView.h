// An animated GIF of the client: a click on it has the window that holds it
// open its link.
#pragma once

#include "framework/media/CAnimatedGifView.h"

class CMyAnimatedGifView : public CAnimatedGifView {
public:
    CMyAnimatedGifView(CViewHandler* owner, const SRect& bounds, CDecompressGif* decoder)
        : CAnimatedGifView(owner, bounds, decoder)
    {
    }

    // False without a link.
    bool LaunchURL() override;
};

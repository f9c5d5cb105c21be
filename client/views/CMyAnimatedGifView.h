// An animated GIF of the client: a click on it opens its link through the
// client's link task.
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

// An image view for an animated GIF: it takes each frame as the decoder
// finishes it, composes the frames on the logical screen and loops them on
// their delays once decoding has ended. Space pauses and resumes; a click
// goes on from a frame that waits for user input. The decoder stays its
// creator's and is only read during UpdateSize; FinishDecoding or
// ReleaseDecoder lets go of it before the creator deletes it.
#pragma once

#include "framework/media/CGifAnimation.h"
#include "framework/media/CImageView.h"

class CAnimatedGifView : public CImageView {
public:
    CAnimatedGifView(CViewHandler* owner, const SRect& bounds, CDecompressGif* decoder);

    void Draw(SGraphicsContext& context, const SRect& update, Uint32 depth) override;
    bool SetVisible(bool visible) override;
    void MouseUp(const SMouseEvent& event) override;
    void KeyUp(const SKeyEvent& event) override;

    void StartAnimation() override { mAnimation.StartAnimation(); }
    void StopAnimation() override { mAnimation.StopAnimation(); }
    // Takes what the decoder has finished; the bounds follow the logical
    // screen at the same top-left (or width x height when both are given).
    bool UpdateSize(Int32 width, Int32 height) override;
    // Begins the loop, or shows a single frame as a still picture.
    bool FinishDecoding() override;
    // Lets go of the decoder; the frames it finished animate as if it had ended.
    void ReleaseDecoder() override;

    bool HasDecoder() const { return mDecoder != nullptr; }
    const CGifAnimation& GetAnimation() const { return mAnimation; }

private:
    void DrawArrivingFrame(SGraphicsContext& context, const SRect& update);

    CDecompressGif* mDecoder;
    CGifAnimation mAnimation;
};

// A view that shows one picture, possibly still arriving: the rows a live
// decoder has decoded so far, then the finished image. It sizes itself to
// the picture at its top-left and never scales it. The decoder stays its
// creator's: the creator calls FinishDecoding, or ReleaseDecoder when it
// gives up, before deleting it.
#pragma once

#include "framework/media/CImagePicture.h"
#include "framework/media/CLaunchUrlView.h"

class CImageView : public CLaunchUrlView {
public:
    CImageView(CViewHandler* owner, const SRect& bounds, CDecompressImage* decoder = nullptr);

    void Draw(SGraphicsContext& context, const SRect& update, Uint32 depth) override;

    // Still pictures do not move.
    virtual void StartAnimation() {}
    virtual void StopAnimation() {}
    // Bounds for a width x height picture at the same top-left; 0 for either
    // takes the decoder's size once known. True when the bounds changed; the
    // picture is refreshed whenever a size is known.
    virtual bool UpdateSize(Int32 width, Int32 height);
    // Takes the finished image from a complete decoder; true then.
    virtual bool FinishDecoding();
    // Lets go of the decoder, keeping the rows decoded so far.
    virtual void ReleaseDecoder();

    bool HasDecoder() const { return mPicture.HasDecoder(); }
    Int32 GetPictureWidth() const { return mPicture.GetWidth(); }
    Int32 GetPictureHeight() const { return mPicture.GetHeight(); }

private:
    CImagePicture mPicture;
};

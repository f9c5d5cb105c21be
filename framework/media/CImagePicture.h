// What an image view shows, apart from the view: the rows a live decoder has
// decoded so far while the file arrives, then the finished image it hands
// over. The decoder is its creator's; the picture only refers to it, and the
// creator makes it let go (ReleaseDecoder) before deleting it.
#pragma once

#include "framework/media/decoders/CDecompressImage.h"

class CImagePicture {
public:
    explicit CImagePicture(CDecompressImage* decoder = nullptr) : mDecoder(decoder) {}
    ~CImagePicture();
    CImagePicture(const CImagePicture&) = delete;
    CImagePicture& operator=(const CImagePicture&) = delete;

    // The bounds for a picture of width x height at the same top-left; with
    // 0 for either, the decoder's size once it knows it. True when ioBounds
    // changed; false, and ioBounds as it was, while the size is unknown.
    bool UpdateSize(Int32 width, Int32 height, SRect& ioBounds);
    // Takes the finished image once the decoder is complete; true then.
    bool FinishDecoding();
    // Lets go of the decoder, keeping the rows it has decoded so far.
    void ReleaseDecoder();

    // Draws the part of the picture (at the bounds' top-left, never
    // scaled) that lies in the update rectangle.
    void Draw(SGraphicsContext* ctx, const SRect& bounds, const SRect& update);

    bool HasDecoder() const { return mDecoder != nullptr; }
    SGraphicsContext* GetImage() const { return mImage; }
    Int32 GetWidth() const { return mWidth; }
    Int32 GetHeight() const { return mHeight; }

private:
    CDecompressImage* mDecoder;
    SGraphicsContext* mImage = nullptr;
    Int32 mWidth = 0, mHeight = 0;
};

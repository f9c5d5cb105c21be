/*
 * Keeps a picture's size and pixels while its source changes from a live decoder to an owned
 * image. Draw reads from the decoder as long as there is one; ReleaseDecoder, also called by
 * FinishDecoding, moves the image over and forgets the decoder. mImage is disposed of here, the
 * decoder is not.
 */
#include "framework/media/CImagePicture.h"

CImagePicture::~CImagePicture()
{
    UGraphics::DisposeImage(mImage);
}

bool CImagePicture::UpdateSize(Int32 width, Int32 height, SRect& ioBounds)
{
    if (width == 0 || height == 0) {
        Uint32 w, h;
        if (!mDecoder || !mDecoder->GetSize(w, h))
            return false;
        mWidth = width = Int32(w);
        mHeight = height = Int32(h);
    }
    if (ioBounds.right - ioBounds.left == width && ioBounds.bottom - ioBounds.top == height)
        return false;
    // Bounds at left 10, top 20 with a 100 x 50 picture get right 110 and bottom 70.
    ioBounds.right = ioBounds.left + width;
    ioBounds.bottom = ioBounds.top + height;
    return true;
}

bool CImagePicture::FinishDecoding()
{
    if (!mDecoder || !mDecoder->IsComplete())
        return false;
    ReleaseDecoder();
    return true;
}

void CImagePicture::ReleaseDecoder()
{
    if (!mDecoder)
        return;
    Uint32 w, h;
    // Read before the decoder is dropped: Draw needs the size for the kept image, and UpdateSize
    // does not store explicit sizes.
    if (mDecoder->GetSize(w, h)) {
        mWidth = Int32(w);
        mHeight = Int32(h);
    }
    SGraphicsContext* image = mDecoder->DetachImage();
    mDecoder = nullptr;
    UGraphics::DisposeImage(mImage);
    mImage = image;
}

void CImagePicture::Draw(SGraphicsContext* ctx, const SRect& bounds, const SRect& update)
{
    if (mWidth == 0 || mHeight == 0)
        return;
    const SRect picture{bounds.left, bounds.top, bounds.left + mWidth, bounds.top + mHeight};
    SRect r;
    if (!URect::Intersect(picture, update, r))
        return;
    // An update that starts 20 columns inside the bounds copies from column 20.
    const SPoint src{r.left - bounds.left, r.top - bounds.top};
    const Int32 w = r.right - r.left, h = r.bottom - r.top;
    if (mDecoder) {
        mDecoder->Draw(ctx, {r.left, r.top}, src, w, h, 0);
    } else if (mImage) {
        UGraphics::LockImage(mImage);
        UGraphics::CopyImage(ctx, {r.left, r.top}, mImage, src, w, h, 0);
        UGraphics::UnlockImage(mImage);
    }
}

/*
 * Turns bytes that arrive piecemeal into a drawable picture: ProcessData hands them to the
 * format's Step, which can read through ReadBytes and Skip and fills the pixmap. mRowsDecoded,
 * advanced by the format, and mRowsDrawn, advanced here, tell UpdateImage which rows still have to
 * reach the off-screen image. Draw, GetImage and DetachImage all call UpdateImage first, so rows
 * are copied when the image is wanted, not as they are decoded.
 */
#include "framework/media/decoders/CDecompressImage.h"

#include "framework/base/UError.h"
#include "framework/base/UMemory.h"

#include <cstring>

CDecompressImage::CDecompressImage(Uint32 expectedSize, bool silentErrors, bool bottomUp)
    : mExpectedSize(expectedSize), mSilentErrors(silentErrors), mBottomUp(bottomUp)
{
}

CDecompressImage::~CDecompressImage()
{
    FreeBuffers();
    UGraphics::DisposeImage(mImage);
}

bool CDecompressImage::ProcessData(const Uint8* data, Uint32 size)
{
    mInput = data;
    mAvailable = size;
    try {
        return Step();
    } catch (SError& err) {
        // The error is caught by reference, so the rethrow below carries the added flag.
        ReleaseWork();
        if (mSilentErrors)
            err.flags |= kErrorFlagSilent;
        throw;
    }
}

Int32 CDecompressImage::ReadBytes(void* destination, Uint32 count, bool endAllowed)
{
    const Uint64 end = mReadOffset + count;
    // The end is tested before arrival, or a truncated file would wait forever. With 200 bytes
    // expected, 100 here and the offset at 98, reading 4 gives kReadNotYet and leaves the offset
    // at 98, so the same read can be repeated later.
    if (end > mExpectedSize) {
        if (endAllowed)
            return kReadAtEnd;
        Fail(kErrorClassImage, kErrorImageReadPastEnd);
    }
    if (end > mAvailable)
        return kReadNotYet;
    std::memcpy(destination, mInput + mReadOffset, count);
    mReadOffset = end;
    return Int32(count);
}

void CDecompressImage::Skip(Uint64 count)
{
    // The offset may pass mAvailable; reads then give kReadNotYet until the bytes catch up.
    mReadOffset += count;
    if (mReadOffset > mExpectedSize)
        Fail(kErrorClassImage, kErrorImageReadPastEnd);
}

void CDecompressImage::CheckSize(Uint64 width, Uint64 height)
{
    // Both limits count: 16384 by 4096 just passes, 16384 by 4097 has too many pixels.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide || width * height > kMaxPixels)
        Fail(kErrorClassImage, kErrorImageNoMemory);
}

Uint8* CDecompressImage::AllocClear(Uint64 size)
{
    if (size == 0 || size > 0xFFFFFFFFull)
        Fail(kErrorClassImage, kErrorImageNoMemory);
    try {
        return static_cast<Uint8*>(UMemory::NewClear(Uint32(size)));
    } catch (const SError&) {
        Fail(kErrorClassImage, kErrorImageNoMemory);
    }
}

Uint8* CDecompressImage::Alloc(Uint64 size)
{
    if (size == 0 || size > 0xFFFFFFFFull)
        Fail(kErrorClassImage, kErrorImageNoMemory);
    try {
        return static_cast<Uint8*>(UMemory::New(Uint32(size)));
    } catch (const SError&) {
        Fail(kErrorClassImage, kErrorImageNoMemory);
    }
}

void CDecompressImage::AllocPixmap(Uint32 width, Uint32 height, Uint32 depth, Uint32 rowBytes, EPixels pixels)
{
    CheckSize(width, height);
    // four bytes a pixel at most, whatever depth a file claims
    const Uint64 size = Uint64(rowBytes) * height;
    if (size > 4 * kMaxPixels)
        Fail(kErrorClassImage, kErrorImageNoMemory);
    // Only the byte count has to match; width, height and depth may differ and are set below.
    if (mPixels && size == Uint64(mPixmap.rowBytes) * Uint32(mPixmap.height)) {
        if (pixels == EPixels::kCleared)
            std::memset(mPixels, 0, size);
    } else {
        UMemory::Dispose(mPixels);
        // Cleared before allocating, since a throw there would otherwise leave the destructor a
        // freed block to dispose of again.
        mPixels = nullptr;
        mPixmap.pixels = nullptr;
        mPixels = pixels == EPixels::kCleared ? AllocClear(size) : Alloc(size);
    }
    mPixmap.width = Int32(width);
    mPixmap.height = Int32(height);
    mPixmap.depth = Int32(depth);
    mPixmap.rowBytes = Int32(rowBytes);
    mPixmap.pixels = mPixels;
}

Uint8* CDecompressImage::AllocColors()
{
    if (!mColors)
        mColors = AllocClear(256 * 4);
    else
        std::memset(mColors, 0, 256 * 4);
    mPixmap.colors = mColors;
    mPixmap.colorCount = 256;
    return mColors;
}

void CDecompressImage::SetGreyRamp(Uint32 bits)
{
    Uint8* c = AllocColors();
    const Uint32 levels = 1u << (bits > 8 ? 8 : bits);
    for (Uint32 i = 0; i < levels; ++i) {
        // With 4 bits there are 16 levels and index 5 becomes 5 * 255 / 15 = 85. A single level
        // would divide by zero, so it stays black.
        const Uint8 v = levels > 1 ? Uint8(i * 255 / (levels - 1)) : 0;
        c[i * 4] = c[i * 4 + 1] = c[i * 4 + 2] = v;
    }
}

void CDecompressImage::SetPixels(Uint8* pixels)
{
    // Takes ownership of the new block, whose layout must fit the pixmap's unchanged size and
    // rowBytes.
    UMemory::Dispose(mPixels);
    mPixels = pixels;
    mPixmap.pixels = pixels;
}

void CDecompressImage::FreeBuffers()
{
    UMemory::Dispose(mPixels);
    UMemory::Dispose(mColors);
    mPixels = mColors = nullptr;
    mPixmap = SPixmap{};
    mRowsDecoded = mRowsDrawn = 0;
}

bool CDecompressImage::GetSize(Uint32& width, Uint32& height) const
{
    if (mPixmap.width == 0 || mPixmap.height == 0)
        return false;
    width = Uint32(mPixmap.width);
    height = Uint32(mPixmap.height);
    return true;
}

void CDecompressImage::MakeImage()
{
    if (mImage || mPixmap.width == 0 || mPixmap.height == 0)
        return;
    mImage = UGraphics::NewImage(mPixmap.width, mPixmap.height);
    if (!mImage)
        Fail(kErrorClassImage, kErrorImageNoMemory);
    // White shows wherever no row has been drawn yet.
    UGraphics::SetColor(mImage, kColorWhite);
    UGraphics::FillRect(mImage, {0, 0, mPixmap.width, mPixmap.height});
}

void CDecompressImage::UpdateImage()
{
    MakeImage();
    if (!mImage || !mPixels || mRowsDecoded == 0)
        return;
    const Int32 h = mPixmap.height;
    Int32 first, count;
    if (mRedrawAll) {
        count = Int32(mRowsDecoded);
        first = mBottomUp ? h - count : 0;
        mRedrawAll = false;
    } else {
        count = Int32(mRowsDecoded) - Int32(mRowsDrawn);
        // For 100 rows with 30 drawn and 50 decoded, 20 are copied: from row 30 top down, from row
        // 50 bottom up.
        first = mBottomUp ? h - Int32(mRowsDecoded) : Int32(mRowsDrawn);
    }
    mRowsDrawn = mRowsDecoded;
    // The count is negative when a format has restarted its rows for another pass; nothing is
    // copied then.
    if (count > 0)
        UGraphics::DrawPixels(mImage, {0, first}, mPixmap, {0, first}, mPixmap.width, count, 0);
}

SGraphicsContext* CDecompressImage::DetachImage()
{
    UpdateImage();
    SGraphicsContext* image = mImage;
    // The caller now owns the image, and the destructor no longer disposes of it.
    mImage = nullptr;
    return image;
}

SGraphicsContext* CDecompressImage::GetImage()
{
    UpdateImage();
    return mImage;
}

void CDecompressImage::Draw(SGraphicsContext* ctx, const SPoint& dst, const SPoint& src, Int32 width, Int32 height,
                            Int32 mode)
{
    UpdateImage();
    if (mImage) {
        UGraphics::CopyImage(ctx, dst, mImage, src, width, height, Uint32(mode));
    } else {
        // Until the picture's size is known there is no image, so the area is painted white.
        UGraphics::SetColor(ctx, kColorWhite);
        UGraphics::FillRect(ctx, {dst.x, dst.y, dst.x + width, dst.y + height});
    }
}

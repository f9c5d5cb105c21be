/*
 * Decodes a GIF frame by frame from input that may still be arriving. Step reads the header and
 * global table, then walks the blocks; extensions go through ReadExtension, and image data through
 * DecodeImageData, DecodeBytes and Place, which fills a row buffer that StoreRow copies into the
 * pixmap. Step returns at the end of a frame so that the caller can take it before the next call
 * frees it. Frames are cut to the logical screen, but the compressed data still describes their
 * full size, so both sizes are tracked.
 */
#include "framework/media/decoders/CDecompressGif.h"

#include "framework/base/UError.h"
#include "framework/base/UMemory.h"

#include <algorithm>
#include <cstring>

namespace {

// The states are nested: within kBlocks, mBlockState picks the part of the block, and mLzwState or
// mExtState the place inside that part. They are members, so a call that ran out of input goes on
// where it stopped.
enum : Uint8 { kHeader = 1, kGlobalTable, kBlocks, kEnd };
enum : Uint8 { kSeparator = 1, kDescriptor, kLocalTable, kCodeSize, kImageData, kExtension };
enum : Uint8 { kLzwStart = 1, kLzwSize, kLzwBlock, kLzwTrailing, kLzwDone };
enum : Uint8 { kExtLabel = 1, kExtControl, kExtHeader, kExtSubBlocks };

constexpr Uint16 kNone = 65535;
// First row and row step of the four interlace passes. The fifth entry lets NextRow index with
// mPass = 4 when the last pass has ended.
constexpr Uint32 kPassStart[5] = {0, 4, 2, 1, 0};
constexpr Uint32 kPassStep[5] = {8, 8, 4, 2, 0};

void Fail104()
{
    Fail(kErrorClassImage, kErrorImageDecode);
}

} // namespace

CDecompressGif::CDecompressGif(Uint32 expectedSize, bool silentErrors)
    : CDecompressImage(expectedSize, silentErrors, false)
{
}

CDecompressGif::~CDecompressGif()
{
    UMemory::Dispose(mRowBuffer);
}

void CDecompressGif::ReleaseWork()
{
    UMemory::Dispose(mRowBuffer);
    // Nulled so that the destructor does not free the buffer again.
    mRowBuffer = nullptr;
}

bool CDecompressGif::Step()
{
    // The finished frame stays available until this call, so BuildMask and DetachImage belong
    // between two Steps.
    if (!mComplete && mFrameComplete) {
        FreeBuffers();
        mFrameComplete = false;
    }
    const Uint32 before = mRowsDecoded;
    for (;;) {
        switch (mState) {
        case kHeader: {
            Uint8 h[13];
            if (ReadBytes(h, 13, false) == kReadNotYet)
                return false;
            if (h[0] != 'G' || h[1] != 'I' || h[2] != 'F')
                Fail(kErrorClassImage, kErrorGifBadSignature);
            // Numbers are stored low byte first: 0x40, 0x01 is 0x0140, or 320.
            mScreen.width = Uint16(h[6] | (h[7] << 8));
            mScreen.height = Uint16(h[8] | (h[9] << 8));
            mScreen.packed = h[10];
            // The low three bits are the table's bit depth less one: 7 gives 8 bits, so 256
            // colours and 3 << 8 = 768 bytes of table.
            mScreen.colorBits = Uint16((h[10] & 7) + 1);
            mScreen.background = h[11];
            mState = kGlobalTable;
            break;
        }
        case kGlobalTable:
            if ((mScreen.packed & 0x80) &&
                ReadBytes(mScreen.table, 3u << mScreen.colorBits, false) == kReadNotYet)
                return false;
            mState = kBlocks;
            mBlockState = kSeparator;
            break;
        case kBlocks:
            switch (mBlockState) {
            case kSeparator: {
                Uint8 b;
                const Int32 r = ReadBytes(&b, 1, true);
                if (r == kReadNotYet)
                    return mRowsDecoded > before;
                // A zero byte matches none of the branches, so the next byte is tried. The end of
                // the data or a byte that starts no block ends the picture.
                if (r == kReadAtEnd || (b != ',' && b != '!' && b != 0))
                    mState = kEnd;
                else if (b == ',')
                    mBlockState = kDescriptor;
                else if (b == '!') {
                    mBlockState = kExtension;
                    mExtState = kExtLabel;
                }
                break;
            }
            case kDescriptor: {
                Uint8 d[9];
                if (ReadBytes(d, 9, false) == kReadNotYet)
                    return false;
                mDescriptor.left = Uint16(d[0] | (d[1] << 8));
                mDescriptor.top = Uint16(d[2] | (d[3] << 8));
                mDescriptor.width = Uint16(d[4] | (d[5] << 8));
                mDescriptor.height = Uint16(d[6] | (d[7] << 8));
                mDescriptor.packed = d[8];
                mImageInfo.width = mDescriptor.width;
                mImageInfo.height = mDescriptor.height;
                mImageInfo.packed = d[8];
                mImageInfo.colorBits = Uint16((d[8] & 7) + 1);
                mBlockState = kLocalTable;
                break;
            }
            case kLocalTable:
                if ((mImageInfo.packed & 0x80) &&
                    ReadBytes(mImageInfo.table, 3u << mImageInfo.colorBits, false) == kReadNotYet)
                    return false;
                mBlockState = kCodeSize;
                break;
            case kCodeSize: {
                if (ReadBytes(&mMinCodeSize, 1, false) == kReadNotYet)
                    return false;
                CheckSize(mImageInfo.width, mImageInfo.height);
                mFrameWidth = mImageInfo.width;
                mFrameHeight = mImageInfo.height;
                // On a screen 100 wide, a frame 50 wide at left 80 has 20 visible columns; at left
                // 100 it has none. If either side is zero both become zero, so testing
                // mVisibleWidth alone is enough later.
                const Uint32 left = mDescriptor.left, top = mDescriptor.top;
                mVisibleWidth = left < mScreen.width ? std::min<Uint32>(mFrameWidth, mScreen.width - left) : 0;
                mVisibleHeight = top < mScreen.height ? std::min<Uint32>(mFrameHeight, mScreen.height - top) : 0;
                if (!mVisibleWidth || !mVisibleHeight)
                    mVisibleWidth = mVisibleHeight = 0;
                // From here the descriptor holds the visible size, which the animation uses to
                // draw and clear the frame. mFrameWidth and mFrameHeight keep the full size for
                // placing the pixel data.
                mDescriptor.width = Uint16(mVisibleWidth);
                mDescriptor.height = Uint16(mVisibleHeight);
                const Uint64 pixels = Uint64(mVisibleWidth) * mVisibleHeight;
                if (mTotalPixels + pixels > kMaxTotalPixels) {
                    // the frames that fit make the picture
                    mState = kEnd;
                    break;
                }
                SetupFrame();
                mTotalPixels += pixels;
                mBlockState = kImageData;
                mLzwState = kLzwStart;
                break;
            }
            case kImageData:
                if (!DecodeImageData())
                    return mRowsDecoded > before;
                mFrameComplete = true;
                ++mFrameCount;
                mBlockState = kSeparator;
                // a frame to take, also one with no rows inside the screen
                return true;
            case kExtension:
                if (!ReadExtension())
                    return mRowsDecoded > before;
                mBlockState = kSeparator;
                break;
            }
            break;
        default:
            mComplete = true;
            return mRowsDecoded > before;
        }
    }
}

// True once the whole extension has been consumed; false means more input is needed, and mExtState
// keeps the place for the next call.
bool CDecompressGif::ReadExtension()
{
    for (;;) {
        switch (mExtState) {
        case kExtLabel:
            if (ReadBytes(&mExtLabel, 1, false) == kReadNotYet)
                return false;
            mExtState = mExtLabel == 0xF9 ? kExtControl
                      : (mExtLabel == 0x01 || mExtLabel == 0xFF) ? kExtHeader
                                                                 : kExtSubBlocks;
            break;
        case kExtControl: {
            Uint8 c[6];
            // These six bytes include the block's size byte and its terminator, so no sub-blocks
            // are read after them.
            if (ReadBytes(c, 6, false) == kReadNotYet)
                return false;
            mControl.blockSize = c[0];
            mControl.packed = c[1];
            mControl.delay = Uint16(c[2] | (c[3] << 8));
            mControl.transparent = c[4];
            mControl.terminator = c[5];
            return true;
        }
        case kExtHeader: {
            Uint8 h[13];
            // One size byte and the fixed part after it: 12 bytes for label 0x01, 11 for 0xFF. The
            // sub-blocks follow.
            if (ReadBytes(h, mExtLabel == 0x01 ? 13 : 12, false) == kReadNotYet)
                return false;
            mExtState = kExtSubBlocks;
            break;
        }
        default: {
            // any other extension too is passed over up to its terminator
            Uint8 size;
            if (ReadBytes(&size, 1, false) == kReadNotYet)
                return false;
            if (size == 0)
                return true;
            Skip(size);
            break;
        }
        }
    }
}

void CDecompressGif::SetupFrame()
{
    mPixmap.colorCount = 0;
    if ((mImageInfo.packed & 0x80) || (mScreen.packed & 0x80)) {
        // The frame's own table wins over the global one. Entries grow from three bytes to four,
        // so colour 2 moves from offset 6 to offset 8.
        const SGifScreen& t = (mImageInfo.packed & 0x80) ? mImageInfo : mScreen;
        Uint8* c = AllocColors();
        const Uint32 n = 1u << t.colorBits;
        for (Uint32 i = 0; i < n; ++i) {
            c[i * 4] = t.table[i * 3];
            c[i * 4 + 1] = t.table[i * 3 + 1];
            c[i * 4 + 2] = t.table[i * 3 + 2];
        }
    } else {
        SetGreyRamp(mImageInfo.colorBits);
    }
    // a frame outside the screen has no pixels at all
    if (mVisibleWidth)
        AllocPixmap(mVisibleWidth, mVisibleHeight, 8, mVisibleWidth);
    mInterlaced = (mImageInfo.packed & 0x40) != 0;
    mRow = mColumn = mPass = 0;
    UMemory::Dispose(mRowBuffer);
    mRowBuffer = nullptr;
}

void CDecompressGif::ResetTable()
{
    // The two codes after the literals are clear and end. A minimum size of 2 makes clear 4, end
    // 5, the first free code 6, and the first width 3 bits with limit 8 and mask 7.
    mNextCode = Uint16(mClearCode + 2);
    mCodeWidth = Uint16(mMinCodeSize + 1);
    mCodeLimit = Uint16(1u << mCodeWidth);
    mCodeMask = Uint16(mCodeLimit - 1);
    mPrevCode = mFirstByte = kNone;
}

// Runs one frame's data to its terminator. False means a sub-block or size byte has not arrived
// yet; bits left over from one sub-block stay in mBitBuffer for the next, since codes may cross
// the border.
bool CDecompressGif::DecodeImageData()
{
    for (;;) {
        switch (mLzwState) {
        case kLzwStart:
            if (mMinCodeSize < 2 || mMinCodeSize > 8)
                Fail(kErrorClassImage, kErrorGifBadCodeSize);
            mClearCode = Uint16(1u << mMinCodeSize);
            // The literal codes stand for one pixel each and are set once per frame; ResetTable
            // leaves them alone, because new entries begin after the end code.
            for (Uint16 c = 0; c < mClearCode; ++c) {
                mLength[c] = 1;
                mFirst[c] = Uint8(c);
            }
            ResetTable();
            mBitBuffer = mBitCount = 0;
            mEndCode = false;
            // A frame wholly outside the screen has no pixmap, so its sub-blocks are passed over
            // without decoding.
            if (!mVisibleWidth) {
                mLzwState = kLzwTrailing;
                break;
            }
            mRowBuffer = AllocClear(mVisibleWidth);
            mLzwState = kLzwSize;
            break;
        case kLzwSize:
            if (ReadBytes(&mSubBlockSize, 1, false) == kReadNotYet)
                return false;
            if (mSubBlockSize == 0) {
                // data without an end code is whole once every row is stored
                if (mInterlaced || mRow < mFrameHeight)
                    Fail104();
                mLzwState = kLzwDone;
            } else {
                mLzwState = kLzwBlock;
            }
            break;
        case kLzwBlock: {
            // A sub-block is decoded only when all of it is there. One that would run past the
            // expected size can never arrive, so it fails instead of waiting.
            if (!HasBytes(mSubBlockSize)) {
                if (mReadOffset + mSubBlockSize > mExpectedSize)
                    Fail(kErrorClassImage, kErrorImageReadPastEnd);
                return false;
            }
            const Uint8* p = mInput + mReadOffset;
            // Moved past the whole sub-block before decoding, so DecodeBytes may stop early and
            // the next read still starts at a size byte.
            mReadOffset += mSubBlockSize;
            DecodeBytes(p, mSubBlockSize);
            if (!mEndCode && PastVisibleRows()) {
                // the rest of the frame lies below the screen
                if (mInterlaced) {
                    mRowsDecoded = mVisibleHeight;
                    mRedrawAll = true;
                }
                mEndCode = true;
            }
            mLzwState = mEndCode ? kLzwTrailing : kLzwSize;
            break;
        }
        case kLzwTrailing: {
            // sub-blocks after the end code are passed over up to the terminator
            Uint8 size;
            if (ReadBytes(&size, 1, false) == kReadNotYet)
                return false;
            if (size == 0)
                mLzwState = kLzwDone;
            else
                Skip(size);
            break;
        }
        default:
            UMemory::Dispose(mRowBuffer);
            mRowBuffer = nullptr;
            return true;
        }
    }
}

void CDecompressGif::DecodeBytes(const Uint8* p, Uint32 n)
{
    for (Uint32 i = 0; i < n; ++i) {
        // Codes are packed from the low bit up. At width 3, byte 0x8C gives code 4, then code 1,
        // and leaves two bits waiting. Fewer than 12 bits are left before a byte is added, so 32
        // bits are enough.
        mBitBuffer |= Uint32(p[i]) << mBitCount;
        mBitCount += 8;
        while (mBitCount >= mCodeWidth) {
            const Uint16 code = Uint16(mBitBuffer & mCodeMask);
            mBitBuffer >>= mCodeWidth;
            mBitCount -= mCodeWidth;
            if (code == mClearCode) {
                ResetTable();
                continue;
            }
            if (code == mClearCode + 1) {
                mEndCode = true;
                return;
            }
            if (code > mNextCode)
                Fail104();
            Uint16 known = code; // the entry whose length and first byte this string has
            Uint32 length = 0;
            // This code names the entry about to be made: the previous string followed by its own
            // first byte. With a minimum size of 2, code 1 and then code 6 give length 1 + 1 = 2
            // and the pixels 1, 1. Right after a clear there is no previous string, so the code is
            // an error.
            if (code == mNextCode) {
                if (mPrevCode == kNone)
                    Fail104();
                known = mPrevCode;
                length = 1;
            }
            length += mLength[known];
            mFirstByte = mFirst[known];
            // Must come before the new entry is added, because Place recognises the case above by
            // code == mNextCode.
            Place(code, length);
            // The first code after a clear adds no entry, having no string before it. Once 4096
            // entries exist the table stays as it is until the next clear code.
            if (mNextCode < 4096 && mPrevCode != kNone) {
                mPrefix[mNextCode] = mPrevCode;
                mSuffix[mNextCode] = Uint8(mFirstByte);
                mLength[mNextCode] = Uint16(mLength[mPrevCode] + 1);
                mFirst[mNextCode] = mFirst[mPrevCode];
                ++mNextCode;
                // With a minimum size of 2, adding entries 6 and 7 brings mNextCode to 8, the
                // limit, so the next code is read with 4 bits. The width stops at 12.
                if (mNextCode >= mCodeLimit && mCodeWidth < 12) {
                    ++mCodeWidth;
                    mCodeLimit = Uint16(1u << mCodeWidth);
                    mCodeMask = Uint16(mCodeLimit - 1);
                }
            }
            mPrevCode = code;
            if (PastVisibleRows())
                return;
        }
    }
}

// Puts the string of a code at the next pixels of the frame. Only a string
// with pixels inside the screen is spelt out; the rest just moves the place.
void CDecompressGif::Place(Uint16 code, Uint32 length)
{
    bool spelt = false;
    Uint32 at = 0;
    while (at < length) {
        // Also ends the loop for interlaced frames, where NextRow marks the end with pass 4.
        if (mInterlaced ? mPass >= 4 : mRow >= mFrameHeight)
            return; // data past the last row is dropped
        // A string may cross rows: in a frame 10 wide, 8 pixels from column 7 are placed as 3,
        // then 5 on the next row.
        const Uint32 run = std::min(length - at, mFrameWidth - mColumn);
        if (mRow < mVisibleHeight && mColumn < mVisibleWidth) {
            if (!spelt) {
                // The prefix chain runs from the last pixel to the first, so the string is filled
                // from its end; the length from the table tells where that end is.
                Uint32 pos = length;
                Uint16 c = code;
                if (code == mNextCode) {
                    mString[--pos] = Uint8(mFirstByte);
                    c = mPrevCode;
                }
                while (c >= mClearCode) {
                    mString[--pos] = mSuffix[c];
                    c = mPrefix[c];
                }
                mString[--pos] = Uint8(c);
                spelt = true;
            }
            // The row buffer is only as wide as the visible part: with 8 of 10 columns visible, a
            // run of 3 from column 7 copies one pixel.
            std::memcpy(mRowBuffer + mColumn, mString + at, std::min(run, mVisibleWidth - mColumn));
        }
        mColumn += run;
        at += run;
        if (mColumn == mFrameWidth) {
            mColumn = 0;
            // Stores the row before NextRow moves on, since StoreRow takes its target from mRow.
            StoreRow();
            NextRow();
        }
    }
}

void CDecompressGif::NextRow()
{
    const Uint32 h = mFrameHeight;
    if (!mInterlaced) {
        if (mRow < h)
            ++mRow;
        return;
    }
    if (mPass >= 4)
        return;
    mRow += kPassStep[mPass];
    // passes that would start below the last row have no rows at all
    while (mRow >= h && mPass < 4) {
        ++mPass;
        mRow = kPassStart[mPass];
    }
    if (mPass >= 4) {
        mRow = h;
        mRowsDecoded = mVisibleHeight;
        mRedrawAll = true;
    }
}

// Whether every row still to come lies below the screen, in a frame that
// reaches below it.
bool CDecompressGif::PastVisibleRows() const
{
    if (mVisibleHeight >= mFrameHeight)
        return false;
    // Earlier interlace passes jump back to the top, so only in the last one does a row below the
    // screen mean that no visible row follows.
    return mInterlaced ? mPass >= 3 && mRow >= mVisibleHeight : mRow >= mVisibleHeight;
}

void CDecompressGif::StoreRow()
{
    const Uint32 h = mVisibleHeight, w = mVisibleWidth;
    if (mRow >= h)
        return;
    std::memcpy(Row(mRow), mRowBuffer, w);
    mRowsDecoded = mRow + 1;
    if (!mInterlaced)
        return;
    // Until later passes bring the rows between, each row also fills those below it: row 8 fills
    // up to 15, row 4 up to 7, row 2 up to 3. Odd rows belong to the last pass and stand for
    // themselves.
    const Uint32 rep = mRow % 8 == 0 ? 8 : mRow % 4 == 0 ? 4 : mRow % 2 == 0 ? 2 : 0;
    if (rep) {
        Uint32 y = mRow + 1;
        for (; y < mRow + rep && y < h; ++y)
            std::memcpy(Row(y), mRowBuffer, w);
        mRowsDecoded = y;
    } else if (mRow + 2 >= h) {
        // True for the last odd row, such as row 7 of 8 or of 9. The rows shown earlier as copies
        // have been replaced by now, hence the full redraw.
        mRowsDecoded = h;
        mRedrawAll = true;
    }
}

// Marks each pixel equal to the transparent index with 1 and draws the marks as a two-colour
// image. Null when the control's transparency bit is clear or the frame has no pixels. It reads
// the pixmap of the current frame, and the caller owns the image returned.
SGraphicsContext* CDecompressGif::BuildMask()
{
    if (!(mControl.packed & 1) || mPixmap.width == 0 || mPixmap.height == 0 || !Pixels())
        return nullptr;
    const Uint32 w = Uint32(mPixmap.width), h = Uint32(mPixmap.height);
    const Uint64 size = Uint64(w) * h;
    Uint8* bits = AllocClear(size);
    const Uint8* src = Pixels();
    for (Uint64 i = 0; i < size; ++i)
        bits[i] = src[i] == mControl.transparent ? 1 : 0;
    static const Uint8 kMaskColors[8] = {0, 0, 0, 0, 255, 255, 255, 0};
    SPixmap pm;
    pm.width = Int32(w);
    pm.height = Int32(h);
    pm.depth = 8;
    pm.rowBytes = Int32(w);
    pm.colorCount = 2;
    pm.pixels = bits;
    pm.colors = kMaskColors;
    // Declared outside the try block so that the handler can dispose of an image whose drawing
    // failed; the marks are freed on both paths.
    SGraphicsContext* mask = nullptr;
    try {
        mask = UGraphics::NewImage(Int32(w), Int32(h));
        UGraphics::DrawPixels(mask, {0, 0}, pm, {0, 0}, Int32(w), Int32(h), 0);
    } catch (...) {
        UGraphics::DisposeImage(mask);
        UMemory::Dispose(bits);
        Fail(kErrorClassImage, kErrorImageNoMemory);
    }
    UMemory::Dispose(bits);
    return mask;
}

/*
 * Decodes uncompressed bitmaps as a state machine that can stop for missing input at any read and
 * resume there on the next Step. The headers fix the size, depth and colour count; then come the
 * colour table, the pixel buffer and the rows, each read straight into its place in the pixmap and
 * converted there. Step returns true when it has added rows.
 */
#include "framework/media/decoders/CDecompressBitmap.h"

#include "framework/base/UError.h"

#include <utility>

namespace {

// Starts at 1 because mState is initialised to the literal 1 in the class.
enum : Uint8 { kFileHeader = 1, kInfoHeader, kColorTable, kPixelBuffer, kRows, kDone };

constexpr Uint32 kFileHeaderSize = 14;
constexpr Uint32 kInfoHeaderSize = 40;

Uint16 Le16(const Uint8* p)
{
    return Uint16(p[0] | (p[1] << 8));
}

Uint32 Le32(const Uint8* p)
{
    return Uint32(p[0]) | (Uint32(p[1]) << 8) | (Uint32(p[2]) << 16) | (Uint32(p[3]) << 24);
}

} // namespace

CDecompressBitmap::CDecompressBitmap(Uint32 expectedSize, bool silentErrors)
    : CDecompressImage(expectedSize, silentErrors, true)
{
}

void CDecompressBitmap::ReadInfoHeader(const Uint8* h)
{
    mHeaderSize = Le32(h);
    const Uint32 width = Le32(h + 4), height = Le32(h + 8);
    mBitCount = Le16(h + 14);
    const Uint32 compression = Le32(h + 16), used = Le32(h + 32);
    // Shorter (OS/2) headers have another layout.
    if (compression != 0 || mHeaderSize < kInfoHeaderSize)
        Fail(kErrorClassImage, kErrorImageUnsupported);
    // A table may not hold more colours than the pixels can address: at most 16 for 4 bits.
    if (used > 256 || (mBitCount <= 8 && used > (1u << mBitCount)))
        Fail(kErrorClassImage, kErrorImageBadData);
    if (used)
        mColorCount = used;
    else
        mColorCount = mBitCount == 1 ? 2 : mBitCount == 4 ? 16 : mBitCount == 8 ? 256 : 0;
    // a negative height (a top-down bitmap) is a huge unsigned one: refused here
    CheckSize(width, height);
    // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3 words, so 12
    // bytes. The 64-bit product cannot wrap, and a bit count of 0 gives 0 and is refused below.
    const Uint64 rowBytes = (Uint64(mBitCount) * width + 31) / 32 * 4;
    if (rowBytes == 0 || rowBytes > 0x7FFFFFFF)
        Fail(kErrorClassImage, kErrorImageNoMemory);
    mPixmap.width = Int32(width);
    mPixmap.height = Int32(height);
    mPixmap.depth = Int32(mBitCount);
    mPixmap.rowBytes = Int32(rowBytes);
}

void CDecompressBitmap::ConvertRow(Uint8* row) const
{
    const Uint32 w = Uint32(mPixmap.width);
    if (mBitCount == 24 || mBitCount == 32) {
        // The file has blue first; swapping bytes 0 and 2 puts red first, and a fourth byte stays
        // as it is. A second pass over the same row would undo the swap.
        const Uint32 step = mBitCount / 8;
        for (Uint32 x = 0; x < w; ++x, row += step)
            std::swap(row[0], row[2]);
    }
    // 16-bit words are already the pixmap's 0-5-5-5 little-endian layout.
}

bool CDecompressBitmap::Step()
{
    const Uint32 before = mRowsDecoded;
    for (;;) {
        switch (mState) {
        case kFileHeader: {
            Uint8 h[kFileHeaderSize];
            if (ReadBytes(h, sizeof h, false) == kReadNotYet)
                return false;
            if (h[0] != 'B' || h[1] != 'M')
                Fail(kErrorClassImage, kErrorBmpBadSignature);
            mPixelOffset = Le32(h + 10);
            mState = kInfoHeader;
            break;
        }
        case kInfoHeader: {
            Uint8 h[kInfoHeaderSize];
            if (ReadBytes(h, sizeof h, false) == kReadNotYet)
                return false;
            ReadInfoHeader(h);
            // the colour table follows the header whatever its length
            mReadOffset = kFileHeaderSize;
            Skip(mHeaderSize);
            mState = mColorCount ? kColorTable : kPixelBuffer;
            break;
        }
        case kColorTable: {
            Uint8 raw[256 * 4];
            // At most 256 entries pass ReadInfoHeader, so raw is large enough. Above 8 bits the
            // table is read only to get past it.
            if (ReadBytes(raw, mColorCount * 4, false) == kReadNotYet)
                return false;
            if (mBitCount <= 8) {
                Uint8* c = AllocColors();
                for (Uint32 i = 0; i < mColorCount; ++i) {
                    c[i * 4] = raw[i * 4 + 2];
                    c[i * 4 + 1] = raw[i * 4 + 1];
                    c[i * 4 + 2] = raw[i * 4];
                }
            }
            mState = kPixelBuffer;
            break;
        }
        case kPixelBuffer: {
            const SPixmap size = mPixmap;
            AllocPixmap(Uint32(size.width), Uint32(size.height), Uint32(size.depth), Uint32(size.rowBytes));
            if (mBitCount <= 8 && !Colors())
                SetGreyRamp(mBitCount);
            // rows start at the file's pixel offset, unless it points back into the header
            if (mPixelOffset > mReadOffset)
                Skip(mPixelOffset - mReadOffset);
            mState = kRows;
            break;
        }
        case kRows: {
            const Uint32 h = Uint32(mPixmap.height), rb = Uint32(mPixmap.rowBytes);
            while (mRowsDecoded < h) {
                // The first row of the file is the lowest: with 4 rows the targets are 3, 2, 1, 0.
                // When input runs short the count is unchanged, so the same row is asked for
                // again.
                Uint8* row = Row(h - mRowsDecoded - 1);
                if (ReadBytes(row, rb, false) == kReadNotYet)
                    return mRowsDecoded > before;
                ConvertRow(row);
                ++mRowsDecoded;
            }
            mState = kDone;
            break;
        }
        default:
            mComplete = true;
            return mRowsDecoded > before;
        }
    }
}

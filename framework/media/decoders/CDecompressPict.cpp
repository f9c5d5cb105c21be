/*
 * Step runs as a state machine that stops where input runs out and goes on at the next call: size
 * word, frame, version, then opcodes until one selects pixel rows or the JPEG search. HandleOpcode
 * passes over drawing data or hands an image opcode to the readers in CDecompressPictPixels.cpp,
 * which switch mState to the rows. For JPEG, StartJpegBand and DecodeJpegBand alternate: a nested
 * decoder works on the same input buffer and its rows are copied into one growing pixmap.
 * mReadOffset, mState and mRowsDecoded carry the progress between calls.
 */
#include "framework/media/decoders/CDecompressPict.h"

#include "framework/base/UError.h"
#include "framework/media/decoders/CDecompressJpeg.h"

#include <algorithm>
#include <cstring>

namespace {

// mState holds these values and starts as 1 in the header, so kPictureSize has to stay 1. kRows
// must equal kRowsState in CDecompressPictPixels.cpp, where SetupPixelImage makes the switch to
// the rows.
enum : Uint8 {
    kPictureSize = 1, kFrame, kVersionOpcode, kVersionNumber, kOpcodes,
    kRows = 6, kFindBand = 9, kBand = 10, kDone = 11
};

// The constructor starts mReadOffset after this many bytes. The size is even, so an even file
// offset is also even within the picture, which ReadOpcode relies on for alignment.
constexpr Uint32 kHeaderSize = 512;

// Data bytes of the opcodes 0x00 to 0xA0 without a handler of their own;
// -1: a 16-bit length word comes first.
Int32 TableDataSize(Uint16 op)
{
    if (op == 0x04 || op == 0x11)
        return 1;
    if (op == 0x03 || op == 0x05 || op == 0x08 || op == 0x0D || op == 0x15 || op == 0x16 || op == 0x23 || op == 0xA0)
        return 2;
    if (op == 0x06 || op == 0x07 || op == 0x0B || op == 0x0C || op == 0x0E || op == 0x0F || op == 0x21 ||
        (op >= 0x68 && op <= 0x6F))
        return 4;
    if (op == 0x1A || op == 0x1B || op == 0x1D || op == 0x1F || op == 0x22)
        return 6;
    if (op == 0x02 || op == 0x09 || op == 0x0A || op == 0x10 || op == 0x20 || (op >= 0x30 && op <= 0x37) ||
        (op >= 0x40 && op <= 0x47) || (op >= 0x50 && op <= 0x57))
        return 8;
    if (op >= 0x60 && op <= 0x67)
        return 12;
    // HandleOpcode reads the length word for these; it does not count its own two bytes, unlike
    // the size of a region.
    if ((op >= 0x24 && op <= 0x27) || (op >= 0x2C && op <= 0x2F) || (op >= 0x92 && op <= 0x97) ||
        (op >= 0x9C && op <= 0x9F))
        return -1;
    return 0;
}

} // namespace

CDecompressPict::CDecompressPict(Uint32 expectedSize, bool silentErrors)
    : CDecompressImage(expectedSize, silentErrors, false)
{
    mReadOffset = kHeaderSize;
}

CDecompressPict::~CDecompressPict()
{
    delete mBand;
}

void CDecompressPict::ReleaseWork()
{
    delete mBand;
    mBand = nullptr;
    mRowBuffer = {};
}

// Big-endian, like the other numbers of the stream: bytes 01 2C give 300. When the bytes have not
// arrived, v is left unchanged.
bool CDecompressPict::ReadWord(Uint16& v)
{
    Uint8 b[2];
    if (ReadBytes(b, 2, false) == kReadNotYet)
        return false;
    v = Uint16((b[0] << 8) | b[1]);
    return true;
}

bool CDecompressPict::ReadLong(Uint32& v)
{
    Uint8 b[4];
    if (ReadBytes(b, 4, false) == kReadNotYet)
        return false;
    v = (Uint32(b[0]) << 24) | (Uint32(b[1]) << 16) | (Uint32(b[2]) << 8) | b[3];
    return true;
}

// Corners are signed, so a rectangle can begin above or left of zero. Users take 16-bit
// differences: left -10 and right 90 give a width of 100.
bool CDecompressPict::ReadRect(SRect16& r)
{
    Uint8 b[8];
    if (ReadBytes(b, 8, false) == kReadNotYet)
        return false;
    r.top = Int16((b[0] << 8) | b[1]);
    r.left = Int16((b[2] << 8) | b[3]);
    r.bottom = Int16((b[4] << 8) | b[5]);
    r.right = Int16((b[6] << 8) | b[7]);
    return true;
}

bool CDecompressPict::ReadOpcode(Uint16& op)
{
    if (mVersion == 1) {
        Uint8 b;
        if (ReadBytes(&b, 1, false) == kReadNotYet)
            return false;
        op = b;
        return true;
    }
    // After this byte the offset is even, so a repeated call for a word that had not arrived does
    // not skip again.
    if (mReadOffset & 1)
        Skip(1); // opcodes of version 2 start at even offsets
    return ReadWord(op);
}

bool CDecompressPict::SkipRegion()
{
    Uint16 size;
    if (!ReadWord(size))
        return false;
    Skip(size > 2 ? size - 2 : 0); // the size counts itself
    return true;
}

// lead is the number of bytes before the count byte. With lead 4 and a count of 5, ten bytes are
// passed: 4 + 1 + 5. The count is looked at in place, so nothing is consumed while it is missing.
bool CDecompressPict::SkipText(Uint32 lead)
{
    if (!HasBytes(lead + 1)) {
        // Waiting makes sense while the count byte can still come; beyond the expected end of the
        // file it is an error.
        if (mReadOffset + lead + 1 > mExpectedSize)
            Fail(kErrorClassImage, kErrorImageReadPastEnd);
        return false;
    }
    const Uint8 count = mInput[mReadOffset + lead];
    Skip(lead + 1 + count);
    return true;
}

// The pattern carries no total length, so its pixel map header and colour table are read to learn
// the row layout, and packed rows are passed one by one. A false return restarts the whole
// pattern, because Step goes back to just after the opcode.
bool CDecompressPict::SkipPixPat()
{
    Uint16 type;
    if (!ReadWord(type))
        return false;
    if (type == 2) {
        // 13, not 14: the next opcode's alignment passes the last byte
        Skip(13);
        return true;
    }
    if (type != 1)
        Fail(kErrorClassImage, kErrorPictBadPattern);
    Skip(8);
    Uint16 rowBytes;
    SPixMapRecord rec;
    if (!ReadWord(rowBytes) || !ReadPixMapRecord(rec) || !ReadColorTable(nullptr))
        return false;
    const Uint32 height = Uint16(rec.bounds.bottom - rec.bounds.top);
    Uint32 width = Uint16(rec.bounds.right - rec.bounds.left);
    if (rec.pixelSize == 16)
        width *= 2;
    // The top two bits are not part of the length. A length of zero is replaced by the width,
    // already doubled for 16-bit pixels.
    Uint32 rb = rowBytes & 0x3FFF;
    if (rb == 0)
        rb = width;
    // Rows this short are stored plain, without counts: 8 rows of 4 bytes are 32 bytes.
    if (rb < 8) {
        Skip(Uint64(height) * rb);
        return true;
    }
    for (Uint32 y = 0; y < height; ++y) {
        Uint16 count;
        // The count is a word for rows over 250 bytes and a byte otherwise, as in NextRow. The
        // wrong size here would put the walk out of step with the opcodes.
        if (rb > 250) {
            if (!ReadWord(count))
                return false;
        } else {
            Uint8 c;
            if (ReadBytes(&c, 1, false) == kReadNotYet)
                return false;
            count = c;
        }
        Skip(count);
    }
    return true;
}

// True means the data was passed or a new state was chosen. False means bytes are missing, with
// mReadOffset possibly moved part of the way; Step undoes that move and nothing else, so a handler
// must finish its reads before it changes other state.
bool CDecompressPict::HandleOpcode(Uint16 op)
{
    if (op <= 0xA1) {
        switch (op) {
        case 0x01: // clip region
        case 0x70: case 0x71: case 0x72: case 0x73: case 0x74: case 0x75: case 0x76: case 0x77: // polygons
        case 0x80: case 0x81: case 0x82: case 0x83: case 0x84: // region drawing
            return SkipRegion();
        case 0x12: case 0x13: case 0x14:
            return SkipPixPat();
        case 0x28: // long text: a point, then the text
            return SkipText(4);
        case 0x29: case 0x2A: // text after a horizontal or vertical move
            return SkipText(1);
        case 0x2B:
            return SkipText(2);
        case 0x90: case 0x98:
            return ReadBits(false);
        case 0x91: case 0x99:
            return ReadBits(true);
        case 0x9A:
            return ReadDirectBits(false);
        case 0x9B:
            return ReadDirectBits(true);
        case 0xA1: {
            Uint16 kind, size;
            if (!ReadWord(kind) || !ReadWord(size))
                return false;
            Skip(size);
            return true;
        }
        default: {
            const Int32 size = TableDataSize(op);
            if (size >= 0) {
                Skip(Uint32(size));
                return true;
            }
            Uint16 length;
            if (!ReadWord(length))
                return false;
            Skip(length);
            return true;
        }
        }
    }
    if (op <= 0xAF) {
        Uint16 length;
        if (!ReadWord(length))
            return false;
        Skip(length);
        return true;
    }
    if (op <= 0xCF)
        return true;
    if (op <= 0xFE || op >= 0x8100) {
        // This opcode's data is not skipped, because the JPEG bands lie inside it. Its length is
        // not read either: the search starts right after the opcode and runs over it.
        if (op == 0x8200) {
            mState = kFindBand;
            return true;
        }
        Uint32 length;
        if (!ReadLong(length))
            return false;
        Skip(length);
        return true;
    }
    if (op <= 0x7FFF) {
        // The high byte counts words of data: opcode 0x0C00 has 2 * 12 = 24 bytes.
        Skip(2u * (op >> 8));
        return true;
    }
    return true; // 0x8000 to 0x80FF: no data
}

bool CDecompressPict::Step()
{
    const Uint32 before = mRowsDecoded;
    for (;;) {
        switch (mState) {
        // The size word and the frame after it are read just to get past them; the pixmap takes
        // its dimensions from the image found later.
        case kPictureSize: {
            Uint16 size;
            if (!ReadWord(size))
                return false;
            mState = kFrame;
            break;
        }
        case kFrame: {
            SRect16 frame;
            if (!ReadRect(frame))
                return false;
            mState = kVersionOpcode;
            break;
        }
        case kVersionOpcode: {
            Uint8 b = 0;
            // Passing over zero bytes accepts both the single byte 0x11 of version 1 and the word
            // 0x0011 of version 2.
            do {
                if (ReadBytes(&b, 1, false) == kReadNotYet)
                    return false;
            } while (b == 0);
            if (b != 0x11)
                Fail(kErrorClassImage, kErrorPictBadVersion);
            mState = kVersionNumber;
            break;
        }
        case kVersionNumber: {
            if (!HasBytes(2)) {
                if (mReadOffset + 2 > mExpectedSize)
                    Fail(kErrorClassImage, kErrorImageReadPastEnd);
                return false;
            }
            // Both bytes are looked at before either is consumed: version 1 has 01 alone, version
            // 2 has 02 FF. After a lone 01 the next byte is already an opcode.
            const Uint8 v = mInput[mReadOffset];
            if (v == 1) {
                mReadOffset += 1;
                mVersion = 1;
            } else if (v == 2 && mInput[mReadOffset + 1] == 0xFF) {
                mReadOffset += 2;
                mVersion = 2;
            } else {
                Fail(kErrorClassImage, kErrorPictBadHeader);
            }
            mState = kOpcodes;
            break;
        }
        case kOpcodes: {
            // When mNeedOpcode is false, mOpcode still holds the opcode to repeat and the offset
            // stands just after it.
            if (mNeedOpcode && !ReadOpcode(mOpcode))
                return false;
            mNeedOpcode = true;
            // An end opcode met here means no image was found, since an image moves mState away
            // from kOpcodes for good.
            if (mOpcode == 0x00FF || mOpcode == 0xFFFF)
                Fail(kErrorClassImage, kErrorPictEnd);
            const Uint64 afterOpcode = mReadOffset;
            if (!HandleOpcode(mOpcode)) {
                // handled again from just after the opcode once more has arrived
                mReadOffset = afterOpcode;
                mNeedOpcode = false;
                return mRowsDecoded > before;
            }
            break;
        }
        case kRows:
            if (!DecodeRows())
                return mRowsDecoded > before;
            mState = kDone;
            break;
        case kFindBand:
            if (!StartJpegBand())
                return mRowsDecoded > before;
            break;
        case kBand:
            if (!DecodeJpegBand())
                return mRowsDecoded > before;
            break;
        default:
            mComplete = true;
            return mRowsDecoded > before;
        }
    }
}

// Looks for the bytes FF D8 FF that open a JPEG stream instead of following the structure around
// them. True comes with mState at kBand for a start found, or at kDone when too little is left to
// hold one. Running out is an error while there are no rows, and the normal end after a band.
bool CDecompressPict::StartJpegBand()
{
    static const Uint8 kStart[3] = {0xFF, 0xD8, 0xFF};
    while (mReadOffset + 3 <= mExpectedSize) {
        if (!HasBytes(3))
            return false;
        const Uint8* p = mInput + mReadOffset;
        if (std::memcmp(p, kStart, 3) == 0) {
            // The new band goes below the rows so far: after one band of 200 rows it begins at row
            // 200.
            mRowsBase = mRowsDecoded;
            mRowsDrawn = std::min(mRowsDrawn, mRowsDecoded);
            mBandStart = mReadOffset;
            mBandSizePending = true;
            mBandRowsCopied = 0;
            delete mBand;
            // Cleared before new, so that a throw there cannot leave the destructor a pointer
            // already freed.
            mBand = nullptr;
            // The band's length is not known here, so its decoder is told it may run to the end of
            // the file.
            mBand = new CDecompressJpeg(Uint32(mExpectedSize - mBandStart), false);
            mState = kBand;
            return true;
        }
        // on to the next 0xFF that has arrived
        const Uint64 left = mAvailable - mReadOffset;
        // An 0xFF near the end of the arrived data becomes the new offset, and HasBytes then waits
        // for the bytes after it, so a start split between two deliveries is still found.
        const void* ff = left > 1 ? std::memchr(p + 1, 0xFF, left - 1) : nullptr;
        mReadOffset = ff ? Uint64(static_cast<const Uint8*>(ff) - mInput) : mAvailable;
        if (mReadOffset + 3 > mExpectedSize)
            break;
    }
    if (mRowsDecoded == 0)
        Fail(kErrorClassImage, kErrorPictEmbeddedImage);
    mState = kDone;
    return true;
}

// from and to count rows of the band, with to excluded. The widths are equal because
// DecodeJpegBand drops a band that differs. A depth other than 24 is read as one grey byte per
// pixel and written three times.
void CDecompressPict::CopyBandRows(Uint32 from, Uint32 to)
{
    const SPixmap& band = mBand->GetPixmap();
    const Uint32 w = Uint32(mPixmap.width);
    for (Uint32 y = from; y < to; ++y) {
        const Uint8* src = band.pixels + Uint64(y) * Uint32(band.rowBytes);
        Uint8* dst = Row(mRowsBase + y);
        if (band.depth == 24) {
            std::memcpy(dst, src, Uint64(w) * 3);
        } else {
            for (Uint32 x = 0; x < w; ++x)
                dst[x * 3] = dst[x * 3 + 1] = dst[x * 3 + 2] = src[x];
        }
    }
}

// The search resumes where the band decoder stopped, but at least 100 bytes past the band's start,
// or a decoder that had read nothing would be started on the same bytes again. A band at 1000 that
// read 40 bytes gives 1100; one that read 5000 gives 6000.
void CDecompressPict::FinishBand()
{
    const Uint64 end = mBandStart + mBand->GetReadOffset();
    mReadOffset = std::max(mBandStart + 100, end);
    delete mBand;
    mBand = nullptr;
    mBandStart = 0;
    mState = kFindBand;
}

// A true return leaves mState at kFindBand for Step to go on with; false means the band needs more
// data.
bool CDecompressPict::DecodeJpegBand()
{
    if (!mBand) {
        mState = kFindBand;
        return true;
    }
    try {
        // The data is passed from the band's start at every call; GetReadOffset counts from that
        // same start.
        mBand->ProcessData(mInput + mBandStart, Uint32(mAvailable - mBandStart));
        Uint32 w, h;
        if (mBandSizePending && mBand->GetSize(w, h)) {
            if (mPixmap.width != 0 && Uint32(mPixmap.width) != w) {
                // a band of another width is dropped and the search goes on
                delete mBand;
                mBand = nullptr;
                mReadOffset = mBandStart + 100;
                mBandStart = 0;
                mState = kFindBand;
                return true;
            }
            const Uint32 oldHeight = Uint32(mPixmap.height);
            CheckSize(w, Uint64(oldHeight) + h);
            // One buffer holds the old rows and the new band: 640 wide, 200 rows and 200 more take
            // 640 * 3 * 400 = 768000 bytes. Equal widths keep the row length, so the old rows move
            // in one copy.
            Uint8* pixels = AllocClear(Uint64(w) * 3 * (oldHeight + h));
            if (Pixels())
                std::memcpy(pixels, Pixels(), Uint64(w) * 3 * oldHeight);
            SetPixels(pixels);
            mPixmap.width = Int32(w);
            mPixmap.height = Int32(oldHeight + h);
            mPixmap.depth = 24;
            mPixmap.rowBytes = Int32(w * 3);
            // a taller image is made at the next update, with every row drawn again
            UGraphics::DisposeImage(mImage);
            mImage = nullptr;
            mRowsDrawn = 0;
            mBandSizePending = false;
        }
        if (!mBandSizePending) {
            const Uint32 bandRows = mBand->GetRowsDecoded();
            if (bandRows < mBandRowsCopied)
                mBandRowsCopied = 0; // a new output pass
            CopyBandRows(mBandRowsCopied, bandRows);
            mBandRowsCopied = bandRows;
            mRowsDecoded = mRowsBase + bandRows;
        }
        // Having read up to the expected end also finishes the band, so a file cut short still
        // shows the rows it has.
        if (mBand->IsComplete() || mBandStart + mBand->GetReadOffset() >= mExpectedSize) {
            if (!mBandSizePending) {
                // the band's final image, whatever pass was shown last;
                // rows it never wrote stay blank here
                const Uint32 h = Uint32(mBand->GetPixmap().height);
                CopyBandRows(0, mBand->GetRowsWritten());
                // The final copy can change rows that were drawn from an earlier pass, so drawing
                // starts again at the band's first row.
                mRowsDrawn = std::min(mRowsDrawn, mRowsBase);
                mRowsDecoded = mRowsBase + h;
            }
            FinishBand();
            return true;
        }
    } catch (const SError&) {
        delete mBand;
        mBand = nullptr;
        Fail(kErrorClassImage, kErrorPictEmbeddedImageFailed);
    }
    return false;
}

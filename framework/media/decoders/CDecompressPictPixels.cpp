// The pixel images of a PICT: bitmap, pixel map and direct-bits headers,
// colour tables, and the rows, plain or packed with PackBits.
#include "framework/media/decoders/CDecompressPict.h"

#include "framework/base/UError.h"

#include <algorithm>
#include <cstring>

namespace {

// Must stay equal to kRows in CDecompressPict.cpp, or Step would go on in a different state after
// the header.
enum : Uint8 { kRowsState = 6 };

// Unpacks PackBits data in units of unit bytes into out, never past its end.
void UnpackBits(const Uint8* p, Uint32 n, Uint32 unit, Uint8* out, Uint32 outSize)
{
    // A flag above 0x80 repeats the next unit 257 - f times, one below it copies f + 1 units, and
    // 0x80 does nothing. With one-byte units FE 41 gives 41 41 41, and 02 copies the three bytes
    // after it.
    Uint32 i = 0, o = 0;
    while (i < n) {
        const Uint8 f = p[i++];
        if (f == 0x80)
            continue;
        if (f > 0x80) {
            // A repeat without a whole unit left ends the row; the unfilled part keeps the zeros
            // NextRow put there.
            if (i + unit > n)
                break;
            for (Uint32 k = 257 - f; k > 0 && o + unit <= outSize; --k, o += unit)
                std::memcpy(out + o, p + i, unit);
            i += unit;
        } else {
            // a literal is cut at the end of the packed row
            const Uint32 len = std::min(Uint32(f + 1) * unit, (n - i) / unit * unit);
            // The output is limited apart from the input: i still passes the whole literal, so the
            // next byte read is a flag again.
            const Uint32 copy = std::min(len, outSize - o);
            std::memcpy(out + o, p + i, copy);
            o += copy;
            i += len;
        }
    }
}

} // namespace

// Takes the 44 bytes after the row-bytes word, which callers read first because its top bit can
// decide which header follows.
bool CDecompressPict::ReadPixMapRecord(SPixMapRecord& rec)
{
    Uint8 b[44];
    if (ReadBytes(b, 44, false) == kReadNotYet)
        return false;
    auto word = [&](Uint32 at) { return Uint16((b[at] << 8) | b[at + 1]); };
    rec.bounds = {Int16(word(0)), Int16(word(2)), Int16(word(4)), Int16(word(6))};
    rec.packType = word(10);
    rec.pixelSize = word(26);
    rec.componentCount = word(28);
    return true;
}

bool CDecompressPict::ReadColorTable(Uint8* colors)
{
    Uint8 h[8];
    if (ReadBytes(h, 8, false) == kReadNotYet)
        return false;
    const Uint16 flags = Uint16((h[4] << 8) | h[5]);
    // The file stores the last index, so 255 means 256 entries. 0xFFFF wraps to 0 and is refused
    // below.
    const Uint16 count = Uint16(((h[6] << 8) | h[7]) + 1);
    if (count == 0)
        Fail(kErrorClassImage, kErrorImageNoMemory);
    const Uint32 size = Uint32(count) * 8;
    if (mReadOffset + size > mExpectedSize)
        Fail(kErrorClassImage, kErrorImageReadPastEnd);
    if (!HasBytes(size)) {
        // Gives back the header, so that the offset stands at the start of the table again.
        mReadOffset -= 8;
        return false;
    }
    const Uint8* e = mInput + mReadOffset;
    if (colors)
        std::memset(colors, 0, 256 * 4);
    for (Uint32 i = 0; i < count; ++i, e += 8) {
        // With the top flag bit set, entries count by position and their own index field is
        // ignored. Otherwise that field places the colour and must be below count.
        const Uint32 index = (flags & 0x8000) ? i : Uint32((e[0] << 8) | e[1]);
        if (index >= count)
            Fail(kErrorClassImage, kErrorPictBadColorTable);
        if (colors && index < 256) {
            // Components are 16 bits wide and the high byte is kept: 0x80FF becomes 0x80. Entries
            // above 255 are checked but not stored.
            colors[index * 4] = e[2];
            colors[index * 4 + 1] = e[4];
            colors[index * 4 + 2] = e[6];
        }
    }
    mReadOffset += size;
    return true;
}

// The rectangles, the mode and the optional mask region are read to reach the pixel data and then
// dropped, so the whole image is decoded without scaling or masking.
bool CDecompressPict::ReadImageTail(bool region)
{
    SRect16 src, dst;
    Uint16 mode;
    if (!ReadRect(src) || !ReadRect(dst) || !ReadWord(mode))
        return false;
    return !region || SkipRegion();
}

// The top bit of the row length tells a pixel map from a plain bitmap.
bool CDecompressPict::ReadBits(bool region)
{
    Uint16 rowBytes;
    if (!ReadWord(rowBytes))
        return false;
    return (rowBytes & 0x8000) ? ReadPixMapHeader(region, rowBytes) : ReadBitMapHeader(region, rowBytes);
}

// As in the other two header readers, all reading comes before SetupPixelImage. A header that
// arrives in pieces is parsed again from the start, with nothing allocated yet.
bool CDecompressPict::ReadBitMapHeader(bool region, Uint16 rowBytes)
{
    SRect16 bounds;
    if (!ReadRect(bounds) || !ReadImageTail(region))
        return false;
    SPixMapRecord rec{bounds, 0, 1, 1};
    mRowBytes = rowBytes & 0x3FFF;
    SetupPixelImage(rec, false);
    Uint8* c = AllocColors();
    c[0] = c[1] = c[2] = 255; // 0 white, 1 black
    return true;
}

// The colours wait in a local array because the pixmap does not exist until the last read has
// succeeded. They are kept for up to 8 bits per pixel; deeper rows hold their colours directly.
bool CDecompressPict::ReadPixMapHeader(bool region, Uint16 rowBytes)
{
    SPixMapRecord rec;
    Uint8 colors[256 * 4];
    if (!ReadPixMapRecord(rec) || !ReadColorTable(colors) || !ReadImageTail(region))
        return false;
    mRowBytes = rowBytes & 0x3FFF;
    SetupPixelImage(rec, false);
    if (rec.pixelSize <= 8)
        std::memcpy(AllocColors(), colors, sizeof colors);
    return true;
}

// Differs from the indexed form by a leading base address, which is not used, and by having no
// colour table.
bool CDecompressPict::ReadDirectBits(bool region)
{
    Uint32 baseAddress;
    Uint16 rowBytes;
    SPixMapRecord rec;
    if (!ReadLong(baseAddress) || !ReadWord(rowBytes) || !ReadPixMapRecord(rec) || !ReadImageTail(region))
        return false;
    mRowBytes = rowBytes & 0x3FFF;
    SetupPixelImage(rec, true);
    return true;
}

void CDecompressPict::SetupPixelImage(const SPixMapRecord& rec, bool direct)
{
    const Uint16 ps = rec.pixelSize;
    if (ps != 1 && ps != 2 && ps != 4 && ps != 8 && ps != 16 && ps != 32)
        Fail(kErrorClassImage, kErrorImageBadData);
    if (ps == 32 && rec.componentCount != 3 && rec.componentCount != 4)
        Fail(kErrorClassImage, kErrorImageBadData);
    // The 16-bit difference cannot be negative: left 10 and right 0 give 65526, which CheckSize
    // then judges.
    const Uint32 w = Uint16(rec.bounds.right - rec.bounds.left);
    const Uint32 h = Uint16(rec.bounds.bottom - rec.bounds.top);
    CheckSize(w, h);
    const Uint32 depth = ps <= 8 ? 8 : 32;
    AllocPixmap(w, h, depth, w * depth / 8);
    if (direct && ps <= 8)
        SetGreyRamp(ps);
    mPixelSize = ps;
    mComponents = rec.componentCount;
    mPackType = rec.packType;

    // the bytes of one row as the file holds it, and how it is packed
    Uint32 natural;
    // For a width of 100: 13 bytes at 1 bit, 200 at 16 bits, and at 32 bits 300 for pack type 2,
    // 400 for type 1, otherwise 100 for each component.
    if (ps <= 8)
        natural = (w * ps + 7) / 8;
    else if (ps == 16)
        natural = w * 2;
    else
        natural = mPackType == 2 ? w * 3 : mPackType == 1 ? w * 4 : w * mComponents;
    if (mRowBytes == 0)
        mRowBytes = natural;
    // Rows under 8 bytes are stored plain. Pack types 1 and 2 also mean plain rows, but count only
    // above 8 bits per pixel.
    mPacked = mRowBytes >= 8 && !(ps > 8 && (mPackType == 1 || mPackType == 2));
    // Type 2 rows hold three bytes per pixel whatever row length the header gave.
    if (ps == 32 && mPackType == 2)
        mRowBytes = w * 3;
    const Uint32 stored = ps == 32 ? w * 4 : natural; // what StoreRow reads
    // StoreRow reads by width, not by the header's row length. With a stated length of 10 for 100
    // pixels at 8 bits, the buffer still has 100 bytes, the last 90 zero.
    mRowBuffer.assign(std::max({mRowBytes, natural, stored}), 0);
    mState = kRowsState;
}

// Leaves one unpacked row in out, or returns false with the offset back at the row's start. It
// must rewind by itself, since Step restores the offset for opcodes but not for rows.
bool CDecompressPict::NextRow(std::vector<Uint8>& out)
{
    const Uint64 start = mReadOffset;
    if (!mPacked) {
        if (mReadOffset + mRowBytes > mExpectedSize)
            Fail(kErrorClassImage, kErrorImageReadPastEnd);
        if (!HasBytes(mRowBytes))
            return false;
        std::fill(out.begin() + mRowBytes, out.end(), 0);
        std::memcpy(out.data(), mInput + mReadOffset, mRowBytes);
        mReadOffset += mRowBytes;
        return true;
    }
    Uint32 count;
    if (mRowBytes > 250) {
        Uint16 c;
        if (!ReadWord(c))
            return false;
        count = c;
    } else {
        Uint8 c;
        if (ReadBytes(&c, 1, false) == kReadNotYet)
            return false;
        count = c;
    }
    if (count == 0)
        Fail(kErrorClassImage, kErrorImageNoMemory);
    if (mReadOffset + count > mExpectedSize)
        Fail(kErrorClassImage, kErrorImageReadPastEnd);
    if (!HasBytes(count)) {
        mReadOffset = start;
        return false;
    }
    // Clears what the previous row left, because packed data may fill less than a full row.
    std::fill(out.begin(), out.end(), 0);
    // 16-bit rows are packed by whole pixels, so a repeat copies two bytes; other depths repeat
    // single bytes.
    UnpackBits(mInput + mReadOffset, count, mPixelSize == 16 ? 2 : 1, out.data(), Uint32(out.size()));
    mReadOffset += count;
    return true;
}

void CDecompressPict::StoreRow(const Uint8* b)
{
    const Uint32 w = Uint32(mPixmap.width);
    Uint8* dst = Row(mRowsDecoded);
    switch (mPixelSize) {
    case 8:
        std::memcpy(dst, b, w);
        break;
    case 1:
    case 2:
    case 4: {
        // The leftmost pixel sits in the highest bits. At 2 bits, pixel 5 is in byte 1, shifted
        // right by 8 - 2 - 1 * 2 = 4 and masked with 3.
        const Uint32 ps = mPixelSize, perByte = 8 / ps, mask = (1u << ps) - 1;
        for (Uint32 x = 0; x < w; ++x)
            dst[x] = Uint8((b[x / perByte] >> (8 - ps - (x % perByte) * ps)) & mask);
        break;
    }
    case 16:
        for (Uint32 x = 0; x < w; ++x, dst += 4) {
            // Five bits for each colour, with the top bit ignored. Full intensity 31 becomes 248,
            // not 255, as the low three bits stay zero.
            const Uint32 v = Uint32((b[x * 2] << 8) | b[x * 2 + 1]);
            dst[0] = Uint8(((v >> 10) & 31) << 3);
            dst[1] = Uint8(((v >> 5) & 31) << 3);
            dst[2] = Uint8((v & 31) << 3);
            dst[3] = 255;
        }
        break;
    default:
        if (mPacked) {
            // component planes: red, green, blue, or alpha first of four
            const Uint32 a = mComponents == 4 ? 1 : 0;
            // With width 100 and four components, pixel 7 has alpha at 7, red at 107, green at 207
            // and blue at 307. With three, red starts at 0 and alpha is set to 255.
            for (Uint32 x = 0; x < w; ++x, dst += 4) {
                dst[0] = b[(a + 0) * w + x];
                dst[1] = b[(a + 1) * w + x];
                dst[2] = b[(a + 2) * w + x];
                dst[3] = a ? b[x] : 255;
            }
        } else if (mPackType == 2) {
            for (Uint32 x = 0; x < w; ++x, dst += 4) {
                dst[0] = b[x * 3];
                dst[1] = b[x * 3 + 1];
                dst[2] = b[x * 3 + 2];
                dst[3] = 255;
            }
        } else {
            // Four bytes per pixel, the colour in the last three; the first is taken as alpha when
            // there are four components.
            for (Uint32 x = 0; x < w; ++x, dst += 4) {
                dst[0] = b[x * 4 + 1];
                dst[1] = b[x * 4 + 2];
                dst[2] = b[x * 4 + 3];
                dst[3] = mComponents == 4 ? b[x * 4] : 255;
            }
        }
        break;
    }
}

// mRowsDecoded survives a false return, so the next call goes on with the first row not yet
// stored.
bool CDecompressPict::DecodeRows()
{
    const Uint32 h = Uint32(mPixmap.height);
    while (mRowsDecoded < h) {
        if (!NextRow(mRowBuffer))
            return false;
        StoreRow(mRowBuffer.data());
        ++mRowsDecoded;
    }
    mRowBuffer = {};
    return true;
}

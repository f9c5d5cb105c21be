/*
 * Decodes icon lists from a byte buffer and builds them. ReadCount proves that the header and
 * records fit, ReadMember relies on that to decode and check one record, and MemberPixmap turns a
 * checked member into pointers into the same buffer, which must outlive the pixmap. Write goes the
 * other way, from images to bytes.
 */
#include "framework/ui/UIconList.h"

namespace {

Uint32 Get32(const Uint8* p)
{
    return (Uint32(p[0]) << 24) | (Uint32(p[1]) << 16) | (Uint32(p[2]) << 8) | Uint32(p[3]);
}

Uint16 Get16(const Uint8* p)
{
    return Uint16((p[0] << 8) | p[1]);
}

void Put32(std::vector<Uint8>& v, size_t at, Uint32 x)
{
    v[at] = Uint8(x >> 24);
    v[at + 1] = Uint8(x >> 16);
    v[at + 2] = Uint8(x >> 8);
    v[at + 3] = Uint8(x);
}

// Rounds up to whole bytes: 17 pixels at depth 1 need (17 + 7) / 8 = 3. The 64-bit product cannot
// wrap for a huge width that is not yet checked.
Uint64 MinRowBytes(Uint32 width, Uint8 depth)
{
    return (Uint64(width) * depth + 7) / 8;
}

bool ValidDepth(Uint8 d)
{
    return d == 1 || d == 2 || d == 4 || d == 8 || d == 16 || d == 24 || d == 32;
}

} // namespace

namespace UIconList {

bool ReadCount(const Uint8* data, Uint32 size, Uint32& count)
{
    count = 0;
    if (!data || size < kHeaderSize)
        return false;
    const Uint32 n = Get16(data + 14);
    // Two members need 16 + 2 * 48 = 112 bytes. On failure count stays 0.
    if (Uint64(kHeaderSize) + Uint64(n) * kMemberSize > size)
        return false;
    count = n;
    return true;
}

// The fields are stored before they are checked, so m must not be used after false.
bool ReadMember(const Uint8* data, Uint32 size, Uint32 index, SIconMember& m)
{
    Uint32 count;
    if (!ReadCount(data, size, count) || index < 1 || index > count)
        return false;
    const Uint8* r = data + kHeaderSize + (index - 1) * kMemberSize;
    m.width = Get32(r);
    m.height = Get32(r + 4);
    m.rowBytes = Get32(r + 8);
    m.tableOffset = Get32(r + 16);
    m.pixelOffset = Get32(r + 20);
    // Lowest byte first, unlike the other fields: bytes 10 20 30 00 (hex) give 0x00302010.
    m.transparent = Uint32(r[28]) | (Uint32(r[29]) << 8) | (Uint32(r[30]) << 16) | (Uint32(r[31]) << 24);
    m.colorCount = Get16(r + 34);
    m.depth = r[40];
    m.flags = r[45];
    // The rowBytes limit lets MemberPixmap convert it to Int32 without changing sign.
    if (!ValidDepth(m.depth) || m.width > kMaxSide || m.height > kMaxSide || m.rowBytes > 0x7FFFFFFF ||
        m.rowBytes < MinRowBytes(m.width, m.depth))
        return false;
    // ReadCount has shown that the records fit, so this cannot go below zero.
    const Uint64 dataSize = size - (kHeaderSize + Uint64(count) * kMemberSize);
    if (Uint64(m.pixelOffset) + Uint64(m.rowBytes) * m.height > dataSize)
        return false;
    // Only depths up to 8 use a colour table; for deeper members the table fields are ignored.
    if (m.depth <= 8 && (m.colorCount == 0 || Uint64(m.tableOffset) + Uint64(m.colorCount) * 4 > dataSize))
        return false;
    return true;
}

// The count must be the one ReadCount gave, because it locates the data area.
SPixmap MemberPixmap(const Uint8* data, Uint32 count, const SIconMember& m)
{
    const Uint8* area = data + kHeaderSize + count * kMemberSize;
    SPixmap pm;
    pm.width = Int32(m.width);
    pm.height = Int32(m.height);
    pm.depth = m.depth;
    pm.rowBytes = Int32(m.rowBytes);
    pm.colorCount = m.depth <= 8 ? m.colorCount : 0;
    pm.pixels = area + m.pixelOffset;
    pm.colors = m.depth <= 8 ? area + m.tableOffset : nullptr;
    return pm;
}

std::vector<Uint8> Write(const std::vector<SImage>& members)
{
    const size_t n = members.size();
    std::vector<Uint8> out(kHeaderSize + n * kMemberSize, 0);
    out[14] = Uint8(n >> 8);
    out[15] = Uint8(n);
    std::vector<Uint8> area;
    for (size_t i = 0; i < n; ++i) {
        const SImage& im = members[i];
        const size_t r = kHeaderSize + i * kMemberSize;
        Put32(out, r, im.width);
        Put32(out, r + 4, im.height);
        Put32(out, r + 8, im.rowBytes);
        // Each offset is the area's size before its block is appended. With a first table of 256
        // entries, the table is at 0 and the pixels at 1024.
        Put32(out, r + 16, Uint32(area.size()));
        area.insert(area.end(), im.colors.begin(), im.colors.end());
        Put32(out, r + 20, Uint32(area.size()));
        area.insert(area.end(), im.pixels.begin(), im.pixels.end());
        out[r + 28] = Uint8(im.transparent);
        out[r + 29] = Uint8(im.transparent >> 8);
        out[r + 30] = Uint8(im.transparent >> 16);
        out[r + 31] = Uint8(im.transparent >> 24);
        const size_t colors = im.colors.size() / 4;
        out[r + 34] = Uint8(colors >> 8);
        out[r + 35] = Uint8(colors);
        out[r + 40] = im.depth;
        out[r + 45] = im.flags;
    }
    out.insert(out.end(), area.begin(), area.end());
    return out;
}

} // namespace UIconList

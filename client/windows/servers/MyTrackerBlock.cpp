/*
 * Converts the tracker list and the window's placement to and from the bytes kept in the
 * preferences. Encode works out the full length first, since the header carries it ahead of the
 * records; Decode checks the header, then takes records until the count is reached or one does not
 * fit. Passwords go one way: Decode accepts one found in a block and marks it pending, while
 * Encode writes an empty field in its place.
 */
#include "client/windows/servers/MyTrackerBlock.h"

#include <cstring>

namespace MyTrackerBlock {

namespace {

void Put16(std::vector<Uint8>& out, Uint16 v)
{
    out.push_back(Uint8(v >> 8));
    out.push_back(Uint8(v & 0xFF));
}

void Put32(std::vector<Uint8>& out, Uint32 v)
{
    Put16(out, Uint16(v >> 16));
    Put16(out, Uint16(v & 0xFFFF));
}

void PutText(std::vector<Uint8>& out, CPstr text)
{
    out.push_back(text[0]);
    out.insert(out.end(), text + 1, text + 1 + text[0]);
}

Uint32 Get32(const Uint8* p)
{
    return Uint32(p[0]) << 24 | Uint32(p[1]) << 16 | Uint32(p[2]) << 8 | p[3];
}

// The cast through Uint16 lets the top bit become the sign: FF FE reads as -2.
Int16 GetI16(const Uint8* p)
{
    return Int16(Uint16(p[0] << 8 | p[1]));
}

// The length byte and all its characters must lie before end, otherwise nothing is copied and p
// stays put. out needs 256 bytes, the most one length byte can ask for.
bool TakeText(const Uint8*& p, const Uint8* end, Uint8* out)
{
    if (p >= end || Uint32(end - p - 1) < *p)
        return false;
    std::memcpy(out, p, Uint32(*p) + 1);
    p += Uint32(*p) + 1;
    return true;
}

} // namespace

std::vector<Uint8> Encode(const SBlock& block)
{
    Uint32 length = kHeaderSize;
    // 5 counts the five length bytes, the last 4 the two u16 fields: login 3, address 9, name 4
    // and no spare make 5 + 16 + 4 = 25.
    for (const SMyTrackerInfo& t : block.trackers)
        length += 5 + t.login[0] + t.address[0] + t.name[0] + t.spare[0] + 4;
    std::vector<Uint8> out;
    out.reserve(length);
    Put32(out, kVersion);
    Put32(out, 0);
    Put32(out, 0);
    Put16(out, Uint16(block.left));
    Put16(out, Uint16(block.top));
    Put16(out, Uint16(block.right));
    Put16(out, Uint16(block.bottom));
    out.push_back(0);
    out.push_back(block.visible ? 1 : 0);
    Put32(out, length);
    Put32(out, Uint32(block.trackers.size()));
    static const Uint8 kEmpty[1] = {0};
    for (const SMyTrackerInfo& t : block.trackers) {
        PutText(out, t.login);
        PutText(out, kEmpty);
        PutText(out, t.address);
        PutText(out, t.name);
        PutText(out, t.spare);
        Put16(out, t.useLogin ? 1 : 0);
        Put16(out, 0);
    }
    return out;
}

Uint32 Decode(const void* data, Uint32 size, SBlock& out, bool& outAccepted)
{
    outAccepted = false;
    const Uint8* base = static_cast<const Uint8*>(data);
    if (!base || size < kHeaderSize || Get32(base) != kVersion)
        return 0;
    // Set before the records are read, so a caller can tell a broken block with result 0 from a
    // rejected one.
    outAccepted = true;
    out = SBlock();
    out.left = GetI16(base + 12);
    out.top = GetI16(base + 14);
    out.right = GetI16(base + 16);
    out.bottom = GetI16(base + 18);
    out.visible = base[21];
    const Uint32 stored = Get32(base + 22);
    const Uint32 count = Get32(base + 26);
    const Uint8* p = base + kHeaderSize;
    const Uint8* end = base + size;
    for (Uint32 i = 0; i < count; i++) {
        SMyTrackerInfo t;
        if (!TakeText(p, end, t.login) || !TakeText(p, end, t.password) || !TakeText(p, end, t.address) ||
            !TakeText(p, end, t.name) || !TakeText(p, end, t.spare) || end - p < 4) {
            out.broken = true;
            return stored >= kHeaderSize && stored <= size ? stored : 0;
        }
        // A nonzero value in either byte counts as 1; the u16 after it is stepped over unread.
        t.useLogin = (p[0] | p[1]) ? 1 : 0;
        p += 4;
        // a password the block still holds is moved into the store at the next write
        t.passwordState = t.password[0] ? kTrackerPasswordPending : kTrackerPasswordInStore;
        out.trackers.push_back(t);
    }
    // Measured from the records taken; the stored length plays no part when all were whole.
    return Uint32(p - base);
}

} // namespace MyTrackerBlock

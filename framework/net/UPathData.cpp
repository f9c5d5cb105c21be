#include "framework/net/UPathData.h"

#include "framework/base/UError.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UMemory.h"

#include <algorithm>
#include <cstring>

namespace {

Uint16 ReadBE16(const Uint8* p)
{
    return Uint16((p[0] << 8) | p[1]);
}

void WriteBE16(Uint8* p, Uint16 v)
{
    p[0] = Uint8(v >> 8);
    p[1] = Uint8(v);
}

// Walks up to maxLevels levels that fit in size; gives the offset after the
// last whole one, the offset of that level and how many were walked.
struct SWalk {
    Uint32 end = 2;
    Uint32 lastLevel = 0;
    Uint32 levels = 0;
};

SWalk Walk(const Uint8* p, Uint32 size, Uint32 maxLevels)
{
    SWalk w;
    while (w.levels < maxLevels) {
        if (size < 3 || w.end > size - 3)
            break;
        const Uint32 n = p[w.end + 2];
        if (n > size - w.end - 3)
            break;
        w.lastLevel = w.end;
        w.end += 3 + n;
        w.levels++;
    }
    return w;
}

} // namespace

bool UPathData::IsSame(const void* a, Uint32 aSize, const void* b, Uint32 bSize)
{
    if (!a)
        aSize = 0;
    if (!b)
        bSize = 0;
    return aSize == bSize && (aSize == 0 || std::memcmp(a, b, aSize) == 0);
}

Uint16 UPathData::GetCount(const void* path, Uint32 size)
{
    if (!path || size < 2)
        return 0;
    return ReadBE16(static_cast<const Uint8*>(path));
}

Uint32 UPathData::MakeFromText(const void* text, Uint32 length, void* buffer, Uint32 capacity)
{
    if (!text || !buffer || length == 0 || capacity < 6)
        return 0;
    const auto* in = static_cast<const Uint8*>(text);
    auto* out = static_cast<Uint8*>(buffer);

    Uint32 pos = 0;
    while (pos < length && in[pos] == '/')
        pos++;

    Uint16 count = 0;
    Uint32 written = 2;
    while (pos < length) {
        const auto* slash = static_cast<const Uint8*>(std::memchr(in + pos, '/', length - pos));
        const Uint32 end = slash ? Uint32(slash - in) : length;
        const Uint32 n = end - pos;
        if (!(n == 2 && in[pos] == '.' && in[pos + 1] == '.')) {
            if (3 + n > capacity - written || count == 0xFFFF)
                break;
            const Uint32 cut = std::min<Uint32>(n, 255);
            WriteBE16(out + written, 0);
            out[written + 2] = Uint8(cut);
            std::memcpy(out + written + 3, in + pos, cut);
            written += 3 + cut;
            count++;
        }
        pos = end + 1;
    }
    WriteBE16(out, count);
    return written;
}

void* UPathData::AppendName(const void* path, Uint32 size, CPstr name, Uint32& outNewSize)
{
    outNewSize = 0;
    if (!name || name[0] == 0)
        return nullptr;
    const Uint32 n = name[0];
    if (!path || size < 2) {
        auto* p = static_cast<Uint8*>(UMemory::New(n + 5));
        WriteBE16(p, 1);
        WriteBE16(p + 2, 0);
        std::memcpy(p + 4, name, n + 1);
        outNewSize = n + 5;
        return p;
    }
    const Uint32 newSize = size + n + 3;
    auto* p = static_cast<Uint8*>(UMemory::New(newSize));
    std::memcpy(p, path, size);
    WriteBE16(p, Uint16(ReadBE16(p) + 1));
    WriteBE16(p + size, 0);
    std::memcpy(p + size + 2, name, n + 1);
    outNewSize = newSize;
    return p;
}

void* UPathData::GetParent(const void* path, Uint32 size, Uint32& outNewSize)
{
    outNewSize = 0;
    if (!path || size < 2)
        return nullptr;
    const auto* in = static_cast<const Uint8*>(path);
    const Uint32 count = ReadBE16(in);
    const Uint32 keep = count ? count - 1 : 0;
    const SWalk w = Walk(in, size, keep);
    if (w.levels < keep || w.end <= 2)
        return nullptr;
    auto* p = static_cast<Uint8*>(UMemory::New(w.end));
    std::memcpy(p, in, w.end);
    WriteBE16(p, Uint16(count - 1));
    outNewSize = w.end;
    return p;
}

Uint32 UPathData::GetLastName(const void* path, Uint32 size, void* buffer, Uint32 capacity,
                              Uint16* outReserved, const Uint8** outNamePosition)
{
    if (outNamePosition)
        *outNamePosition = nullptr;
    if (!path || size < 6)
        return 0;
    const auto* in = static_cast<const Uint8*>(path);
    const Uint32 count = ReadBE16(in);
    if (count == 0)
        return 0;
    const SWalk w = Walk(in, size, count);
    if (w.levels < count)
        return 0;
    const Uint8* level = in + w.lastLevel;
    if (outReserved)
        *outReserved = ReadBE16(level);
    if (outNamePosition)
        *outNamePosition = level + 2;
    const Uint32 copied = buffer ? std::min<Uint32>(capacity, level[2]) : 0;
    if (copied)
        std::memcpy(buffer, level + 3, copied);
    return copied;
}

Uint32 UPathData::GetLevelOffset(const void* path, Uint32 size, Uint32 n)
{
    if (!path || size < 2)
        return 0;
    const auto* in = static_cast<const Uint8*>(path);
    return Walk(in, size, std::min<Uint32>(n, ReadBE16(in))).end;
}

Uint32 UPathData::MakeValidNames(void* path, Uint32 size)
{
    if (size > kMaxValidNamesSize)
        Fail(kErrorClassGeneral, kErrorOutOfRange);
    if (!path || size < 2)
        return size;
    auto* p = static_cast<Uint8*>(path);
    // Names keep their length, so the levels are rewritten where they lie;
    // a malformed tail is no reason to leave the names before it unchecked.
    Uint32 offset = 2;
    for (Uint32 level = 0, count = ReadBE16(p); level < count; level++) {
        if (size < 3 || offset > size - 3)
            break;
        const Uint32 n = p[offset + 2];
        if (n > size - offset - 3)
            break;
        UFileSys::MakeValidName(p + offset + 3, n);
        offset += 3 + n;
    }
    return size;
}

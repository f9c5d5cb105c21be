// The text engine's line layout under edits the input picks: byte 0 the wrap
// width (signed, so 0 and less are tried), byte 1 the font (every byte 6
// pixels; CR 0 pixels; W 20 and space 3 pixels), then edits of five bytes
// {kind, offset high, offset low, removed, inserted} each followed by the
// inserted bytes. After every edit the lines it can have moved are laid out
// again from a line start safely before it, until they meet an old line
// start past it; every kFullEvery edits, and after the last, the whole
// table must equal a full lay-out of the text.
#include "FuzzReached.h"

#include "framework/ui/UGraphics.h"
#include "framework/views/UEditText.h"
#include "platform/graphics/font.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using platform::graphics::FixedFont;

class Provider : public platform::graphics::FontProvider {
public:
    explicit Provider(int variant) : mVariant(variant) {}
    std::shared_ptr<platform::graphics::Font> Open(const platform::graphics::FontSpec& spec) override
    {
        auto f = std::make_shared<FixedFont>(spec, FixedFont::Metrics{});
        if (mVariant == 1)
            f->SetAdvance(U'\r', 0);
        if (mVariant == 2) {
            f->SetAdvance(U'W', 20);
            f->SetAdvance(U' ', 3);
        }
        return f;
    }

private:
    int mVariant;
};

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

constexpr int kFullEvery = 64;
// Old line starts kept from the first line laid out again; when the lines
// laid out again pass them all, the whole table is compared instead.
constexpr Uint32 kWindow = 64;
// Pixels past the width within which an earlier line still counts as one
// the edit may move: the layout's own bound, and a margin beyond it.
constexpr Int32 kSlack = 20;

std::vector<Uint32> Entries(SHandle table, Uint32 count)
{
    Check(UMemory::GetHandleSize(table) / 4 >= count + 1);
    std::vector<Uint32> v(count + 1);
    UMemory::ReadFromHandle(table, 0, v.data(), (count + 1) * 4);
    return v;
}

// The layout's breaking rule: the length of the next line of the n > 0 bytes at t.
Uint32 Break(SGraphicsContext* ctx, const Uint8* t, Uint32 n, Int32 width)
{
    if (width <= 0) {
        const void* cr = std::memchr(t, '\r', n);
        return cr ? Uint32(static_cast<const Uint8*>(cr) - t) + 1 : n;
    }
    return UGraphics::GetLineBreak(ctx, t, n, Uint32(width));
}

void CheckWhole(SGraphicsContext* ctx, SHandle text, SHandle table, Uint32 count, Int32 width)
{
    const Uint32 length = UMemory::GetHandleSize(text);
    SHandle check = UMemory::NewHandle(length);
    SHandle checkTable = UMemory::NewHandle(0);
    UMemory::ReadFromHandle(text, 0, UMemory::Lock(check), length);
    UMemory::Unlock(check);
    Uint32 checkCount = 0;
    UEditText::LowLayout(ctx, check, checkTable, width, &checkCount);
    Check(count == checkCount);
    Check(Entries(table, count) == Entries(checkTable, checkCount));
    UMemory::DisposeHandle(check);
    UMemory::DisposeHandle(checkTable);
}

// What the check keeps of the table before an edit at offset.
struct SBefore {
    Uint32 first = 0;           // the line laid out again first
    std::vector<Uint32> starts; // old line starts from that line's on
    bool toEnd = false;         // starts reach the last entry
    Uint32 count = 0, length = 0;
};

SBefore Remember(SGraphicsContext* ctx, SHandle text, SHandle table, Uint32 count, Uint32 offset, Int32 width)
{
    SBefore b;
    b.count = count;
    b.length = UMemory::GetHandleSize(text);
    Check(UMemory::GetHandleSize(table) / 4 >= count + 1);
    const Uint32 p = offset < b.length ? offset : b.length;
    StHandleLocker entries(table);
    const Uint32* old = reinterpret_cast<const Uint32*>(entries.Data());
    // The last line starting at or before the edit, and the one before it;
    // then every earlier line not ended by CR whose bytes up to the edit
    // come near the width; then one more.
    const Uint32 line = Uint32(std::upper_bound(old, old + count + 1, p) - old) - 1;
    Uint32 j = line > 0 ? line - 1 : 0;
    if (b.length > 0) {
        StHandleLocker bytes(text);
        const Uint8* t = bytes.Data();
        while (j > 0 && width > 0 && t[old[j] - 1] != '\r' &&
               UGraphics::GetTextWidth(ctx, t + old[j - 1], p - old[j - 1]) <= width + kSlack)
            --j;
    }
    if (j > 0)
        --j;
    b.first = j;
    const Uint32 last = count - j > kWindow ? j + kWindow : count;
    b.starts.assign(old + j, old + last + 1);
    b.toEnd = last == count;
    return b;
}

// The lines an edit of removed bytes at p, by inserted ones, can have moved.
void CheckEdited(SGraphicsContext* ctx, SHandle text, SHandle table, Uint32 count, Int32 width, const SBefore& b,
                 Uint32 p, Uint32 removed, Uint32 inserted)
{
    const Uint32 length = UMemory::GetHandleSize(text);
    Check(UMemory::GetHandleSize(table) / 4 >= count + 1);
    if (length == 0) {
        Check(count == 1 && UMemory::ReadLongAt(table, 0) == 0 && UMemory::ReadLongAt(table, 4) == 0);
        return;
    }
    const Uint32 delta = inserted - removed; // modulo 2^32
    StHandleLocker bytes(text);
    StHandleLocker entries(table);
    const Uint8* t = bytes.Data();
    const Uint32* entry = reinterpret_cast<const Uint32*>(entries.Data());
    auto at = [&](Uint32 i) { return entry[i]; };
    Uint32 pos = b.starts[0];
    Uint32 line = b.first;
    Check(line <= count && at(line) == pos);
    std::size_t m = 1;
    while (pos < length) {
        const Uint32 end = pos + Break(ctx, t + pos, length - pos, width);
        ++line;
        Check(line <= count && at(line) == end);
        if (end >= p + inserted && end < length) {
            // From here on the text is the old one moved by delta: where an
            // old line started, the old lines follow.
            const Uint32 old = end - delta;
            while (m < b.starts.size() && b.starts[m] < old)
                ++m;
            if (m < b.starts.size() && b.starts[m] == old) {
                Check(count == line + (b.count - (b.first + Uint32(m))));
                for (std::size_t q = 1; q <= 4 && m + q < b.starts.size(); q++)
                    Check(at(line + Uint32(q)) == b.starts[m + q] + delta);
                return;
            }
            if (m == b.starts.size() && !b.toEnd) {
                CheckWhole(ctx, text, table, count, width);
                return;
            }
        }
        pos = end;
    }
    if (t[length - 1] == '\r') {
        ++line;
        Check(line <= count && at(line) == length);
    }
    Check(count == line);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 7)
        return 0;
    const Int32 width = Int32(std::int8_t(data[0])) * 2;
    platform::graphics::SetFontProvider(std::make_shared<Provider>(data[1] % 3));
    SGraphicsContext* ctx = UGraphics::GetScreenContext();
    UGraphics::SetFontDesc(ctx, nullptr);

    SHandle text = UMemory::NewHandle(0);
    SHandle table = UMemory::NewHandle(0);
    Uint32 count = 0;
    UEditText::LowLayout(ctx, text, table, width, &count);
    std::size_t p = 2;
    int edits = 0;
    while (p + 5 <= size) {
        const std::uint8_t kind = data[p] % 3;
        const Uint32 offset = Uint32(data[p + 1]) << 8 | data[p + 2];
        const Uint32 removed = data[p + 3];
        Uint32 inserted = data[p + 4];
        p += 5;
        if (inserted > size - p)
            inserted = Uint32(size - p);
        const std::uint8_t* bytes = data + p;
        p += inserted;
        const SBefore before = Remember(ctx, text, table, count, offset, width);
        const Uint32 at = offset < before.length ? offset : before.length;
        // The bytes the edit took out and put in, as the engine cuts them.
        Uint32 out = 0, in = 0;
        if (kind == 0) {
            UEditText::LowInsert(ctx, text, table, width, &count, offset, bytes, inserted);
            in = inserted;
        } else if (kind == 1) {
            UEditText::LowDelete(ctx, text, table, width, &count, offset, removed);
            out = before.length - UMemory::GetHandleSize(text);
        } else {
            UEditText::LowReplace(ctx, text, table, width, &count, offset, removed, bytes, inserted);
            out = removed < before.length - at ? removed : before.length - at;
            in = out + UMemory::GetHandleSize(text) - before.length;
        }
        Check(UMemory::GetHandleSize(text) == before.length - out + in);
        if (++edits % kFullEvery == 0)
            CheckWhole(ctx, text, table, count, width);
        else
            CheckEdited(ctx, text, table, count, width, before, at, out, in);
        if (count > 1)
            FuzzReached(); // an edit of text that wraps or breaks
    }
    CheckWhole(ctx, text, table, count, width);
    UMemory::DisposeHandle(text);
    UMemory::DisposeHandle(table);
    platform::graphics::SetFontProvider(nullptr);
    return 0;
}

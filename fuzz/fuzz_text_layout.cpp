// The text engine's line layout under edits the input picks: byte 0 the wrap
// width (below 128 the width plus 8, so 0 and less are tried but most widths
// hold a few bytes; from 128 on 16 pixels a step), byte 1 the font (every
// byte 6 pixels; or W 20 and space 3 pixels, CR 6 or 0; or space 1 pixel
// and each other byte below 128 of 2 to 12 by its value), byte 2 the length of
// the text laid out whole first, which follows; then edits of four bytes
// {kind, at, removed, inserted} each followed by the inserted bytes. An
// edit's offset is `at` taken into the text as it stands (modulo its length
// + 1 while it is shorter than 256 bytes, scaled to it past that), so every
// edit lands inside the text or at its end, and a short input holds a text
// and edits at chosen places in it. After every edit the lines it can have
// moved are laid out again from a line start safely before it, until they
// meet an old line start past it; every kFullEvery edits, and after the
// last, the whole table must equal a full lay-out of the text. Lines are
// checked against a breaking rule of this file's own, on widths asked of the
// font byte by byte, not against the engine's measuring.
#include "FuzzReached.h"

#include "framework/ui/UGraphics.h"
#include "framework/views/UEditText.h"
#include "platform/graphics/font.h"

#include <algorithm>
#include <array>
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
        if (mVariant == 3) {
            // Widths that differ from byte to byte, a space narrower than
            // all: an edit can then move breaks further back than the line
            // before its own (a line of spaces, a word cut short by a wider
            // byte after it), and sums fill a line exactly.
            for (char32_t c = 1; c < 128; c++)
                f->SetAdvance(c, c == U' ' ? 1 : 2 + std::int32_t(c % 11));
            return f;
        }
        if (mVariant == 1)
            f->SetAdvance(U'\r', 0);
        if (mVariant != 0) {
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

// Each byte's width, asked of the font once per input.
using Widths = std::array<Int64, 256>;

Widths WidthsOf(SGraphicsContext* ctx)
{
    Widths w{};
    for (Uint32 b = 0; b < 256; b++)
        w[b] = std::max(0, UGraphics::GetCharWidth(ctx, Uint16(b)));
    return w;
}

Int64 Sum(const Widths& w, const Uint8* t, Uint32 n)
{
    Int64 s = 0;
    for (Uint32 i = 0; i < n; i++)
        s += w[t[i]];
    return s;
}

// The length of the next line of the n > 0 bytes at t: the most leading
// bytes that fit, up to and with a CR among them; all of them when they are
// the rest; else up to and with the last space among them, or all of them
// when there is none; at least one byte. Without room for any byte a line
// ends only after a CR.
Uint32 Break(const Widths& w, const Uint8* t, Uint32 n, Int32 width)
{
    if (width <= 0) {
        const void* cr = std::memchr(t, '\r', n);
        return cr ? Uint32(static_cast<const Uint8*>(cr) - t) + 1 : n;
    }
    Int64 sum = 0;
    Uint32 k = 0;
    while (k < n && sum + w[t[k]] <= width) {
        sum += w[t[k]];
        if (t[k++] == '\r')
            return k;
    }
    if (k == 0)
        return 1;
    if (k == n)
        return n;
    for (Uint32 i = k; i > 0; i--)
        if (t[i - 1] == ' ')
            return i;
    return k;
}

// Line starts of the whole text, the end last; a text ending in CR ends with
// an empty line.
std::vector<Uint32> Lines(const Widths& w, const Uint8* t, Uint32 length, Int32 width)
{
    std::vector<Uint32> v{0};
    for (Uint32 pos = 0; pos < length; v.push_back(pos))
        pos += Break(w, t + pos, length - pos, width);
    if (length == 0 || t[length - 1] == '\r')
        v.push_back(length);
    return v;
}

std::vector<Uint32> Entries(SHandle table, Uint32 count)
{
    Check(UMemory::GetHandleSize(table) / 4 >= count + 1);
    std::vector<Uint32> v(count + 1);
    UMemory::ReadFromHandle(table, 0, v.data(), (count + 1) * 4);
    return v;
}

// The table equals the rule's lines, as does a full lay-out of the text.
void CheckWhole(SGraphicsContext* ctx, const Widths& w, SHandle text, SHandle table, Uint32 count, Int32 width)
{
    const Uint32 length = UMemory::GetHandleSize(text);
    std::vector<Uint32> want;
    {
        StHandleLocker bytes(text);
        want = Lines(w, bytes.Data(), length, width);
    }
    Check(Entries(table, count) == want);
    SHandle check = UMemory::NewHandle(length);
    SHandle checkTable = UMemory::NewHandle(0);
    UMemory::ReadFromHandle(text, 0, UMemory::Lock(check), length);
    UMemory::Unlock(check);
    Uint32 checkCount = 0;
    UEditText::LowLayout(ctx, check, checkTable, width, &checkCount);
    Check(Entries(checkTable, checkCount) == want);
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

SBefore Remember(const Widths& w, SHandle text, SHandle table, Uint32 count, Uint32 offset, Int32 width)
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
        while (j > 0 && width > 0 && t[old[j] - 1] != '\r' && Sum(w, t + old[j - 1], p - old[j - 1]) <= width + kSlack)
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
void CheckEdited(SGraphicsContext* ctx, const Widths& w, SHandle text, SHandle table, Uint32 count, Int32 width,
                 const SBefore& b, Uint32 p, Uint32 removed, Uint32 inserted)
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
        const Uint32 end = pos + Break(w, t + pos, length - pos, width);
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
                CheckWhole(ctx, w, text, table, count, width);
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

// Where an edit's `at` byte lands in a text of the given length.
Uint32 OffsetIn(std::uint8_t at, Uint32 length)
{
    return length < 256 ? at % (length + 1) : Uint32(Uint64(at) * (Uint64(length) + 1) / 256);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const Int32 width = data[0] < 128 ? Int32(data[0]) - 8 : (Int32(data[0]) - 120) * 16;
    platform::graphics::SetFontProvider(std::make_shared<Provider>(data[1] % 4));
    SGraphicsContext* ctx = UGraphics::GetScreenContext();
    UGraphics::SetFontDesc(ctx, nullptr);
    const Widths w = WidthsOf(ctx);

    const Uint32 first = std::min<Uint32>(data[2], Uint32(size - 3));
    SHandle text = UMemory::NewHandleCopy(data + 3, Int32(first));
    SHandle table = UMemory::NewHandle(0);
    Uint32 count = 0;
    UEditText::LowLayout(ctx, text, table, width, &count);
    CheckWhole(ctx, w, text, table, count, width);
    std::size_t p = 3 + first;
    int edits = 0;
    while (p + 4 <= size) {
        const std::uint8_t kind = data[p] % 3;
        const Uint32 offset = OffsetIn(data[p + 1], UMemory::GetHandleSize(text));
        const Uint32 removed = data[p + 2];
        Uint32 inserted = data[p + 3];
        p += 4;
        if (inserted > size - p)
            inserted = Uint32(size - p);
        const std::uint8_t* bytes = data + p;
        p += inserted;
        const SBefore before = Remember(w, text, table, count, offset, width);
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
            out = std::min(removed, before.length - offset);
            in = out + UMemory::GetHandleSize(text) - before.length;
        }
        Check(UMemory::GetHandleSize(text) == before.length - out + in);
        if (++edits % kFullEvery == 0)
            CheckWhole(ctx, w, text, table, count, width);
        else
            CheckEdited(ctx, w, text, table, count, width, before, offset, out, in);
        if (count > 1)
            FuzzReached(); // an edit of text that wraps or breaks
    }
    CheckWhole(ctx, w, text, table, count, width);
    UMemory::DisposeHandle(text);
    UMemory::DisposeHandle(table);
    platform::graphics::SetFontProvider(nullptr);
    return 0;
}

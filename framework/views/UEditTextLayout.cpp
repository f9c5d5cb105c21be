// The line layout of the text engine: the full lay-out and the three
// incremental edits, each line broken by UGraphics::GetLineBreak.
#include "framework/views/UEditText.h"

#include "framework/base/UApplication.h"
#include "framework/base/UError.h"
#include "framework/ui/UGraphics.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Read and write access to a line-start table for the length of one call.
class Table {
public:
    explicit Table(SHandle h) : mHandle(h) { Relock(); }
    ~Table() { UMemory::Unlock(mHandle); }
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    Uint32 Capacity() const { return UMemory::GetHandleSize(mHandle) / 4; }
    Uint32& operator[](Uint32 i) { return mEntries[i]; }
    Uint32* Entries() { return mEntries; }
    // Resizing may move the data.
    void Resize(Uint32 entries)
    {
        UMemory::Unlock(mHandle);
        mEntries = nullptr;
        UMemory::SetHandleSize(mHandle, Int32(Uint64(entries) * 4));
        Relock();
    }
    // Room for entry i, growing by step entries when it is missing.
    void Reserve(Uint32 i, Uint32 step)
    {
        if (i >= Capacity())
            Resize(Capacity() + step);
    }

private:
    void Relock() { mEntries = reinterpret_cast<Uint32*>(UMemory::Lock(mHandle)); }
    SHandle mHandle;
    Uint32* mEntries = nullptr;
};

// The line starts one edit lays out, gathered before they go into the table.
// The few that typing or an appended chat line makes stay on the stack (a
// block of their own would cost such an edit more than its lay-out); more
// go to a block of the edit's own, freed with it.
class NewStarts {
public:
    NewStarts() = default;
    NewStarts(const NewStarts&) = delete;
    NewStarts& operator=(const NewStarts&) = delete;

    Uint32 Size() const { return mSize; }
    const Uint32* Data() const { return mData; }
    void Push(Uint32 e)
    {
        if (mSize == mCapacity)
            Grow(mCapacity * 2);
        mData[mSize++] = e;
    }
    // Room for n more, counted as used.
    Uint32* Append(Uint32 n)
    {
        if (size_t(mSize) + n > mCapacity)
            Grow(std::max(size_t(mSize) + n, mCapacity * 2));
        Uint32* at = mData + mSize;
        mSize += n;
        return at;
    }

private:
    void Grow(size_t n)
    {
        std::unique_ptr<Uint32[]> block(new Uint32[n]); // not cleared: every entry is written before it is read
        std::memcpy(block.get(), mData, size_t(mSize) * 4);
        mHeap = std::move(block);
        mData = mHeap.get();
        mCapacity = n;
    }
    static constexpr size_t kOnStack = 64;
    Uint32 mStack[kOnStack];
    std::unique_ptr<Uint32[]> mHeap;
    Uint32* mData = mStack;
    size_t mCapacity = kOnStack;
    Uint32 mSize = 0;
};

// The length of the next line of the n > 0 bytes at t, by the one breaking
// rule. Without room for any byte a line ends only after a CR, so a view
// narrower than its margins still shows its text.
Uint32 NextBreak(SGraphicsContext* ctx, const Uint8* t, Uint32 n, Int32 width, UGraphics::SLineFit& fit)
{
    if (width <= 0) {
        fit.lineWidth = -1;
        const void* cr = std::memchr(t, '\r', n);
        return cr ? Uint32(static_cast<const Uint8*>(cr) - t) + 1 : n;
    }
    return UGraphics::GetLineBreak(ctx, t, n, Uint32(width), fit);
}

// How many CRs the n > 0 bytes at t begin with.
Uint32 CRsAt(const Uint8* t, Uint32 n)
{
    Uint32 k = 0;
    for (; n - k >= 8; k += 8) {
        Uint64 x;
        std::memcpy(&x, t + k, 8);
        if (x != 0x0D0D0D0D0D0D0D0DULL)
            break;
    }
    while (k < n && t[k] == '\r')
        k++;
    return k;
}

void SetEmpty(Table& table, Uint32* lineCount)
{
    table.Resize(4);
    for (Uint32 i = 0; i < 4; i++)
        table[i] = 0;
    *lineCount = 1;
}

template <class T>
void Set(T* p, T v)
{
    if (p)
        *p = v;
}

// The first line whose break an edit at offset on line L can move: line
// L - 1 and every earlier line not ended by CR whose bytes up to the edit fit
// the width. A line's break depends on all bytes that fit from its start,
// and with bytes of unequal widths these can reach past the next line. At
// the end of the text no earlier line qualifies: one whose bytes to the end
// all fit would have taken them all.
Uint32 FirstAffectedLine(SGraphicsContext* ctx, const Uint8* t, const Uint32* entries, Uint32 lineCount, Uint32 line,
                         Uint32 offset, Int32 width)
{
    if (line == 0)
        return 0;
    Uint32 s = line - 1;
    if (offset >= entries[lineCount])
        return s;
    while (s > 0 && width > 0 && t[entries[s] - 1] != '\r' &&
           UGraphics::GetTextWidth(ctx, t + entries[s - 1], offset - entries[s - 1]) <= width)
        --s;
    return s;
}

enum class Kind { Insert, Delete, Replace };

const char* Name(Kind k)
{
    switch (k) {
    case Kind::Insert: return "LowInsert";
    case Kind::Delete: return "LowDelete";
    default: return "LowReplace";
    }
}

// The common body of the three edits once their arguments are checked and
// cut: replaces removed bytes at offset by inserted bytes of data.
void Edit(Kind kind, SGraphicsContext* ctx, SHandle text, SHandle tableH, Int32 width, Uint32* lineCount,
          Uint32 offset, Uint32 removed, const void* data, Uint32 inserted, Uint32* firstChanged,
          Uint32* lastChanged, Int32* openWidth)
{
    Table table(tableH);
    const Uint32 oldCount = *lineCount;
    // entry oldCount is read too, so the table must hold oldCount + 1
    if (Uint64(oldCount) + 1 > table.Capacity()) {
        char msg[64];
        const int n = std::snprintf(msg, sizeof msg, "%s - line count exceeds allocated count", Name(kind));
        UApplication::DebugLogText(msg, Uint32(n));
        Fail(kErrorClassGeneral, kErrorNilArgument);
    }
    const Uint32 line = UEditText::FindLine(table.Entries(), oldCount, offset);

    // A failure leaves the text and the table as they were: the table
    // changes only once every block it needs is there, and the text is put
    // back. Only a delete at the text's start (the oldest lines of a chat
    // making room) is laid out on the old bytes and made after, with nothing
    // left to fail: its lay-out, from the text's start too, reads only bytes
    // past the deleted ones. Other edits keep the bytes they remove.
    Uint32 start = 0;
    {
        StHandleLocker bytes(text);
        start = FirstAffectedLine(ctx, bytes.Data(), table.Entries(), oldCount, line, offset, width);
    }
    // Bytes appended to an open last line of known width continue its
    // measuring where it stopped.
    const bool resume = kind == Kind::Insert && openWidth && *openWidth >= 0 && width > 0 &&
                        offset == table[oldCount] && start == oldCount - 1;
    Int64 open = -1; // the new last line's width, when it is laid out here
    const bool layOutFirst = kind == Kind::Delete && offset == 0;
    std::vector<Uint8> saved;
    if (removed && !layOutFirst) {
        StHandleLocker bytes(text);
        saved.assign(bytes.Data() + offset, bytes.Data() + offset + removed);
    }
    if (kind == Kind::Insert)
        UMemory::InsertInHandle(text, offset, data, inserted);
    else if (kind == Kind::Replace)
        UMemory::ReplaceInHandle(text, offset, removed, data, inserted);
    else if (!layOutFirst)
        UMemory::RemoveFromHandle(text, offset, removed);

    // Old line starts at or after the replaced range still start lines of the
    // new text, moved by the change of length; those inside it never stop the
    // re-lay-out (they are the indexes below firstValid).
    const Uint32 rangeEnd = offset + removed;
    const Uint32 delta = inserted - removed; // modulo 2^32
    Uint32 firstValid = line + 1;
    while (firstValid <= oldCount && table[firstValid] < rangeEnd)
        ++firstValid;

    const Uint32 newLength = UMemory::GetHandleSize(text) - (layOutFirst ? removed : 0);
    const Uint32 step = kind == Kind::Delete ? 8 : inserted < 256 ? 32 : inserted < 2048 ? 128 : 256;
    Uint32 first = line;
    bool met = false;
    Uint32 last = 0;
    // The new line starts from start + 1 on, until one of them is an old
    // line start at or after the edit: from there on the old lines hold, at
    // indexes moved by the lines the edit added or removed. So an edit that
    // adds lines (a post at the top of a long text) re-lays out only its own.
    NewStarts fresh;
    Uint32 i = 0, match = 0;
    try {
        StHandleLocker bytes(text);
        // t + p is byte p of the new text for every p from table[start] on
        const Uint8* t = bytes.Data() + (layOutFirst ? removed : 0);
        const bool endsInCR =
            newLength > 0 && (layOutFirst && newLength - 1 < offset ? bytes.Data() : t)[newLength - 1] == '\r';
        Uint32 pos = table[start];
        i = start + 1;
        bool same = true; // the lines before i - 1 ended where they did
        // the old starts not yet passed, as they stand in the new text: new
        // line ends only grow, so each old start is passed once however many
        // lines the edit makes
        const Uint32* oldNext = table.Entries() + (firstValid < oldCount ? firstValid : oldCount);
        const Uint32* oldEnd = table.Entries() + oldCount;
        // the next of them, moved, kept in a local: the pushes below may
        // write anywhere, so a read through oldNext would repeat per line
        bool haveOld = oldNext != oldEnd;
        Uint32 nextOld = haveOld ? Uint32(*oldNext + delta) : 0;
        while (pos < newLength) {
            if (i > line && t[pos] == '\r') {
                // a run of CRs, a line each, short of the next old start
                const Uint32 limit = !haveOld ? newLength : nextOld == 0 ? pos : std::min(newLength, nextOld - 1);
                const Uint32 p = pos < limit ? pos + CRsAt(t + pos, limit - pos) : pos;
                if (p > pos) {
                    Uint32* f = fresh.Append(p - pos);
                    for (Uint32 k = 0; k < p - pos; k++)
                        f[k] = pos + 1 + k;
                    i += p - pos;
                    pos = p;
                    continue;
                }
            }
            UGraphics::SLineFit fit;
            if (resume && i == start + 1) {
                fit.known = offset - pos;
                fit.knownWidth = *openWidth;
            }
            const Uint32 e = pos + NextBreak(ctx, t + pos, newLength - pos, width, fit);
            if (fit.lineWidth >= 0)
                open = fit.lineWidth;
            if (i <= line) {
                // a line before the edited one: unchanged while it ends as before
                if (same && e != table[i]) {
                    same = false;
                    first = i - 1;
                }
            } else {
                while (haveOld && nextOld < e) {
                    haveOld = ++oldNext != oldEnd;
                    if (haveOld)
                        nextOld = Uint32(*oldNext + delta);
                }
                if (haveOld && nextOld == e) {
                    met = true;
                    match = Uint32(oldNext - table.Entries());
                    last = i - 1;
                    break;
                }
            }
            fresh.Push(e);
            pos = e;
            ++i;
        }
        if (!met && endsInCR) {
            fresh.Push(newLength);
            open = 0;
        }
        const Uint32 count = met ? i + (oldCount - match) : start + fresh.Size();
        const Uint32 needed = (met ? i + oldCount - match + 1 : count + 1) + 1;
        if (needed > table.Capacity())
            table.Resize(needed + step);
    } catch (...) {
        if (layOutFirst)
            throw;
        try {
            if (kind == Kind::Insert)
                UMemory::RemoveFromHandle(text, offset, inserted);
            else if (kind == Kind::Delete)
                UMemory::InsertInHandle(text, offset, saved.data(), removed);
            else
                UMemory::ReplaceInHandle(text, offset, inserted, saved.data(), removed);
        } catch (...) {
            // the bytes could not go back: the table is laid out again
            *lineCount = 0;
        }
        throw;
    }
    if (layOutFirst)
        UMemory::RemoveFromHandle(text, offset, removed); // shrinks: cannot fail
    // Lay the new entries in: start + 1 .. i - 1, then the old ones from match
    // on, moved by the change of length.
    const Uint32 kept = met ? oldCount - match + 1 : 0; // old entries match .. oldCount
    const Uint32 newCount = met ? i + (oldCount - match) : start + fresh.Size();
    for (Uint32 j = match; j < match + kept; j++)
        table[j] += delta;
    if (met)
        std::memmove(table.Entries() + i, table.Entries() + match, Uint64(kept) * 4);
    // A plain loop: for the table-sized blocks a run of CRs makes, the
    // library's block copy measured several times slower here.
    Uint32* to = table.Entries() + start + 1;
    const Uint32* from = fresh.Data();
    const Uint32 n = fresh.Size(); // a local: the stores may alias the count
    for (Uint32 k = 0; k < n; k++)
        to[k] = from[k];
    *lineCount = newCount;
    // Lines that moved to other indexes changed too (they show lower or higher).
    if (!met || i != match)
        last = newCount - 1;
    // Lines met again kept their bytes, the last one too; lines laid out to
    // the end give the new last line's width.
    if (openWidth && !met)
        *openWidth = width > 0 && open >= 0 && open <= width ? Int32(open) : -1;
    // A removed final CR leaves its empty last line behind.
    if (kind != Kind::Insert && *lineCount > 1 && table[*lineCount - 1] == table[*lineCount]) {
        StHandleLocker bytes(text);
        if (newLength == 0 || bytes.Data()[newLength - 1] != '\r') {
            --*lineCount;
            if (last > *lineCount - 1)
                last = *lineCount - 1;
            if (openWidth)
                *openWidth = -1;
        }
    }
    Set(firstChanged, first);
    Set(lastChanged, last);
    if (kind != Kind::Insert && table.Capacity() > *lineCount + 1 + 256)
        table.Resize(*lineCount + 33);
}

void Check(SHandle text, SHandle table, Uint32* lineCount)
{
    if (!text || !table || !lineCount || *lineCount == 0)
        Fail(kErrorClassGeneral, kErrorNilArgument);
}

} // namespace

namespace UEditText {

Uint32 FindLine(const Uint32* entries, Uint32 lineCount, Uint32 offset)
{
    if (offset >= entries[lineCount])
        return lineCount;
    Uint32 low = 0, high = lineCount;
    while (low < high) {
        const Uint32 m = low + (high - low) / 2;
        if (offset < entries[m])
            high = m;
        else if (offset >= entries[m + 1])
            low = m + 1;
        else
            return m;
    }
    return low;
}

void LowLayout(SGraphicsContext* ctx, SHandle text, SHandle tableH, Int32 width, Uint32* lineCount, Int32* openWidth)
{
    if (!text || !tableH || !lineCount)
        Fail(kErrorClassGeneral, kErrorNilArgument);
    Table table(tableH);
    const Uint32 length = UMemory::GetHandleSize(text);
    if (length == 0) {
        SetEmpty(table, lineCount);
        Set(openWidth, width > 0 ? 0 : -1);
        return;
    }
    table.Resize(length / 50 > 64 ? length / 50 : 64);
    StHandleLocker bytes(text);
    const Uint8* t = bytes.Data();
    table[0] = 0;
    Uint32 i = 1;
    Int64 open = -1;
    for (Uint32 pos = 0; pos < length;) {
        if (t[pos] == '\r') {
            // a run of CRs, a line each
            const Uint32 run = CRsAt(t + pos, length - pos);
            if (i + run > table.Capacity())
                table.Resize(std::max(i + run, table.Capacity() + 256));
            Uint32* to = table.Entries() + i;
            for (Uint32 k = 0; k < run; k++)
                to[k] = pos + 1 + k;
            i += run;
            pos += run;
            continue;
        }
        UGraphics::SLineFit fit;
        pos += NextBreak(ctx, t + pos, length - pos, width, fit);
        if (fit.lineWidth >= 0)
            open = fit.lineWidth;
        table.Reserve(i, 256);
        table[i++] = pos;
    }
    if (t[length - 1] == '\r') {
        table.Reserve(i, 4);
        table[i] = length;
        ++i;
        open = 0;
    }
    // i entries used
    table.Resize(i + 16);
    *lineCount = i - 1;
    if (openWidth)
        *openWidth = width > 0 && open >= 0 ? Int32(open) : -1;
}

bool LowInsert(SGraphicsContext* ctx, SHandle text, SHandle table, Int32 width, Uint32* lineCount, Uint32 offset,
               const void* data, Uint32 length, Uint32* firstChanged, Uint32* lastChanged, Int32* openWidth)
{
    Check(text, table, lineCount);
    if (length == 0)
        return false;
    const Uint32 size = UMemory::GetHandleSize(text);
    if (offset > size)
        offset = size;
    Edit(Kind::Insert, ctx, text, table, width, lineCount, offset, 0, data, length, firstChanged, lastChanged,
         openWidth);
    return true;
}

bool LowDelete(SGraphicsContext* ctx, SHandle text, SHandle tableH, Int32 width, Uint32* lineCount, Uint32 offset,
               Uint32 length, Uint32* firstChanged, Uint32* lastChanged, Int32* openWidth)
{
    if (!text || !tableH || !lineCount)
        Fail(kErrorClassGeneral, kErrorNilArgument);
    const Uint32 size = UMemory::GetHandleSize(text);
    if (length == 0 || *lineCount == 0 || size == 0 || offset >= size)
        return false;
    if (length > size - offset)
        length = size - offset;
    if (offset == 0 && length == size) {
        UMemory::SetHandleSize(text, 0);
        Table table(tableH);
        SetEmpty(table, lineCount);
        Set(firstChanged, 0u);
        Set(lastChanged, 0u);
        Set(openWidth, width > 0 ? 0 : -1);
        return true;
    }
    Edit(Kind::Delete, ctx, text, tableH, width, lineCount, offset, length, nullptr, 0, firstChanged, lastChanged,
         openWidth);
    return true;
}

bool LowReplace(SGraphicsContext* ctx, SHandle text, SHandle table, Int32 width, Uint32* lineCount, Uint32 offset,
                Uint32 oldLength, const void* data, Uint32 newLength, Uint32* firstChanged, Uint32* lastChanged,
                Int32* openWidth)
{
    Check(text, table, lineCount);
    const Uint32 size = UMemory::GetHandleSize(text);
    if (offset > size)
        offset = size;
    if (oldLength > size - offset)
        oldLength = size - offset;
    if (oldLength == 0)
        return LowInsert(ctx, text, table, width, lineCount, offset, data, newLength, firstChanged, lastChanged,
                         openWidth);
    if (newLength == 0)
        return LowDelete(ctx, text, table, width, lineCount, offset, oldLength, firstChanged, lastChanged,
                         openWidth);
    Edit(Kind::Replace, ctx, text, table, width, lineCount, offset, oldLength, data, newLength, firstChanged,
         lastChanged, openWidth);
    return true;
}

} // namespace UEditText

// The text engine's record: creation, disposal, lazy lay-out and the lines
// of offsets.
#include "framework/views/UEditText.h"

#include "framework/base/UError.h"
#include "framework/ui/UGraphics.h"

namespace UEditText {

SEditText* New(const SRect& r, Uint16 margin)
{
    auto* e = static_cast<SEditText*>(UMemory::NewClear(sizeof(SEditText)));
    try {
        e->margin = margin;
        e->textRect = {r.left + margin, r.top + margin, r.right - margin, r.bottom - margin};
        e->active = true;
        e->highlightRgn = URegion::New();
        e->regionValid = true;
        e->lineStarts = UMemory::NewHandle(0);
        e->textH = UMemory::NewHandle(0);
        e->selectable = true;
        e->editable = true;
        UpdateLineHeight(e);
    } catch (...) {
        Dispose(e);
        throw;
    }
    return e;
}

void Dispose(SEditText* e)
{
    if (!e)
        return;
    UFont::Dispose(e->font); // leaves a locked font alone
    URegion::Dispose(e->highlightRgn);
    UMemory::DisposeHandle(e->lineStarts);
    UMemory::DisposeHandle(e->textH);
    UMemory::Dispose(e);
}

void UpdateLineHeight(SEditText* e)
{
    SGraphicsContext* ctx = UGraphics::GetScreenContext();
    UGraphics::SetFontDesc(ctx, e->font);
    e->lineHeight = Uint16(UGraphics::GetLineHeight(ctx));
}

void EnsureLayout(SEditText* e)
{
    if (e->linesValid)
        return;
    SGraphicsContext* ctx = UGraphics::GetScreenContext();
    UGraphics::SetFontDesc(ctx, e->font);
    e->textLength = e->textH ? UMemory::GetHandleSize(e->textH) : 0;
    try {
        LowLayout(ctx, e->textH, e->lineStarts, e->textRect.right - e->textRect.left, &e->lineCount);
    } catch (...) {
        e->lineCount = 0;
        e->linesValid = false;
        throw;
    }
    e->linesValid = true;
}

Uint32 OffsetToLine(SEditText* e, Uint32 offset)
{
    EnsureLayout(e);
    if (offset >= e->textLength)
        return e->lineCount;
    StHandleLocker table(e->lineStarts);
    return FindLine(reinterpret_cast<const Uint32*>(table.Data()), e->lineCount, offset);
}

void GetLineRange(SEditText* e, Uint32 offset, Uint32& outStart, Uint32& outEnd)
{
    EnsureLayout(e);
    StHandleLocker table(e->lineStarts);
    const auto* entries = reinterpret_cast<const Uint32*>(table.Data());
    Uint32 line = offset >= e->textLength ? e->lineCount - 1 : FindLine(entries, e->lineCount, offset);
    outStart = entries[line];
    outEnd = entries[line + 1];
}

} // namespace UEditText

// The text engine's drawing, caret blink and copy.
#include "framework/views/UEditText.h"

#include "framework/base/UError.h"
#include "framework/ui/UClipboard.h"
#include "framework/ui/UGraphics.h"

namespace {

Uint32 Min(Uint32 a, Uint32 b)
{
    return a < b ? a : b;
}

// The bytes from offset to the end of its line, less a final CR, drawn from
// the offset's point so they land on the glyphs the whole line put there.
void DrawRun(SEditText* e, SGraphicsContext* ctx, const Uint8* t, const Uint32* entries, Uint32 offset, Uint32 line)
{
    Uint32 end = entries[line + 1];
    if (end > offset && t[end - 1] == '\r')
        --end;
    if (end <= offset)
        return;
    SPoint p;
    UEditText::OffsetToPoint(e, offset, p);
    const SRect r{p.x, p.y, e->textRect.right, e->textRect.bottom};
    UGraphics::DrawTextLine(ctx, r, t + offset, end - offset, 0, kJustLeft);
}

// A one-pixel vertical line in black; the background is repainted before
// every redraw, so it needs no inverting.
void DrawCaretLine(SGraphicsContext* ctx, const SRect& r)
{
    UGraphics::SetColor(ctx, kColorBlack);
    UGraphics::SetPenSize(ctx, 1);
    UGraphics::DrawLine(ctx, {r.left, r.top, r.left, r.bottom}, 1);
}

void DrawLines(SEditText* e, SGraphicsContext* ctx, const SRect& update)
{
    const Int32 h = e->lineHeight;
    const Uint32 n = e->lineCount;
    if (h <= 0 || n == 0)
        return;
    const SRect& tr = e->textRect;
    const Uint32 first = update.top > tr.top ? Uint32(update.top - tr.top) / Uint32(h) : 0;
    if (first >= n)
        return;
    const Int32 bottom = update.bottom < tr.bottom ? update.bottom : tr.bottom;
    if (bottom <= tr.top)
        return;
    const Uint32 end = Min(Uint32(bottom - tr.top) / Uint32(h) + 1, n);
    if (end <= first)
        return;

    StHandleLocker text(e->textH);
    StHandleLocker table(e->lineStarts);
    const Uint8* t = text.Data();
    const auto* entries = reinterpret_cast<const Uint32*>(table.Data());
    const bool selected = e->selStart < e->selEnd;

    UGraphics::SetPenSize(ctx, 1);
    if (selected) {
        SRect bounds;
        URegion::GetBounds(e->highlightRgn, bounds);
        if (URect::Intersects(bounds, update)) {
            SColor selection, selectionText;
            UGraphics::GetHiliteColors(&selection, &selectionText);
            UGraphics::SetColor(ctx, selection);
            UGraphics::DrawRegion(ctx, e->highlightRgn, e->active ? 3 : 1);
        }
    }

    UGraphics::SetFontDesc(ctx, e->font);
    const Uint32 align = Uint32(UFont::GetAttribute(e->font));
    if (!e->active || !selected) {
        UGraphics::DrawTextLines(ctx, tr, t, 0, entries, first, end, h, align);
        return;
    }
    // The selected text in the selection text colour over the filled region;
    // the runs before and after it keep the normal colour.
    const Uint32 sLine = UEditText::FindLine(entries, n, e->selStart);
    const Uint32 tLine = e->selEnd >= e->textLength ? n - 1 : UEditText::FindLine(entries, n, e->selEnd);
    UGraphics::DrawTextLines(ctx, tr, t, 0, entries, first, Min(sLine + 1, end), h, align);
    SColor normal, selection, selectionText;
    UGraphics::GetColor(ctx, normal);
    UGraphics::GetHiliteColors(&selection, &selectionText);
    UGraphics::SetColor(ctx, selectionText);
    if (sLine >= first && sLine < end)
        DrawRun(e, ctx, t, entries, e->selStart, sLine);
    const Uint32 from = sLine + 1 > first ? sLine + 1 : first;
    const Uint32 to = Min(tLine + 1, end);
    if (from < to)
        UGraphics::DrawTextLines(ctx, tr, t, 0, entries, from, to, h, align);
    UGraphics::SetColor(ctx, normal);
    if (tLine >= first && tLine < end)
        DrawRun(e, ctx, t, entries, e->selEnd, tLine);
    UGraphics::DrawTextLines(ctx, tr, t, 0, entries, tLine + 1 > first ? tLine + 1 : first, end, h, align);
}

} // namespace

namespace UEditText {

void Draw(SEditText* e, SGraphicsContext* ctx, const SRect& update)
{
    if (!e || !ctx)
        return;
    EnsureLayout(e);
    UpdateHighlightRegion(e);
    UpdateCaretRect(e);
    UGraphics::SetPenMode(ctx, kPenModeCopy);
    if (e->textH && e->textLength > 0)
        DrawLines(e, ctx, update);
    if (e->selStart == e->selEnd && e->caretShown && e->active)
        DrawCaretLine(ctx, e->caretRect);
    if (e->dropShown)
        DrawCaretLine(ctx, e->dropRect);
    UGraphics::SetPenMode(ctx, kPenModeCopy);
}

void Blink(SEditText* e)
{
    FailNil(e);
    EnsureLayout(e);
    UpdateCaretRect(e);
    if (!e->active || e->selStart != e->selEnd || !e->editable)
        return;
    e->caretShown = !e->caretShown;
    if (e->refreshProc)
        e->refreshProc(e, e->caretRect);
}

bool GetCaretRect(SEditText* e, SRect& out)
{
    FailNil(e);
    if (e->selStart != e->selEnd)
        return false;
    EnsureLayout(e);
    UpdateCaretRect(e);
    out = e->caretRect;
    return true;
}

void Copy(SEditText* e)
{
    FailNil(e);
    if (e->selStart == e->selEnd || !e->textH || e->textLength == 0 || e->selStart >= e->textLength)
        return;
    const Uint32 end = Min(e->selEnd, e->textLength);
    StHandleLocker text(e->textH);
    UClipboard::SetData("text/plain", text.Data() + e->selStart, end - e->selStart);
}

} // namespace UEditText

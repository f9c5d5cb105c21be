// The text engine's geometry: offsets to points and back, the caret and drop
// caret, the selection's region and the areas a selection change redraws.
#include "framework/views/UEditText.h"

#include "framework/base/UText.h"
#include "framework/ui/UGraphics.h"

namespace {

bool IsWhite(Uint8 c)
{
    return (c >= 9 && c <= 13) || c == 32;
}

SGraphicsContext* Measuring(SEditText* e)
{
    SGraphicsContext* ctx = UGraphics::GetScreenContext();
    UGraphics::SetFontDesc(ctx, e->font);
    return ctx;
}

Uint32 Entry(SEditText* e, Uint32 i)
{
    return UMemory::ReadLongAt(e->lineStarts, i * 4);
}

// The x where a line's first byte is drawn, by the font's alignment.
Int32 LineOrigin(SEditText* e, SGraphicsContext* ctx, const Uint8* t, Uint32 start, Uint32 end)
{
    const Int32 align = e->font ? UFont::GetAttribute(e->font) : Int32(kJustLeft);
    if (align != kJustRight && align != kJustCenter)
        return e->textRect.left;
    while (end > start && IsWhite(t[end - 1]))
        --end;
    const Int32 w = UGraphics::GetTextWidth(ctx, t + start, end - start);
    if (align == kJustRight)
        return e->textRect.right - w;
    // rounded as the line drawing rounds, so caret and glyphs agree
    return Int32((Int64(e->textRect.left) + e->textRect.right) / 2) - w / 2;
}

void Refresh(SEditText* e, const SRect& r)
{
    if (e->refreshProc && !r.IsEmpty())
        e->refreshProc(e, r);
}

void Order(Uint32& a, Uint32& b)
{
    if (a > b) {
        const Uint32 t = a;
        a = b;
        b = t;
    }
}

} // namespace

namespace UEditText {

void OffsetToPoint(SEditText* e, Uint32 offset, SPoint& out)
{
    EnsureLayout(e);
    out = {e->textRect.left, e->textRect.top};
    if (e->lineCount == 0 || e->textLength == 0)
        return;
    Uint32 line;
    if (offset >= e->textLength) {
        offset = e->textLength;
        line = e->lineCount - 1;
    } else {
        line = OffsetToLine(e, offset);
    }
    SGraphicsContext* ctx = Measuring(e);
    StHandleLocker text(e->textH);
    const Uint32 start = Entry(e, line);
    out.y = e->textRect.top + Int32(e->lineHeight) * Int32(line);
    out.x = LineOrigin(e, ctx, text.Data(), start, Entry(e, line + 1)) +
            UGraphics::GetTextWidth(ctx, text.Data() + start, offset - start);
}

Uint32 PointToOffset(SEditText* e, const SPoint& p)
{
    if (!e->textH)
        return 0;
    EnsureLayout(e);
    if (e->lineCount == 0 || e->textLength == 0)
        return 0;
    Uint32 line = 0;
    if (p.y > e->textRect.top && e->lineHeight)
        line = Uint32(p.y - e->textRect.top) / e->lineHeight;
    if (line > e->lineCount - 1)
        line = e->lineCount - 1;
    const Uint32 start = Entry(e, line), end = Entry(e, line + 1);
    SGraphicsContext* ctx = Measuring(e);
    StHandleLocker text(e->textH);
    const Uint8* t = text.Data();
    // hit testing follows the alignment, as drawing does
    const Int32 x0 = LineOrigin(e, ctx, t, start, end);
    if (p.x < x0)
        return start;
    Uint32 count = UGraphics::GetCharsInWidth(ctx, t + start, end - start, Uint32(p.x - x0), nullptr);
    // Past the end of a line that goes on below (after its CR or wrap space)
    // the caret stays on the line clicked, before that byte.
    if (count == end - start && count > 0 && line + 1 < e->lineCount && (t[end - 1] == '\r' || t[end - 1] == ' '))
        --count;
    return start + count;
}

void UpdateCaretRect(SEditText* e)
{
    if (e->caretValid)
        return;
    if (e->selStart == e->selEnd) {
        SPoint p;
        OffsetToPoint(e, e->selStart, p);
        e->caretRect = {p.x, p.y, p.x + 1, p.y + e->lineHeight};
    }
    e->caretValid = true;
}

void RangeToRegion(SEditText* e, Uint32 a, Uint32 b, SRegion region)
{
    URegion::SetEmpty(region);
    if (a == b)
        return;
    EnsureLayout(e);
    Order(a, b);
    if (b > e->textLength)
        b = e->textLength;
    SPoint p1, p2;
    OffsetToPoint(e, a, p1);
    OffsetToPoint(e, b, p2);
    const Int32 h = e->lineHeight;
    if (p1.y == p2.y) {
        URegion::AddRect(region, {p1.x, p1.y, p2.x, p2.y + h});
        return;
    }
    URegion::AddRect(region, {p1.x, p1.y, e->textRect.right, p1.y + h});
    if (p1.y + h < p2.y)
        URegion::AddRect(region, {e->textRect.left, p1.y + h, e->textRect.right, p2.y});
    URegion::AddRect(region, {e->textRect.left, p2.y, p2.x, p2.y + h});
}

void UpdateHighlightRegion(SEditText* e)
{
    if (e->regionValid)
        return;
    RangeToRegion(e, e->selStart, e->selEnd, e->highlightRgn);
    e->regionValid = true;
}

void GetRangeBounds(SEditText* e, Uint32 a, Uint32 b, SRect& out)
{
    out = {0, 0, 0, 0};
    if (a == b)
        return;
    EnsureLayout(e);
    Order(a, b);
    if (b > e->textLength)
        b = e->textLength;
    SPoint p1, p2;
    OffsetToPoint(e, a, p1);
    OffsetToPoint(e, b, p2);
    const Int32 h = e->lineHeight;
    if (p1.y == p2.y) {
        out = {p1.x, p1.y, p2.x, p2.y + h};
        return;
    }
    const bool atLineStart = p2.x == e->textRect.left;
    out.top = p1.y;
    out.right = e->textRect.right;
    out.left = atLineStart && p2.y == p1.y + h ? p1.x : e->textRect.left;
    out.bottom = atLineStart ? p2.y : p2.y + h;
}

bool ChangeSelection(SEditText* e, Uint32 a, Uint32 b, SRect* outRefresh)
{
    Order(a, b);
    if (outRefresh)
        *outRefresh = {0, 0, 0, 0};
    if (a == e->selStart && b == e->selEnd)
        return false;
    EnsureLayout(e);
    if (b > e->textLength)
        b = e->textLength;
    if (a > b)
        a = b;
    const Uint32 oS = e->selStart, oE = e->selEnd;
    if (oS == oE && !e->caretValid)
        UpdateCaretRect(e);
    const SRect oldCaret = e->caretRect;
    e->selStart = a;
    e->selEnd = b;
    e->regionValid = false;
    if (a == b)
        e->caretValid = false;
    if (!outRefresh)
        return true;

    SRect oldArea{}, newArea{};
    if (oS == oE || a == b) {
        if (oS == oE)
            oldArea = e->caretShown ? oldCaret : SRect{};
        else
            GetRangeBounds(e, oS, oE, oldArea);
        if (a != b) {
            GetRangeBounds(e, a, b, newArea);
        } else if (e->editable || e->tracking) {
            e->caretShown = true;
            UpdateCaretRect(e);
            newArea = e->caretRect;
        }
    } else if (e->active) {
        // only the ends that moved
        Uint32 x1 = oS < a ? oS : a, x2 = oS < a ? a : oS;
        Uint32 y1 = oE < b ? oE : b, y2 = oE < b ? b : oE;
        if (y1 > x2) {
            const Uint32 t = y1;
            y1 = x2;
            x2 = t;
        }
        GetRangeBounds(e, x1, y1, oldArea);
        GetRangeBounds(e, x2, y2, newArea);
    } else {
        GetRangeBounds(e, oS, oE, oldArea);
        GetRangeBounds(e, a, b, newArea);
    }
    SRect r{};
    URect::Union(r, oldArea);
    URect::Union(r, newArea);
    if (r.bottom > e->textRect.bottom)
        r.bottom = e->textRect.bottom;
    *outRefresh = r;
    return true;
}

void ClampSelection(SEditText* e)
{
    bool changed = false;
    if (e->selStart > e->textLength) {
        e->selStart = e->textLength;
        changed = true;
    }
    if (e->selEnd > e->textLength) {
        e->selEnd = e->textLength;
        changed = true;
    }
    if (changed) {
        e->caretValid = false;
        e->regionValid = false;
    }
}

void SetHighlight(SEditText* e, bool show)
{
    if (e->caretShown == show)
        return;
    if (show && !e->editable && !e->tracking)
        return;
    e->caretShown = show;
    if (e->refreshProc) {
        UpdateCaretRect(e);
        UpdateHighlightRegion(e);
        e->refreshProc(e, e->caretRect);
    }
}

void ShowDropCaret(SEditText* e, Uint32 offset)
{
    EnsureLayout(e);
    if (offset > e->textLength)
        offset = e->textLength;
    if (e->dropShown && e->dropOffset == offset)
        return;
    SPoint p;
    OffsetToPoint(e, offset, p);
    const SRect r{p.x, p.y, p.x + 2, p.y + e->lineHeight};
    e->dropOffset = offset;
    SRect area = r;
    if (e->dropShown)
        URect::Union(area, e->dropRect);
    e->dropShown = true;
    e->dropRect = r;
    Refresh(e, area);
}

void RefreshAll(SEditText* e)
{
    Refresh(e, e->textRect);
}

void GetWordRange(SEditText* e, Uint32 offset, Uint32& outStart, Uint32& outEnd)
{
    const Uint32 length = e->textH ? UMemory::GetHandleSize(e->textH) : 0;
    if (offset >= length) {
        outStart = outEnd = length;
        return;
    }
    StHandleLocker text(e->textH);
    Uint32 start = 0, count = 0;
    UText::FindWord(text.Data(), length, 0, offset, start, count);
    outStart = start;
    outEnd = start + count;
}

} // namespace UEditText

// The text engine's record: creation, disposal, lazy lay-out and the lines
// of offsets.
#include "framework/views/UEditText.h"

#include "framework/base/UError.h"
#include "framework/ui/UGraphics.h"

namespace UEditText {

SEditText* New(const SRect& r, Uint16 margin)
{
    // The cleared block lets Dispose run on a half-built engine when a later step throws. It also
    // leaves linesValid false, so the first use lays the text out.
    auto* e = static_cast<SEditText*>(UMemory::NewClear(sizeof(SEditText)));
    try {
        e->margin = margin;
        // With margin 2, a rectangle from 0 to 100 wraps text between 2 and 98.
        e->textRect = {r.left + margin, r.top + margin, r.right - margin, r.bottom - margin};
        e->active = true;
        e->highlightRgn = URegion::New();
        // The selection is empty, so the new region already matches it.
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

// Layout is put off until someone needs lines, so several changes in a row cost one pass. Callers
// must come through here before reading textLength, lineCount or the table.
void EnsureLayout(SEditText* e)
{
    if (e->linesValid)
        return;
    SGraphicsContext* ctx = UGraphics::GetScreenContext();
    UGraphics::SetFontDesc(ctx, e->font);
    e->textLength = e->textH ? UMemory::GetHandleSize(e->textH) : 0;
    try {
        LowLayout(ctx, e->textH, e->lineStarts, e->textRect.right - e->textRect.left, &e->lineCount, &e->openWidth);
    } catch (...) {
        // A failed pass leaves no lines and the flag unset, so the next call tries again.
        e->lineCount = 0;
        e->openWidth = -1;
        e->linesValid = false;
        throw;
    }
    e->linesValid = true;
}

Uint32 OffsetToLine(SEditText* e, Uint32 offset)
{
    EnsureLayout(e);
    // At or past the end the answer is lineCount, one more than the last line's index;
    // GetLineRange answers with the last line instead.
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
    // The table has lineCount + 1 entries, so line + 1 can be read for the last line too. For
    // "ab", CR, "cd" the entries are 0, 3, 5: offset 4 gives 3..5, and so does offset 5, the end.
    Uint32 line = offset >= e->textLength ? e->lineCount - 1 : FindLine(entries, e->lineCount, offset);
    outStart = entries[line];
    outEnd = entries[line + 1];
}

} // namespace UEditText

// Bounds, fonts, selection, activity and the owner's hooks.
namespace UEditText {

namespace {

void Invalidate(SEditText* e)
{
    e->linesValid = false;
    e->regionValid = false;
    e->caretValid = false;
}

// The font that size and colour changes work on: a copy of the default one
// for an engine that has none yet.
SFontDesc* OwnFont(SEditText* e)
{
    if (!e->font) {
        SFontDesc* f = UFont::Clone(UFont::GetDefault());
        // UFont::Dispose leaves a locked font alone, so the engine's own copy must be unlocked to
        // be freed with it.
        f->locked = false;
        e->font = f;
    }
    return e->font;
}

} // namespace

void SetBounds(SEditText* e, const SRect& r)
{
    FailNil(e);
    const SRect t{r.left + e->margin, r.top + e->margin, r.right - e->margin, r.bottom - e->margin};
    // Only the width affects where lines wrap. A move spoils just the caret and highlight
    // positions, and a new height alone spoils nothing.
    const bool widthChanged = t.right - t.left != e->textRect.right - e->textRect.left;
    const bool moved = t.left != e->textRect.left || t.top != e->textRect.top;
    e->textRect = t;
    if (widthChanged)
        e->linesValid = false;
    if (widthChanged || moved) {
        e->regionValid = false;
        e->caretValid = false;
    }
}

Uint32 GetTextHeight(SEditText* e)
{
    if (!e)
        return 0;
    EnsureLayout(e);
    // An empty or failed layout still counts as one line. With line height 12 and margin 2, no
    // text gives 16 and three lines give 40.
    const Uint32 lines = e->lineCount > 1 ? e->lineCount : 1;
    return Uint32(e->lineHeight) * lines + 2u * e->margin;
}

// Takes the font over and disposes the old one. The same font passed again is kept, but the text
// is still measured and drawn anew.
void SetFont(SEditText* e, SFontDesc* font)
{
    FailNil(e);
    if (font != e->font) {
        SFontDesc* old = e->font;
        e->font = font;
        UFont::Dispose(old);
    }
    Invalidate(e);
    UpdateLineHeight(e);
    RefreshAll(e);
}

void SetFontByValues(SEditText* e, const SFontFace& face, Int32 size, Int32 style)
{
    FailNil(e);
    SFontDesc* f = UFont::New(face, size, style);
    try {
        SetFont(e, f);
    } catch (...) {
        // SetFont may throw before or after it stored the font. Once stored, it belongs to the
        // engine; otherwise it must be freed here.
        if (e->font != f)
            UFont::Dispose(f);
        throw;
    }
}

SFontDesc* GetFont(SEditText* e)
{
    FailNil(e);
    return e->font;
}

void SetFontSize(SEditText* e, Int32 size)
{
    FailNil(e);
    // When SetSize answers false, the lines and the line height are kept and nothing is redrawn.
    if (!UFont::SetSize(OwnFont(e), size))
        return;
    Invalidate(e);
    UpdateLineHeight(e);
    RefreshAll(e);
}

void SetTextColor(SEditText* e, const SColor& color)
{
    FailNil(e);
    UFont::SetColor(OwnFont(e), color);
    // A colour doesn't change any widths, so the layout stays valid and a redraw is enough.
    RefreshAll(e);
}

void SetSelection(SEditText* e, Uint32 a, Uint32 b)
{
    FailNil(e);
    SRect r;
    if (ChangeSelection(e, a, b, &r) && e->refreshProc && !r.IsEmpty())
        e->refreshProc(e, r);
}

void GetSelection(SEditText* e, Uint32& outStart, Uint32& outEnd)
{
    FailNil(e);
    outStart = e->selStart;
    outEnd = e->selEnd;
}

// Answers true only when the state changed. An empty selection redraws the caret, any other the
// highlight.
bool SetActive(SEditText* e, bool active)
{
    FailNil(e);
    if (e->active == active)
        return false;
    // Both are brought up to date first, because the refresh below uses their rectangles.
    UpdateCaretRect(e);
    UpdateHighlightRegion(e);
    e->active = active;
    if (e->selStart == e->selEnd) {
        e->caretShown = e->editable;
        if (e->refreshProc)
            e->refreshProc(e, e->caretRect);
    } else if (e->refreshProc) {
        SRect r;
        URegion::GetBounds(e->highlightRgn, r);
        e->refreshProc(e, r);
    }
    return true;
}

void SetEditable(SEditText* e, bool editable)
{
    FailNil(e);
    // Not symmetric: turning editing on also makes the text selectable, while turning it off
    // leaves selectable as it was.
    if (editable) {
        e->selectable = true;
        e->editable = true;
    } else {
        e->editable = false;
        SetHighlight(e, false);
    }
}

bool IsEditable(SEditText* e)
{
    FailNil(e);
    return e->editable;
}

void SetRefreshProc(SEditText* e, TEditTextRefreshProc proc)
{
    FailNil(e);
    e->refreshProc = proc;
}

void SetOriginProc(SEditText* e, TEditTextOriginProc proc)
{
    FailNil(e);
    e->originProc = proc;
}

void SetRefCon(SEditText* e, void* refCon)
{
    FailNil(e);
    e->refCon = refCon;
}

void* GetRefCon(SEditText* e)
{
    FailNil(e);
    return e->refCon;
}

} // namespace UEditText

// The text engine's text: setting, reading, the handle, and the edits that
// re-lay out only the lines they move and redraw only that band.
#include "framework/views/UEditText.h"

#include "framework/base/UError.h"
#include "framework/ui/UGraphics.h"

namespace {

void RefreshArea(SEditText* e, const SRect& r)
{
    if (e->refreshProc && !r.IsEmpty())
        e->refreshProc(e, r);
}

void TextChanged(SEditText* e)
{
    e->linesValid = false;
    e->caretValid = false;
    e->regionValid = false;
}

Uint32 HandleLength(SEditText* e)
{
    return e->textH ? UMemory::GetHandleSize(e->textH) : 0;
}

// The text's limit is its handle's.
void ApplyLimit(SEditText* e)
{
    if (e->textH)
        UMemory::SetHandleLimit(e->textH, e->textLimit ? e->textLimit : 0xFFFFFFFFu);
}

enum class Op { Insert, Replace, Delete };

// The shared shape of the three edits: lay out, edit through the layout
// primitive, redraw the band of changed lines and place the caret.
void Edit(SEditText* e, Op op, Uint32 offset, Uint32 length, const void* data, Uint32 newLength, bool placeCaret)
{
    FailNil(e);
    UEditText::EnsureLayout(e);
    if (offset > e->textLength)
        offset = e->textLength;
    if (length > e->textLength - offset)
        length = e->textLength - offset;
    SGraphicsContext* ctx = UGraphics::GetScreenContext();
    UGraphics::SetFontDesc(ctx, e->font);
    const Int32 width = e->textRect.right - e->textRect.left;
    const Uint32 oldCount = e->lineCount;
    Uint32 first = 0, last = 0;
    bool changed = false;
    try {
        if (op == Op::Insert)
            changed = UEditText::LowInsert(ctx, e->textH, e->lineStarts, width, &e->lineCount, offset, data, newLength,
                                           &first, &last, &e->openWidth);
        else if (op == Op::Replace)
            changed = UEditText::LowReplace(ctx, e->textH, e->lineStarts, width, &e->lineCount, offset, length, data,
                                            newLength, &first, &last, &e->openWidth);
        else
            changed = UEditText::LowDelete(ctx, e->textH, e->lineStarts, width, &e->lineCount, offset, length, &first,
                                           &last, &e->openWidth);
    } catch (...) {
        // A failed edit leaves the text and its lines as they were; only when
        // removed bytes could not be put back is the table laid out again,
        // and the selection never points past the text meanwhile.
        if (e->lineCount == 0) {
            TextChanged(e);
            e->textLength = HandleLength(e);
            UEditText::ClampSelection(e);
        }
        throw;
    }
    e->textLength = HandleLength(e);
    SRect area{};
    if (changed) {
        e->caretValid = false;
        e->regionValid = false;
        if (op != Op::Insert && e->lineCount < oldCount && last < oldCount - 1)
            last = oldCount - 1;
        const Int32 h = e->lineHeight;
        area = {e->textRect.left, e->textRect.top + h * Int32(first), e->textRect.right,
                e->textRect.top + h * Int32(last + 1)};
    }
    if (placeCaret) {
        const Uint32 caret = op == Op::Delete ? offset : offset + newLength;
        SRect r;
        if (UEditText::ChangeSelection(e, caret, caret, &r))
            URect::Union(area, r);
        else if (changed && e->caretShown) {
            // the same offsets, but the caret may stand elsewhere now
            UEditText::UpdateCaretRect(e);
            URect::Union(area, e->caretRect);
        }
    } else if (op != Op::Insert) {
        UEditText::ClampSelection(e);
    }
    RefreshArea(e, area);
}

} // namespace

namespace UEditText {

void SetText(SEditText* e, const void* data, Uint32 length)
{
    FailNil(e);
    if (!data || length == 0) {
        if (HandleLength(e) == 0 && e->textLength == 0)
            return;
        if (e->textH)
            UMemory::SetHandleSize(e->textH, 0);
        e->textLength = 0;
        e->selStart = e->selEnd = 0;
        TextChanged(e);
        RefreshAll(e);
        return;
    }
    if (e->textLimit && length > e->textLimit)
        Fail(kErrorClassMemory, kErrorOutOfMemory);
    if (e->textH) {
        UMemory::SetHandleData(e->textH, data, Int32(length));
    } else {
        e->textH = UMemory::NewHandleCopy(data, Int32(length));
        ApplyLimit(e);
    }
    e->textLength = length;
    TextChanged(e);
    ClampSelection(e);
    RefreshAll(e);
}

Uint32 GetText(SEditText* e, void* buffer, Uint32 max)
{
    if (!e || !e->textH)
        return 0;
    const Uint32 n = max < e->textLength ? max : e->textLength;
    return UMemory::ReadFromHandle(e->textH, 0, buffer, n);
}

Uint32 GetTextRange(SEditText* e, Uint32 offset, Uint32 count, void* buffer, Uint32 bufferSize)
{
    if (!e || !e->textH)
        return 0;
    const Uint32 length = HandleLength(e);
    if (length == 0)
        return 0;
    if (offset >= length)
        Fail(kErrorClassGeneral, kErrorNilArgument);
    Uint32 n = count < length - offset ? count : length - offset;
    if (n > bufferSize)
        n = bufferSize;
    return UMemory::ReadFromHandle(e->textH, offset, buffer, n);
}

void SetTextHandle(SEditText* e, SHandle text)
{
    FailNil(e);
    FailNil(text);
    if (text != e->textH) {
        UMemory::DisposeHandle(e->textH);
        e->textH = text;
    }
    ApplyLimit(e);
    e->textLength = UMemory::GetHandleSize(text);
    TextChanged(e);
    ClampSelection(e);
    RefreshAll(e);
}

SHandle GetTextHandle(SEditText* e)
{
    FailNil(e);
    return e->textH;
}

SHandle DetachTextHandle(SEditText* e)
{
    FailNil(e);
    SHandle h = e->textH;
    if (!h)
        return nullptr;
    e->textH = UMemory::NewHandle(0);
    ApplyLimit(e);
    e->textLength = 0;
    e->selStart = e->selEnd = 0;
    TextChanged(e);
    RefreshAll(e);
    UMemory::SetHandleLimit(h, 0xFFFFFFFFu);
    return h;
}

void InsertText(SEditText* e, Uint32 offset, const void* data, Uint32 length, bool placeCaret)
{
    Edit(e, Op::Insert, offset, 0, data, data ? length : 0, placeCaret);
}

void ReplaceText(SEditText* e, Uint32 offset, Uint32 length, const void* data, Uint32 newLength, bool placeCaret)
{
    Edit(e, Op::Replace, offset, length, data, data ? newLength : 0, placeCaret);
}

void DeleteText(SEditText* e, Uint32 offset, Uint32 length, bool placeCaret)
{
    Edit(e, Op::Delete, offset, length, nullptr, 0, placeCaret);
}

Uint32 MoveText(SEditText* e, Uint32 offset, Uint32 length, Uint32 target, bool placeCaret)
{
    FailNil(e);
    EnsureLayout(e);
    const Uint32 end = e->textLength;
    if (offset > end)
        offset = end;
    if (target > end)
        target = end;
    if (length > end - offset)
        length = end - offset;
    if (length == 0 || target == offset)
        return target;
    if (target > offset && target < offset + length)
        return offset;
    StHandle run(UMemory::NewHandle(Int32(length)));
    {
        StHandleLocker bytes(run.Get());
        GetTextRange(e, offset, length, bytes.Data(), length);
    }
    DeleteText(e, offset, length, false);
    if (target > offset)
        target -= length;
    StHandleLocker bytes(run.Get());
    InsertText(e, target, bytes.Data(), length, placeCaret);
    return target;
}

void SetTextLimit(SEditText* e, Uint32 limit)
{
    FailNil(e);
    e->textLimit = limit;
    ApplyLimit(e);
}

Uint32 GetTextLimit(SEditText* e)
{
    FailNil(e);
    return e->textLimit;
}

bool IsEmpty(SEditText* e)
{
    FailNil(e);
    return !e->textH || e->textLength == 0;
}

Uint32 GetTextLength(SEditText* e)
{
    FailNil(e);
    return e->textLength;
}

} // namespace UEditText

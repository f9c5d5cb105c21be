// Dragging the text engine's selection out, and drops onto its text.
#include "framework/views/UEditText.h"

#include "framework/base/UError.h"
#include "framework/ui/UCursor.h"
#include "framework/ui/UDragAndDrop.h"

#include <vector>

namespace {

void HideDropCaret(SEditText* e)
{
    if (!e->dropShown)
        return;
    e->dropShown = false;
    if (e->refreshProc)
        e->refreshProc(e, e->dropRect);
}

// The drag's text as the drag service gives it (Mac Roman, CR line ends);
// NUL bytes never enter the text. A drag holds one text whatever number of
// files it also carries, so it is read once.
std::vector<Uint8> DroppedText(SDragRecord* drag)
{
    std::vector<Uint8> all;
    const Uint32 size = UDragAndDrop::GetFlavorSize(drag, 1, kFlavorText);
    if (size == 0)
        return all;
    std::vector<Uint8> bytes(size);
    bytes.resize(UDragAndDrop::GetFlavorData(drag, 1, kFlavorText, bytes.data(), size, 0));
    for (Uint8 b : bytes)
        if (b != 0)
            all.push_back(b);
    return all;
}

} // namespace

namespace UEditText {

void DragSelection(SEditText* e, const SPoint& point)
{
    FailNil(e);
    if (e->selStart == e->selEnd || !e->originProc)
        return;
    UpdateHighlightRegion(e);
    Int32 dx = 0, dy = 0;
    e->originProc(e, dx, dy);
    SDragRecord* drag = UDragAndDrop::NewDrag();
    SRegion outline = nullptr;
    try {
        {
            // the flavour takes a copy: a drop into this engine edits the text
            StHandleLocker text(e->textH);
            UDragAndDrop::AddFlavor(drag, 1, text.Data() + e->selStart, e->selEnd - e->selStart, 0, 0);
        }
        UCursor::Set(0);
        outline = URegion::Clone(e->highlightRgn);
        URegion::Offset(outline, dx, dy);
        e->ownDrag = drag;
        UDragAndDrop::Drag(drag, {point.x + dx, point.y + dy}, outline);
    } catch (...) {
        e->ownDrag = nullptr;
        URegion::Dispose(outline);
        UDragAndDrop::DisposeDrag(drag);
        throw;
    }
    e->ownDrag = nullptr;
    URegion::Dispose(outline);
    UDragAndDrop::DisposeDrag(drag);
}

bool IsOwnDrag(SEditText* e, SDragRecord* drag)
{
    return e && drag && e->ownDrag && UDragAndDrop::IsSameDrag(e->ownDrag, drag);
}

void DragEnter(SEditText* e, const SMouseEvent& event)
{
    FailNil(e);
    SetHighlight(e, false);
    DragMove(e, event);
}

void DragMove(SEditText* e, const SMouseEvent& event)
{
    FailNil(e);
    SDragRecord* drag = GetDragRecord(event);
    if (!e->editable || !drag || !UDragAndDrop::HasFlavor(drag, kFlavorText)) {
        if (drag)
            UDragAndDrop::SetDragAction(drag, kDragActionNone);
        return;
    }
    const Uint32 o = PointToOffset(e, {event.x, event.y});
    const bool move = IsOwnDrag(e, drag) && !(event.modifiers & kModifierAlt);
    UDragAndDrop::SetDragAction(drag, move ? kDragActionMove : kDragActionCopy);
    ShowDropCaret(e, o);
}

void DragLeave(SEditText* e)
{
    FailNil(e);
    HideDropCaret(e);
}

bool Drop(SEditText* e, const SMouseEvent& event)
{
    FailNil(e);
    if (!e->dropShown)
        return false;
    SDragRecord* drag = GetDragRecord(event);
    const Uint32 t = e->dropOffset < e->textLength ? e->dropOffset : e->textLength;
    if (IsOwnDrag(e, drag) && !(event.modifiers & kModifierAlt)) {
        const Uint32 a = e->selStart, n = e->selEnd - e->selStart;
        const Uint32 p = MoveText(e, a, n, t, false);
        SetSelection(e, p, p + n);
        return true;
    }
    const std::vector<Uint8> text = DroppedText(drag);
    if (text.empty())
        return false;
    InsertText(e, t, text.data(), Uint32(text.size()), false);
    SetSelection(e, t, t + Uint32(text.size()));
    return true;
}

} // namespace UEditText

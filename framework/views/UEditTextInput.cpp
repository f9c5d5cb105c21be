// The text engine's keys and mouse: typing, deleting, moving and extending
// the selection, the clipboard commands, clicks by characters, words and
// lines, and opening a selected web link.
#include "framework/views/UEditText.h"

#include "framework/base/UError.h"
#include "framework/base/UText.h"
#include "framework/net/UTransport.h"
#include "framework/ui/UClipboard.h"
#include "framework/ui/UCursor.h"
#include "framework/ui/UMouse.h"
#include "framework/ui/UWindow.h"
#include "platform/event_loop.h"

#include <cstring>

namespace {

enum : Uint16 {
    kKeyClear = 26,
    kKeyHome = 128,
    kKeyEnd = 129,
    kKeyUp = 132,
    kKeyDown = 133,
    kKeyLeft = 134,
    kKeyRight = 135,
    kKeyBackspace = 145,
    kKeyDelete = 147,
};

// Either bit is enough: modifiers holding 0x01, 0x10 or both count as control.
enum : Uint16 { kControlMask = 0x11 };
enum : Int16 { kArrowCursor = 0, kIBeamCursor = 1 };
constexpr Uint32 kEnd = 0xFFFFFFFF;

Uint32 LineStart(SEditText* e, Uint32 line)
{
    return UMemory::ReadLongAt(e->lineStarts, line * 4);
}

// Left and up move the start a, right and down the end b; without shift the other end follows,
// with shift it stays. From 3..7, left gives 3..3 and shift-left 2..7.
void Arrow(SEditText* e, Uint16 key, Uint16 modifiers)
{
    Uint32 a = e->selStart, b = e->selEnd;
    const bool control = modifiers & kControlMask;
    const bool shift = modifiers & kModifierShift;
    // Without control, a plain arrow on a range only collapses it to one edge; it steps further
    // only from a caret or with shift.
    const bool move = a == b || shift;
    SPoint p;
    switch (key) {
    case kKeyLeft:
        if (control)
            a = LineStart(e, UEditText::OffsetToLine(e, a));
        else if (move && a > 0)
            --a;
        if (!shift)
            b = a;
        break;
    case kKeyRight:
        if (control)
            b = UEditText::PointToOffset(
                e, {e->textRect.right + 100, e->textRect.top + Int32(e->lineHeight) * Int32(UEditText::OffsetToLine(e, b))});
        else if (move && b < e->textLength)
            ++b;
        if (!shift)
            a = b;
        break;
    case kKeyUp:
        if (control) {
            a = 0;
        } else if (move) {
            UEditText::OffsetToPoint(e, a, p);
            p.y -= 1;
            const Uint32 o = UEditText::PointToOffset(e, p);
            // An unchanged offset means there is no line above, so the caret goes to the text's
            // start; down goes to the end likewise.
            a = o == a ? 0 : o;
        }
        if (!shift)
            b = a;
        break;
    default: // down
        if (control) {
            b = e->textLength;
        } else if (move) {
            UEditText::OffsetToPoint(e, b, p);
            p.y += e->lineHeight;
            const Uint32 o = UEditText::PointToOffset(e, p);
            b = o == b ? e->textLength : o;
        }
        if (!shift)
            a = b;
        break;
    }
    UEditText::SetSelection(e, a, b);
}

// The clipboard's text in place of the selection; NUL bytes never enter
// the text.
void Paste(SEditText* e)
{
    StHandle data(UClipboard::GetData("text/plain"));
    if (!data.Get())
        return;
    Uint32 n = UMemory::GetHandleSize(data.Get());
    {
        StHandleLocker bytes(data.Get());
        Uint8* p = bytes.Data();
        Uint32 kept = 0;
        // Packs the bytes in place; kept never passes i, so no byte is overwritten before it is
        // read. 41 00 42 becomes 41 42 and n drops to 2.
        for (Uint32 i = 0; i < n; i++)
            if (p[i] != 0)
                p[kept++] = p[i];
        n = kept;
    }
    if (n == 0)
        return;
    StHandleLocker bytes(data.Get());
    UEditText::ReplaceText(e, e->selStart, e->selEnd - e->selStart, bytes.Data(), n, true);
}

// Returns whether the key was used; a read-only text refuses cut and paste with false but still
// copies and selects.
bool ControlKey(SEditText* e, Uint8 c)
{
    switch (c) {
    case 'c':
    case 'C':
        UEditText::Copy(e);
        return true;
    case 'x':
    case 'X':
        if (!e->editable)
            return false;
        UEditText::Copy(e);
        UEditText::DeleteText(e, e->selStart, e->selEnd - e->selStart, true);
        return true;
    case 'v':
    case 'V':
        if (!e->editable)
            return false;
        Paste(e);
        return true;
    case 'a':
    case 'A':
        UEditText::SetSelection(e, 0, kEnd);
        return true;
    default:
        return false;
    }
}

// Cut to 32 bits, the count wraps after about 49 days, so only differences between two values mean
// anything.
Uint32 Now()
{
    return Uint32(platform::MainLoop().GetClock().NowMs());
}

// The control-click: the selection (or nothing) is opened only when it is
// a web link; anything else from a text could name a local file or program.
void OpenLink(SEditText* e, Uint32 o)
{
    const Uint32 a = e->selStart, b = e->selEnd;
    if (!(a <= o && o < b))
        return;
    StHandleLocker text(e->textH);
    if (!UEditText::IsWebLink(text.Data() + a, b - a))
        return;
    Uint32 start = a, end = b;
    if (UTransport::LaunchURL(text.Data(), e->textLength, &start, &end))
        UEditText::SetSelection(e, start, end);
}

} // namespace

namespace UEditText {

// A link needs one of the two schemes, in upper or lower case, at least one byte after it, and
// only bytes 33 to 126 throughout, so a selected trailing space or CR spoils it.
bool IsWebLink(const Uint8* t, Uint32 n)
{
    auto starts = [&](const char* scheme) {
        const Uint32 k = Uint32(std::strlen(scheme));
        if (n <= k)
            return false;
        for (Uint32 i = 0; i < k; i++) {
            Uint8 c = t[i];
            if (c >= 'A' && c <= 'Z')
                c = Uint8(c - 'A' + 'a');
            if (c != Uint8(scheme[i]))
                return false;
        }
        return true;
    };
    if (!t || !(starts("http://") || starts("https://")))
        return false;
    for (Uint32 i = 0; i < n; i++)
        if (t[i] <= 32 || t[i] >= 127)
            return false;
    return true;
}

// The named keys come before the control test, so control with an arrow reaches Arrow. They return
// true even where a read-only text ignores them; false means the key was not used.
bool KeyDown(SEditText* e, const SKeyEvent& event)
{
    FailNil(e);
    EnsureLayout(e);
    const Uint16 key = event.keyCode & 0xFF;
    const Uint8 c = Uint8(event.character & 0xFF);
    const Uint32 a = e->selStart, b = e->selEnd;
    switch (key) {
    case kKeyClear:
        if (e->editable && a < b)
            DeleteText(e, a, b - a, true);
        return true;
    case kKeyHome:
        SetSelection(e, 0, 0);
        return true;
    case kKeyEnd:
        SetSelection(e, kEnd, kEnd);
        return true;
    case kKeyLeft:
    case kKeyRight:
    case kKeyUp:
    case kKeyDown:
        Arrow(e, key, event.modifiers);
        return true;
    case kKeyBackspace:
        if (e->editable) {
            if (a < b)
                DeleteText(e, a, b - a, true);
            else if (a > 0)
                DeleteText(e, a - 1, 1, true);
        }
        return true;
    case kKeyDelete:
        if (e->editable) {
            if (a < b)
                DeleteText(e, a, b - a, true);
            else if (a < e->textLength)
                DeleteText(e, a, 1, true);
        }
        return true;
    default:
        break;
    }
    // Tested before typing, or control-c would insert a c; an unknown combination returns false
    // and types nothing.
    if (event.modifiers & kControlMask)
        return ControlKey(e, c);
    if (!e->editable || !(UText::IsPrintable(c) || c == '\r'))
        return false;
    if (a == b)
        InsertText(e, a, &c, 1, true);
    else
        ReplaceText(e, a, b - a, &c, 1, true);
    return true;
}

void MouseDown(SEditText* e, const SMouseEvent& event)
{
    FailNil(e);
    if (!e->textH)
        return;
    EnsureLayout(e);
    if (e->textLength == 0)
        return;
    e->dragPending = false;
    const SPoint pt{event.x, event.y};
    const Uint32 o = PointToOffset(e, pt);
    const Uint32 a = e->selStart, b = e->selEnd;
    if (event.modifiers & kModifierControl) {
        OpenLink(e, o);
        return;
    }
    const Uint32 now = Now();
    // Unsigned subtraction survives the wrap of Now: from 0xFFFFFFF0 to 0x10 is 32 ms. The offset
    // must match too.
    const bool repeated = now - e->lastClickTime < UMouse::GetDoubleClickTime() && o == e->lastClickOffset;
    e->lastClickTime = now;
    e->lastClickOffset = o;
    if (event.modifiers & kModifierShift) {
        // Anchors the far end: with 5..9 selected, a click at 12 anchors 5 and one at 2 anchors 9.
        e->anchor = o > a ? a : b;
    } else if (repeated) {
        // Repeats are tested before the inside-selection case, since a third click falls in the
        // word the second selected and would otherwise prepare a drag. Count 1 takes words, higher
        // counts lines.
        ++e->clickCount;
        if (e->clickCount == 1)
            GetWordRange(e, o, e->clickStart, e->clickEnd);
        else
            GetLineRange(e, o, e->clickStart, e->clickEnd);
    } else if (a <= o && o < b) {
        // inside the selection: a move drags it out, a release places the caret
        e->mouseDownPt = pt;
        e->tracking = true;
        e->dragPending = true;
        // MouseMove is not called here, as it would take the pending drag for a real move and
        // start it at once.
        return;
    } else {
        e->clickCount = 0;
        e->anchor = o;
    }
    e->tracking = true;
    MouseMove(e, event);
}

void MouseMove(SEditText* e, const SMouseEvent& event)
{
    FailNil(e);
    UpdateHighlightRegion(e);
    const SPoint pt{event.x, event.y};
    if (e->mouseInside) {
        const bool overSelection =
            !e->tracking && e->selStart < e->selEnd && URegion::ContainsPoint(e->highlightRgn, pt);
        UCursor::Set(overSelection ? kArrowCursor : kIBeamCursor);
    }
    if (!e->tracking)
        return;
    if (e->dragPending) {
        // Both flags are cleared before the drag, so later moves do not start it again and MouseUp
        // does not place the caret.
        e->tracking = false;
        e->dragPending = false;
        DragSelection(e, e->mouseDownPt);
        return;
    }
    Uint32 o = PointToOffset(e, pt);
    if (e->clickCount != 0) {
        Uint32 start = 0, end = 0;
        if (e->clickCount == 1)
            GetWordRange(e, o, start, end);
        else
            GetLineRange(e, o, start, end);
        // Keeps the clicked word or line whole in both directions. With 10..15 clicked, reaching
        // word 20..25 selects from 10 to 25; reaching word 3..6 anchors 15 and extends to 3.
        if (o > e->clickStart) {
            e->anchor = e->clickStart;
            o = end;
        } else {
            e->anchor = e->clickEnd;
            o = start;
        }
    }
    SetSelection(e, e->anchor, o);
}

void MouseUp(SEditText* e, const SMouseEvent& event)
{
    FailNil(e);
    e->tracking = false;
    if (!e->editable)
        SetHighlight(e, false);
    // Still pending means no move came, so the press was a plain click in the selection.
    if (e->dragPending) {
        e->dragPending = false;
        const Uint32 o = PointToOffset(e, {event.x, event.y});
        SetSelection(e, o, o);
    }
}

void MouseEnter(SEditText* e, const SMouseEvent& event)
{
    FailNil(e);
    e->savedCursor = UCursor::Get();
    UCursor::Set(kIBeamCursor);
    // Set before MouseMove, which chooses a cursor only while this is true; a failure clears it
    // again.
    e->mouseInside = true;
    try {
        MouseMove(e, event);
    } catch (...) {
        e->mouseInside = false;
        throw;
    }
}

void MouseLeave(SEditText* e, const SMouseEvent& event)
{
    FailNil(e);
    // Cleared first so MouseMove leaves the restored cursor alone, yet a selection still being
    // tracked goes on following the pointer.
    e->mouseInside = false;
    UCursor::Set(e->savedCursor);
    MouseMove(e, event);
}

} // namespace UEditText

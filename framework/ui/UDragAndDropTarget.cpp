// One of our windows under a drag. The messages are posted to the window and
// run at once (UWindow::PostDragMessage), so the views have answered by the
// time a step returns; a window that went away meanwhile gets nothing more.
// A view may let other steps run while it answers (a wait of its own): each
// step checks afterwards that the drag it started with is still the one
// held, and otherwise leaves the record to the step that replaced it.
#include "framework/base/UError.h"
#include "framework/ui/UDragAndDropPrivate.h"

namespace UDragAndDropPrivate {

namespace {

bool IsLive(const SDropTarget& t)
{
    for (SWindowRecord* r = UWindow::GetFirst(); r; r = r->next)
        if (r == t.window)
            return r->window == t.windowId && r->state != kStateDisposed;
    return false;
}

Uint16 EffectOf(Uint16 action)
{
    return action <= kDragActionLink ? action : Uint16(kDragActionCopy);
}

Uint32 gNextSerial = 0;

void Forget(SDropTarget& t)
{
    UDragAndDrop::DisposeDrag(t.incoming);
    t = SDropTarget{};
}

// Forgets the drag only while it is still the one the step began with.
void ForgetIf(SDropTarget& t, Uint32 serial)
{
    if (t.serial == serial && t.incoming)
        Forget(t);
}

enum class EPosted { Answered, WindowGone, Replaced };

EPosted Post(SDropTarget& t, Uint32 id)
{
    if (!t.incoming || !IsLive(t))
        return EPosted::WindowGone;
    const Uint32 serial = t.serial;
    UWindow::PostDragMessage(t.window, t.incoming, id, t.modifiers, t.x, t.y);
    if (t.serial != serial || !t.incoming)
        return EPosted::Replaced;
    t.effect = EffectOf(t.incoming->action);
    return EPosted::Answered;
}

} // namespace

void TargetEnter(SDropTarget& t, SWindowRecord* window, CDragData* data, Int32 x, Int32 y, Uint16 modifiers)
{
    if (t.window)
        TargetLeave(t);
    t.incoming = UDragAndDrop::NewDrag();
    t.incoming->data = data;
    t.window = window;
    t.windowId = window->window;
    t.x = x;
    t.y = y;
    t.modifiers = modifiers;
    t.serial = ++gNextSerial;
    if (!t.serial)
        t.serial = ++gNextSerial;
    const Uint32 serial = t.serial;
    try {
        if (Post(t, kMsgDragEnter) == EPosted::WindowGone)
            ForgetIf(t, serial);
    } catch (const SError&) {
        // The target is left without a drag.
        ForgetIf(t, serial);
    }
}

void TargetMove(SDropTarget& t, Int32 x, Int32 y, Uint16 modifiers)
{
    if (!t.window || (x == t.x && y == t.y && modifiers == t.modifiers))
        return;
    t.x = x;
    t.y = y;
    t.modifiers = modifiers;
    const Uint32 serial = t.serial;
    try {
        if (Post(t, kMsgDragMove) == EPosted::WindowGone)
            ForgetIf(t, serial);
    } catch (const SError&) {
        ForgetIf(t, serial);
    }
}

void TargetLeave(SDropTarget& t)
{
    if (!t.window)
        return;
    t.modifiers = 0;
    const Uint32 serial = t.serial;
    try {
        Post(t, kMsgDragLeave);
    } catch (const SError&) {
    }
    ForgetIf(t, serial);
}

bool TargetDrop(SDropTarget& t, Int32 x, Int32 y, Uint16 modifiers)
{
    if (!t.window)
        return false;
    t.x = x;
    t.y = y;
    t.modifiers = modifiers;
    bool accepted = false;
    const Uint32 serial = t.serial;
    try {
        if (Post(t, kMsgDrop) == EPosted::Answered) {
            accepted = t.incoming->accepted != 0;
            Post(t, kMsgDragLeave);
        }
    } catch (const SError&) {
    }
    ForgetIf(t, serial);
    return accepted;
}

} // namespace UDragAndDropPrivate

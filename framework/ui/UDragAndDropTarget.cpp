// One of our windows under a drag. The messages are posted to the window and
// run at once (UWindow::PostDragMessage), so the views have answered by the
// time a step returns; a window that went away meanwhile gets nothing more.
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

void Forget(SDropTarget& t)
{
    UDragAndDrop::DisposeDrag(t.incoming);
    t = SDropTarget{};
}

bool Post(SDropTarget& t, Uint32 id)
{
    if (!IsLive(t))
        return false;
    UWindow::PostDragMessage(t.window, t.incoming, id, t.modifiers, t.x, t.y);
    t.effect = EffectOf(t.incoming->action);
    return true;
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
    try {
        if (!Post(t, kMsgDragEnter))
            Forget(t);
    } catch (const SError&) {
        // The target is left without a drag.
        Forget(t);
    }
}

void TargetMove(SDropTarget& t, Int32 x, Int32 y, Uint16 modifiers)
{
    if (!t.window || (x == t.x && y == t.y && modifiers == t.modifiers))
        return;
    t.x = x;
    t.y = y;
    t.modifiers = modifiers;
    try {
        if (!Post(t, kMsgDragMove))
            Forget(t);
    } catch (const SError&) {
        Forget(t);
    }
}

void TargetLeave(SDropTarget& t)
{
    if (!t.window)
        return;
    t.modifiers = 0;
    try {
        Post(t, kMsgDragLeave);
    } catch (const SError&) {
    }
    Forget(t);
}

bool TargetDrop(SDropTarget& t, Int32 x, Int32 y, Uint16 modifiers)
{
    if (!t.window)
        return false;
    t.x = x;
    t.y = y;
    t.modifiers = modifiers;
    bool accepted = false;
    try {
        if (Post(t, kMsgDrop)) {
            accepted = t.incoming->accepted != 0;
            Post(t, kMsgDragLeave);
        }
    } catch (const SError&) {
    }
    Forget(t);
    return accepted;
}

} // namespace UDragAndDropPrivate

// Drags between programs over XDND version 5. As a target every window but
// popups is XdndAware; the framework hears a drag from its first position on
// and answers each position and the drop at once. As a source the helper
// window owns XdndSelection with our offers, follows the pointer over other
// programs' windows and drops on the one that accepted.
#include "platform/display_x11.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <cstring>

namespace platform::display {

namespace {

// Offers larger than one plain reply are not served (no INCR for drags).
constexpr std::size_t kMaxDragReply = 256 * 1024;

// Xlib hands out 32-bit property items as C longs, 8 bytes each on 64-bit Linux. The count is the
// smaller of what was announced and what is there: 3 items in 16 bytes give 2. memcpy avoids
// relying on the buffer's alignment.
std::vector<unsigned long> Longs(const std::vector<std::uint8_t>& bytes, unsigned long items)
{
    std::vector<unsigned long> out(std::min<std::size_t>(items, bytes.size() / sizeof(long)));
    for (std::size_t i = 0; i < out.size(); ++i) {
        long v;
        std::memcpy(&v, bytes.data() + i * sizeof(long), sizeof v);
        out[i] = static_cast<unsigned long>(v);
    }
    return out;
}

} // namespace

void X11Display::SendXdnd(::Window to, const char* type, long a, long b, long c, long d, long e)
{
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = to;
    ev.xclient.message_type = A(type);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = a;
    ev.xclient.data.l[1] = b;
    ev.xclient.data.l[2] = c;
    ev.xclient.data.l[3] = d;
    ev.xclient.data.l[4] = e;
    // A source that went away makes this fail; the error is dropped, and no
    // round trip slows a burst of messages down.
    XSendEvent(mDpy, to, False, NoEventMask, &ev);
}

// True when next makes ev pointless. Window and source must both match, so a position is not
// skipped in favour of one meant for another window or drag.
bool X11Display::IsPositionBefore(const XEvent& ev, const XEvent& next)
{
    // A source that does not wait for our answers: only its last position
    // of a run needs one.
    return ev.type == ClientMessage && next.type == ClientMessage && ev.xclient.window != mHelper &&
           ev.xclient.message_type == A("XdndPosition") && next.xclient.message_type == ev.xclient.message_type &&
           next.xclient.window == ev.xclient.window && next.xclient.data.l[0] == ev.xclient.data.l[0];
}

// False means that the message was not taken here; true also covers messages that are dropped. One
// step runs at a time: ReceiveXdnd calls the framework, and a message handled before that call
// returns finds mInXdnd set and goes to the backlog.
bool X11Display::HandleXdnd(const XClientMessageEvent& ev)
{
    const Atom t = ev.message_type;
    if (ev.window == mHelper && t == A("XdndStatus")) {
        HandleStatus(ev);
        return true;
    }
    if (ev.window == mHelper && t == A("XdndFinished"))
        return true; // only DropOnOther waits for it
    xdnd::Message m;
    if (t == A("XdndEnter"))
        m.type = xdnd::Message::Type::Enter;
    else if (t == A("XdndPosition"))
        m.type = xdnd::Message::Type::Position;
    else if (t == A("XdndLeave"))
        m.type = xdnd::Message::Type::Leave;
    else if (t == A("XdndDrop"))
        m.type = xdnd::Message::Type::Drop;
    else
        return false;
    Window* w = FindX(ev.window);
    if (!w || w->spec.kind == Kind::Popup || ev.format != 32)
        return true;
    for (int i = 0; i < 5; ++i)
        m.data[i] = ev.data.l[i];
    if (mInXdnd) {
        // The framework is still answering a step of this drag: this one
        // waits until it has. Positions in a row keep only the last.
        if (m.type == xdnd::Message::Type::Position && !mXdndBacklog.empty() &&
            mXdndBacklog.back().message_type == t && mXdndBacklog.back().window == ev.window &&
            mXdndBacklog.back().data.l[0] == ev.data.l[0])
            mXdndBacklog.back() = ev;
        else if (mXdndBacklog.size() < kMaxXdndBacklog)
            mXdndBacklog.push_back(ev);
        // Reached with a full backlog too: the message is then dropped but still counts as
        // handled.
        return true;
    }
    mInXdnd = true;
    ReceiveXdnd(*w, m);
    // More messages may join the backlog while a step runs; the test is made anew each turn, so
    // they are taken in order.
    while (!mXdndBacklog.empty() && !mLost) {
        const XClientMessageEvent next = mXdndBacklog.front();
        mXdndBacklog.pop_front();
        // Looked up again, because an earlier step may have destroyed the window.
        Window* nw = FindX(next.window);
        if (!nw)
            continue;
        xdnd::Message nm;
        const Atom nt = next.message_type;
        // Only the four types named above get into the backlog, so what is left over is a drop.
        nm.type = nt == A("XdndEnter")      ? xdnd::Message::Type::Enter
                  : nt == A("XdndPosition") ? xdnd::Message::Type::Position
                  : nt == A("XdndLeave")    ? xdnd::Message::Type::Leave
                                            : xdnd::Message::Type::Drop;
        for (int i = 0; i < 5; ++i)
            nm.data[i] = next.data.l[i];
        ReceiveXdnd(*nw, nm);
    }
    mInXdnd = false;
    return true;
}

// Feeds one message to mDropTarget and turns the resulting step into an event for the framework
// and an answer to the source. The type names are stored before the event goes out, so a handler
// can already call GetDropTypes.
void X11Display::ReceiveXdnd(Window& window, const xdnd::Message& m)
{
    // The framework may destroy the window while it handles the step.
    const ::Window xw = window.xwindow;
    const WindowId id = mByX[xw];
    // Another window of ours still has the drag: only a new enter moves it.
    if (mDropTarget.Active() && id != mDropWindow && m.type != xdnd::Message::Type::Enter)
        return;
    std::vector<unsigned long> list;
    if (xdnd::Target::HasTypeList(m)) {
        Atom type;
        int format;
        unsigned long items;
        // Only the first types are looked at: a list of any length costs one small read.
        auto bytes = ReadProperty(::Window(static_cast<unsigned long>(m.data[0])), A("XdndTypeList"), type, format,
                                  items, false, xdnd::kMaxTypes * 4);
        if (bytes && format == 32 && type == XA_ATOM)
            list = Longs(*bytes, items);
    }
    // Kept because an enter replaces mDropWindow below, while a leave event must go to the window
    // that had the drag.
    const WindowId previous = mDropWindow;
    const xdnd::Step step = mDropTarget.Receive(m, list);
    if (m.type == xdnd::Message::Type::Enter && mDropTarget.Active()) {
        mDropWindow = id;
        mDropTypes.clear();
        for (unsigned long atom : mDropTarget.Types()) {
            // The atoms come from another program and may not exist; such a type is left out of
            // mDropTypes.
            Trap trap(mDpy);
            char* name = XGetAtomName(mDpy, Atom(atom));
            if (trap.Ok() && name)
                mDropTypes.emplace_back(name);
            if (name)
                XFree(name);
        }
    }
    // If Receive left no source behind, the message's own first long stands in.
    const ::Window source = ::Window(mDropTarget.Source() ? mDropTarget.Source() : static_cast<unsigned long>(m.data[0]));
    Event e;
    e.window = id;
    e.time = std::uint32_t(mLastTime);
    e.x = step.x;
    e.y = step.y;
    switch (step.event) {
    case xdnd::Step::Event::Nothing:
        break;
    case xdnd::Step::Event::Enter:
    case xdnd::Step::Event::Move:
        e.type = step.event == xdnd::Step::Event::Enter ? EventType::DragEnter : EventType::DragMove;
        // Cleared before each position, so an earlier yes does not carry over and the source is
        // refused unless the answer is set anew. In the status, 2 asks for every further position
        // and 1 accepts, so 3 is both.
        mDropAnswer = false;
        Emit(e);
        // No rectangle: every position is answered.
        SendXdnd(source, "XdndStatus", long(xw), mDropAnswer ? 3 : 2, 0, 0,
                 mDropAnswer ? long(A("XdndActionCopy")) : 0);
        break;
    case xdnd::Step::Event::Leave:
        e.type = EventType::DragLeave;
        e.window = previous;
        Emit(e);
        // If a drag is still active, mDropWindow names its window and must stay, as when a new
        // enter has pushed out the old drag.
        if (!mDropTarget.Active())
            mDropWindow = 0;
        break;
    case xdnd::Step::Event::Drop:
        e.type = EventType::Drop;
        mDropTime = Time(step.time);
        mDropFinished = false;
        Emit(e);
        // The source waits for an answer, so a drop that the handler did not close with FinishDrop
        // is refused here.
        if (!mDropFinished)
            FinishDrop(false);
        break;
    }
    if (step.finish)
        SendXdnd(::Window(static_cast<unsigned long>(m.data[0])), "XdndFinished", long(xw), 0, 0, 0, 0);
    Flush();
}

std::vector<std::string> X11Display::GetDropTypes() const
{
    return mDropTarget.Active() ? mDropTypes : std::vector<std::string>{};
}

// Must be called before FinishDrop, which ends the drag. A refusal, a timeout and a broken
// transfer all give nullopt.
std::optional<std::string> X11Display::ReadDropData(const std::string& type, std::uint32_t timeoutMs)
{
    if (mLost || !mDropTarget.Active())
        return std::nullopt;
    bool refused = false;
    return Convert(A("XdndSelection"), A(type.c_str()), mDropTime, clock::MonotonicMs() + timeoutMs, refused);
}

void X11Display::FinishDrop(bool accepted)
{
    if (mDropFinished || !mDropTarget.Active())
        return;
    mDropFinished = true;
    const Window* w = Find(mDropWindow);
    // Sent before Reset, while Source still belongs to this drag. A window destroyed meanwhile is
    // reported as 0.
    SendXdnd(::Window(mDropTarget.Source()), "XdndFinished", w ? long(w->xwindow) : 0, accepted ? 1 : 0,
             accepted ? long(A("XdndActionCopy")) : 0, 0, 0);
    mDropTarget.Reset();
    mDropWindow = 0;
    Flush();
}

// Serves the drag's offers in the same order as HandleSelectionRequest, property first and then
// the notice. False leaves the request to that method.
bool X11Display::AnswerDragRequest(const XSelectionRequestEvent& ev)
{
    if (ev.selection != A("XdndSelection") || !mDragging || ev.owner != mHelper)
        return false;
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = mDpy;
    reply.requestor = ev.requestor;
    reply.selection = ev.selection;
    reply.target = ev.target;
    reply.time = ev.time;
    reply.property = None;
    // Older requestors may name no property; by convention the target's atom then serves as the
    // property.
    const Atom property = ev.property == None ? ev.target : ev.property;
    Trap trap(mDpy);
    if (ev.target == A("TARGETS")) {
        std::vector<Atom> targets{A("TARGETS")};
        for (const DragOffer& o : mOffers)
            targets.push_back(A(o.type.c_str()));
        XChangeProperty(mDpy, ev.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(targets.data()), int(targets.size()));
        reply.property = property;
    } else {
        // An offer above kMaxDragReply is passed over as if absent. With no match reply.property
        // stays None, a refusal.
        for (const DragOffer& o : mOffers)
            if (A(o.type.c_str()) == ev.target && o.bytes.size() <= kMaxDragReply) {
                XChangeProperty(mDpy, ev.requestor, property, ev.target, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(o.bytes.data()), int(o.bytes.size()));
                reply.property = property;
                break;
            }
    }
    XSendEvent(mDpy, ev.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
    trap.Ok();
    Flush();
    return true;
}

void X11Display::BeginDrag(WindowId, const std::vector<DragOffer>& offers)
{
    if (mLost)
        return;
    mDragging = true;
    mOffers = offers;
    mDragTarget = 0;
    mDragAccepted = mWaitingStatus = mPositionPending = false;
    std::vector<Atom> types;
    for (const DragOffer& o : mOffers)
        types.push_back(A(o.type.c_str()));
    // The enter message has room for three types only; a target that sees its more-types flag
    // reads the full list from here.
    XChangeProperty(mDpy, mHelper, A("XdndTypeList"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(types.data()), int(types.size()));
    XSetSelectionOwner(mDpy, A("XdndSelection"), mHelper, mLastTime);
    Flush();
}

::Window X11Display::FindDragTarget(std::int32_t x, std::int32_t y, long& version)
{
    ::Window w = mRoot;
    // Down from the root through frames to the window that takes drags.
    for (int depth = 0; depth < 8; ++depth) {
        int cx = 0, cy = 0;
        ::Window child = None;
        Trap trap(mDpy);
        // Each turn steps one level down to the child under the point. The first may find a window
        // manager's frame without XdndAware, the second the program's window within. No child
        // means that nothing there takes drags.
        const Bool ok = XTranslateCoordinates(mDpy, mRoot, w, x, y, &cx, &cy, &child);
        if (!trap.Ok() || !ok || child == None)
            return 0;
        w = child;
        if (mByX.count(w) || w == mHelper)
            return 0;
        Atom type;
        int format;
        unsigned long items;
        auto bytes = ReadProperty(w, A("XdndAware"), type, format, items, false);
        if (bytes && format == 32 && type == XA_ATOM && items >= 1) {
            const long v = long(Longs(*bytes, items)[0]);
            if (v < xdnd::kOldestVersion)
                return 0;
            version = std::min(v, xdnd::kVersion);
            return w;
        }
    }
    return 0;
}

void X11Display::SendPosition()
{
    SendXdnd(mDragTarget, "XdndPosition", long(mHelper), 0, xdnd::PackPoint(mDragX, mDragY), long(mLastTime),
             long(A("XdndActionCopy")));
    // One position is under way at a time: until HandleStatus clears this, DragOver only notes the
    // newest point. Three moves during the wait thus cost one message.
    mWaitingStatus = true;
    mPositionPending = false;
}

void X11Display::HandleStatus(const XClientMessageEvent& ev)
{
    // A late status from a window the pointer has left must not decide for the present target.
    if (!mDragging || mDragTarget == 0 || ::Window(static_cast<unsigned long>(ev.data.l[0])) != mDragTarget)
        return;
    mDragAccepted = ev.data.l[1] & 1;
    mWaitingStatus = false;
    if (mPositionPending)
        SendPosition();
    Flush();
}

// Does not wait, so the state returned is the last one known and may belong to an earlier point;
// AwaitDragAnswer waits for the current one.
DragTargetState X11Display::DragOver(std::int32_t x, std::int32_t y)
{
    if (!mDragging || mLost)
        return DragTargetState::NoTarget;
    long version = 0;
    const ::Window target = FindDragTarget(x, y, version);
    if (target != mDragTarget) {
        if (mDragTarget)
            SendXdnd(mDragTarget, "XdndLeave", long(mHelper), 0, 0, 0, 0);
        mDragTarget = target;
        mDragVersion = version;
        mDragAccepted = mWaitingStatus = mPositionPending = false;
        if (target) {
            long types[3] = {};
            for (std::size_t i = 0; i < 3 && i < mOffers.size(); ++i)
                types[i] = long(A(mOffers[i].type.c_str()));
            // The version sits in the top byte and bit 0 announces more than three types: version
            // 5 with four offers gives 0x05000001.
            SendXdnd(target, "XdndEnter", long(mHelper), (version << 24) | (mOffers.size() > 3 ? 1 : 0), types[0],
                     types[1], types[2]);
        }
    }
    if (!mDragTarget)
        return DragTargetState::NoTarget;
    // A pointer at rest sends its point again once the last one is answered, so the target can
    // change its answer; while an answer is due, the same point would add nothing.
    if (x != mDragX || y != mDragY || !mWaitingStatus) {
        mDragX = x;
        mDragY = y;
        if (mWaitingStatus)
            mPositionPending = true;
        else
            SendPosition();
    }
    Flush();
    return mDragAccepted ? DragTargetState::Accepts : DragTargetState::Refuses;
}

DragTargetState X11Display::AwaitDragAnswer(std::uint32_t timeoutMs)
{
    if (!mDragging || mLost || !mDragTarget)
        return DragTargetState::NoTarget;
    const std::uint64_t deadline = clock::MonotonicMs() + timeoutMs;
    XEvent ev;
    // A status can set off the pending position, which sets mWaitingStatus again, so both flags
    // must be down. A timeout leaves the last known answer.
    while (mWaitingStatus || mPositionPending) {
        if (!WaitForEvent(ClientMessage, deadline, ev, mHelper, 0))
            break;
        HandleXdnd(ev.xclient);
    }
    return mDragAccepted ? DragTargetState::Accepts : DragTargetState::Refuses;
}

bool X11Display::DropOnOther(std::uint32_t timeoutMs)
{
    if (!mDragging || mLost || !mDragTarget)
        return false;
    const std::uint64_t deadline = clock::MonotonicMs() + timeoutMs;
    XEvent ev;
    // The answer to the last position decides.
    AwaitDragAnswer(timeoutMs);
    const ::Window target = mDragTarget;
    // A target that never answered counts as refusing, since DragOver cleared the flag on entering
    // it.
    if (!mDragAccepted) {
        SendXdnd(target, "XdndLeave", long(mHelper), 0, 0, 0, 0);
        mDragTarget = 0;
        Flush();
        return false;
    }
    SendXdnd(target, "XdndDrop", long(mHelper), 0, long(mLastTime), 0, 0);
    Flush();
    mDragTarget = 0;
    // mDragging has to stay set during this wait: the target may read the offers now, and
    // WaitForEvent serves it through AnswerDragRequest.
    while (WaitForEvent(ClientMessage, deadline, ev, mHelper, 0)) {
        // Before version 5 the message carries no verdict, so its arrival alone counts as success.
        if (ev.xclient.message_type == A("XdndFinished") &&
            ::Window(static_cast<unsigned long>(ev.xclient.data.l[0])) == target)
            return mDragVersion < 5 || (ev.xclient.data.l[1] & 1);
    }
    return false;
}

void X11Display::EndDrag()
{
    if (!mDragging)
        return;
    if (mDragTarget && !mLost)
        SendXdnd(mDragTarget, "XdndLeave", long(mHelper), 0, 0, 0, 0);
    mDragTarget = 0;
    mDragging = false;
    mOffers.clear();
    // Gives up XdndSelection only while the helper still holds it and no text set by OwnSelection
    // depends on it.
    if (!mLost && XGetSelectionOwner(mDpy, A("XdndSelection")) == mHelper && !mOwned[int(Selection::DragAndDrop)].ours)
        XSetSelectionOwner(mDpy, A("XdndSelection"), None, mLastTime);
    Flush();
}

} // namespace platform::display

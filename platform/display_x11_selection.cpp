// Selections (CLIPBOARD, PRIMARY and XdndSelection): owning them with text
// offered as UTF8_STRING and STRING (INCR for large texts), and reading
// another program's with a bounded wait on the X connection alone.
#include "platform/display_x11.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <algorithm>

namespace platform::display {

namespace {

// The largest piece of text sent in one request. Xlib counts request sizes in 4-byte units, and
// taking half leaves room for the request's header: 65535 units are 262140 bytes, so a piece is
// 131070. XExtendedMaxRequestSize gives 0 when the server lacks big requests.
std::size_t ChunkSize(::Display* dpy)
{
    long units = XExtendedMaxRequestSize(dpy);
    if (units == 0)
        units = XMaxRequestSize(dpy);
    const std::size_t bytes = std::size_t(units) * 4;
    return std::min<std::size_t>(bytes / 2, 256 * 1024);
}

} // namespace

Atom X11Display::SelectionAtom(Selection which)
{
    switch (which) {
    case Selection::Clipboard: return A("CLIPBOARD");
    case Selection::Primary: return XA_PRIMARY;
    default: return A("XdndSelection");
    }
}

void X11Display::OwnSelection(Selection which, const std::string& utf8, const std::string& latin1)
{
    if (mLost)
        return;
    Owned& o = mOwned[int(which)];
    o.utf8 = utf8;
    o.latin1 = latin1;
    const Atom sel = SelectionAtom(which);
    XSetSelectionOwner(mDpy, sel, mHelper, mLastTime);
    // The server ignores a claim older than the last change of owner and reports no error, so only
    // asking back tells whether it worked.
    o.ours = XGetSelectionOwner(mDpy, sel) == mHelper;
    Flush();
}

bool X11Display::OwnsSelection(Selection which) const
{
    return mOwned[int(which)].ours;
}

// Once ours is false, ReadSelection asks the new owner instead of returning the old text.
void X11Display::HandleSelectionClear(const XSelectionClearEvent& ev)
{
    for (Selection s : {Selection::Clipboard, Selection::Primary, Selection::DragAndDrop})
        if (SelectionAtom(s) == ev.selection) {
            Owned& o = mOwned[int(s)];
            o.ours = false;
            o.utf8.clear();
            o.latin1.clear();
        }
}

// An answer has two steps in a fixed order: the data goes into a property on the requestor's
// window, then SelectionNotify names that property. AnswerDragRequest gets the first look, for the
// offers of a running drag.
void X11Display::HandleSelectionRequest(const XSelectionRequestEvent& ev)
{
    if (AnswerDragRequest(ev))
        return;
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = mDpy;
    reply.requestor = ev.requestor;
    reply.selection = ev.selection;
    reply.target = ev.target;
    reply.time = ev.time;
    // None tells the requestor no; it stands unless a branch below has written the property.
    reply.property = None;
    const Owned* owned = nullptr;
    for (Selection s : {Selection::Clipboard, Selection::Primary, Selection::DragAndDrop})
        if (SelectionAtom(s) == ev.selection && mOwned[int(s)].ours)
            owned = &mOwned[int(s)];
    const Atom utf8 = A("UTF8_STRING");
    // answer.offer indexes this list. TEXT is served like UTF8_STRING, with the UTF-8 bytes and
    // type.
    const std::vector<std::uint64_t> offered{utf8, XA_STRING, A("TEXT")};
    const SelectionAnswer answer = AnswerSelection({ev.selection, ev.target, ev.property, ev.owner},
                                                   owned && ev.owner == mHelper, A("TARGETS"), offered);
    const Atom property = Atom(answer.property);
    Trap trap(mDpy);
    if (answer.kind == SelectionAnswer::Kind::Targets) {
        const Atom targets[] = {A("TARGETS"), utf8, XA_STRING, A("TEXT")};
        XChangeProperty(mDpy, ev.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(targets), 4);
        reply.property = property;
    } else if (answer.kind == SelectionAnswer::Kind::Offer) {
        const bool latin = offered[answer.offer] == XA_STRING;
        const std::string& data = latin ? owned->latin1 : owned->utf8;
        const Atom type = latin ? XA_STRING : utf8;
        if (data.size() > ChunkSize(mDpy)) {
            // Too large for one request: INCR, one piece per deletion.
            const long size = long(data.size());
            // Must come before the INCR property is written, or the deletion that starts the
            // transfer could go unseen by ContinueOutgoing.
            XSelectInput(mDpy, ev.requestor, PropertyChangeMask);
            XChangeProperty(mDpy, ev.requestor, property, A("INCR"), 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&size), 1);
            auto out = std::make_unique<Outgoing>();
            out->requestor = ev.requestor;
            out->property = property;
            out->type = type;
            // A copy, so that a new OwnSelection or a SelectionClear does not change a transfer
            // under way.
            out->data = data;
            mOutgoing.push_back(std::move(out));
        } else {
            XChangeProperty(mDpy, ev.requestor, property, type, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
        }
        reply.property = property;
    }
    XSendEvent(mDpy, ev.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
    // After a failed write no deletion may ever come from this requestor, and its transfers would
    // stay in the list.
    if (!trap.Ok())
        mOutgoing.erase(std::remove_if(mOutgoing.begin(), mOutgoing.end(),
                                       [&](const auto& o) { return o->requestor == ev.requestor; }),
                        mOutgoing.end());
}

// Sends the next piece each time the requestor deletes the last one. With pieces of 262144, a text
// of 600000 bytes goes out as 262144, 262144, 75712 and 0 bytes. Our own writes raise
// PropertyNotify too, but with PropertyNewValue.
void X11Display::ContinueOutgoing(const XPropertyEvent& ev)
{
    if (ev.state != PropertyDelete)
        return;
    for (auto it = mOutgoing.begin(); it != mOutgoing.end(); ++it) {
        Outgoing& o = **it;
        if (o.requestor != ev.window || o.property != ev.atom)
            continue;
        const std::size_t n = std::min(ChunkSize(mDpy), o.data.size() - o.offset);
        Trap trap(mDpy);
        XChangeProperty(mDpy, o.requestor, o.property, o.type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(o.data.data() + o.offset), int(n));
        o.offset += n;
        // The empty piece ends the transfer; a requestor that went away ends it too.
        if (n == 0 || !trap.Ok()) {
            XSelectInput(mDpy, o.requestor, NoEventMask);
            // Ends the life of both o and it, hence the return below instead of another turn of
            // the loop.
            mOutgoing.erase(it);
        }
        Flush();
        return;
    }
}

// Takes events off the connection until one matches; those passed over keep their order in
// mDeferred. Selection requests cannot wait with them: in DropOnOther the target may need to read
// our offers before it can finish.
bool X11Display::WaitForEvent(int type, std::uint64_t deadline, XEvent& out, ::Window window, Atom property)
{
    for (;;) {
        if (mLost)
            return false;
        // Drained before the clock is looked at, so an event that has already arrived is found
        // even past the deadline.
        while (XPending(mDpy) > 0) {
            XEvent ev;
            XNextEvent(mDpy, &ev);
            if (ev.type == type && ev.xany.window == window &&
                (type != PropertyNotify || (ev.xproperty.atom == property && ev.xproperty.state == PropertyNewValue))) {
                out = ev;
                return true;
            }
            // Others asking for our selections are answered at once; the rest waits.
            if (ev.type == SelectionRequest)
                HandleSelectionRequest(ev.xselectionrequest);
            else
                mDeferred.push_back(ev);
        }
        const std::uint64_t now = clock::MonotonicMs();
        if (now >= deadline)
            return false;
        pollfd fd{ConnectionNumber(mDpy), POLLIN, 0};
        // The cap keeps the cast to int in range; a longer wait just takes more turns.
        poll(&fd, 1, int(std::min<std::uint64_t>(deadline - now, 1000)));
    }
}

// Sets refused only when the owner answered with no property; a timeout or a broken transfer gives
// nullopt with refused false. ReadSelection relies on the difference to decide whether to try
// another target.
std::optional<std::string> X11Display::Convert(Atom selection, Atom target, Time time, std::uint64_t deadline,
                                               bool& refused)
{
    refused = false;
    const Atom property = A("MIROLAN_SELECTION");
    XDeleteProperty(mDpy, mHelper, property);
    XConvertSelection(mDpy, selection, target, property, mHelper, time);
    Flush();
    XEvent ev;
    // The notice of the property's first value comes before SelectionNotify and lands in
    // mDeferred, so the INCR loop below does not mistake it for a piece.
    if (!WaitForEvent(SelectionNotify, deadline, ev, mHelper, 0))
        return std::nullopt;
    if (ev.xselection.property == None) {
        refused = true;
        return std::nullopt;
    }
    Atom type;
    int format;
    unsigned long items;
    auto bytes = ReadProperty(mHelper, property, type, format, items, true);
    if (!bytes)
        return std::nullopt;
    IncomingText in;
    PropertyData first{format, items, bytes->data(), bytes->size()};
    auto status = in.Begin(type == A("INCR"), first);
    // One deadline spans all pieces. Leaving by break keeps status at More, so the part received
    // so far is discarded below and not returned as the whole text.
    while (status == IncomingText::Step::More) {
        if (!WaitForEvent(PropertyNotify, deadline, ev, mHelper, property))
            break;
        auto piece = ReadProperty(mHelper, property, type, format, items, true);
        if (!piece)
            break;
        PropertyData p{format, items, piece->data(), piece->size()};
        status = in.Piece(p);
    }
    XDeleteProperty(mDpy, mHelper, property);
    Flush();
    if (status != IncomingText::Step::Done)
        return std::nullopt;
    return in.Take();
}

std::optional<SelectionText> X11Display::ReadSelection(Selection which, std::uint32_t timeoutMs)
{
    if (mLost)
        return std::nullopt;
    const Owned& own = mOwned[int(which)];
    if (own.ours)
        return SelectionText{SelectionText::Encoding::UTF8, own.utf8};
    const Atom sel = SelectionAtom(which);
    if (XGetSelectionOwner(mDpy, sel) == None)
        return std::nullopt;
    // Shared by both tries: of 500 ms, a refusal after 200 leaves 300 for STRING.
    const std::uint64_t deadline = clock::MonotonicMs() + timeoutMs;
    // UTF-8 first; Latin-1 only from an owner that refuses UTF-8.
    for (Atom target : {A("UTF8_STRING"), Atom(XA_STRING)}) {
        bool refused = false;
        auto text = Convert(sel, target, mLastTime, deadline, refused);
        if (refused)
            continue;
        if (!text)
            return std::nullopt;
        return SelectionText{target == Atom(XA_STRING) ? SelectionText::Encoding::Latin1
                                                       : SelectionText::Encoding::UTF8,
                             std::move(*text)};
    }
    return std::nullopt;
}

} // namespace platform::display

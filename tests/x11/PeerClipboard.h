// Another program's side of the clipboard, written with plain Xlib on its
// own connection and thread: it reads ours and serves its own, whole or in
// INCR pieces, and as a hostile owner an INCR transfer that never ends.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>

// The peer's side of the clipboard, on its own connection and thread.
struct PeerClipboard {
    ::Display* dpy;
    // A window that is never mapped. Read uses it as the requestor on which the answer is left,
    // and Serve as the owner of the selection.
    Window window;
    Atom clipboard, utf8, property;
    // The connection is borrowed: no destructor closes it, so whoever opened it has to.
    explicit PeerClipboard(::Display* d) : dpy(d)
    {
        window = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
        clipboard = XInternAtom(dpy, "CLIPBOARD", False);
        utf8 = XInternAtom(dpy, "UTF8_STRING", False);
        property = XInternAtom(dpy, "PEER_TEXT", False);
        XSync(dpy, False);
    }
    // Waits up to ms for one event of any kind and leaves the sorting to the caller. False means
    // that the time ran out.
    bool Next(XEvent& ev, int ms)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            // Xlib's own queue is asked before the socket is polled, as an event already read from
            // the socket would not wake poll. XPending also sends the requests still waiting to go
            // out.
            if (XPending(dpy)) {
                XNextEvent(dpy, &ev);
                return true;
            }
            pollfd p{ConnectionNumber(dpy), POLLIN, 0};
            poll(&p, 1, 20);
        }
        return false;
    }
    std::string TakeProperty(Atom& type)
    {
        int format;
        unsigned long items, after;
        unsigned char* data = nullptr;
        // The True deletes the property once it has been read to its end, and during INCR that
        // deletion is what asks the owner for the next piece. The length counts 32-bit units, so 1
        // << 22 allows 16 MiB.
        XGetWindowProperty(dpy, window, property, 0, 1 << 22, True, AnyPropertyType, &type, &format, &items, &after,
                           &data);
        // Xlib hands out format 32 items as C longs, so a single item is 8 bytes where long has 64
        // bits, not 4.
        std::string s(reinterpret_cast<char*>(data), data ? items * (format == 32 ? sizeof(long) : 1) : 0);
        if (data)
            XFree(data);
        return s;
    }
    // Reads the clipboard as UTF-8, following INCR when the owner uses it.
    std::string Read(bool* incremental = nullptr)
    {
        // Chosen before the request, so that no change of the property is missed once the owner
        // starts to write.
        XSelectInput(dpy, window, PropertyChangeMask);
        XConvertSelection(dpy, clipboard, utf8, property, window, CurrentTime);
        XFlush(dpy);
        XEvent ev;
        // The 5 seconds start anew with each event, so they limit the silence between events and
        // not the whole read. Failures come back as a word in angle brackets.
        while (Next(ev, 5000))
            if (ev.type == SelectionNotify) {
                if (ev.xselection.property == None)
                    return "<refused>";
                Atom type;
                // If this is the INCR announcement, taking it has already deleted it, and so has
                // asked for the first piece.
                std::string s = TakeProperty(type);
                if (type != XInternAtom(dpy, "INCR", False))
                    return s;
                if (incremental)
                    *incremental = true;
                // Each deletion asks for the next piece; an empty one ends.
                std::string all;
                while (Next(ev, 5000)) {
                    // Skips the notices of this side's own deletions. The notice for the
                    // announcement itself came before the SelectionNotify, when the owner writes
                    // first and replies afterwards as Serve does, so the outer loop has used it up
                    // and it is not taken for a piece.
                    if (ev.type != PropertyNotify || ev.xproperty.atom != property ||
                        ev.xproperty.state != PropertyNewValue)
                        continue;
                    const std::string piece = TakeProperty(type);
                    XFlush(dpy);
                    if (piece.empty())
                        return all;
                    all += piece;
                }
                // The pieces stopped coming for 5 seconds before an empty one arrived.
                return "<cut>";
            }
        return "<timeout>";
    }
    // How an INCR transfer goes on: to its end, for ever (the text again
    // and again, never the empty piece), or not at all after its start.
    enum class Incr { Ends, Endless, Stalls };
    // Serves the clipboard; texts above chunk bytes go INCR, announcing
    // announced bytes (the real size when 0).
    void Serve(const std::string& text, std::atomic<bool>& stop, std::size_t chunk = 1 << 30, long announced = 0,
               Incr incr = Incr::Ends)
    {
        // Takes the clipboard, and the XSync has the server handle that before the loop starts.
        // Serving goes on until stop is set, which is looked at again after at most about 50 ms
        // without events.
        XSetSelectionOwner(dpy, clipboard, window, CurrentTime);
        XSync(dpy, False);
        XEvent ev;
        Window requestor = 0;
        Atom requestorProperty = 0;
        // The state of one INCR transfer. A new request that goes INCR starts it over for the new
        // requestor.
        std::size_t sent = 0;
        bool sending = false;
        while (!stop) {
            if (!Next(ev, 50))
                continue;
            if (ev.type == PropertyNotify && sending && ev.xproperty.window == requestor &&
                ev.xproperty.atom == requestorProperty && ev.xproperty.state == PropertyDelete) {
                // The announcement was sent but no deletion is answered, so the reader waits for a
                // first piece that does not come.
                if (incr == Incr::Stalls)
                    continue;
                // Starts the text again instead of letting the next piece be empty, which would
                // end the transfer.
                if (incr == Incr::Endless && sent == text.size())
                    sent = 0;
                // With a chunk of 4, ten bytes go as 4, 4 and 2. The next deletion gets 0 bytes,
                // which tells the reader that it has everything.
                const std::size_t n = std::min(chunk, text.size() - sent);
                XChangeProperty(dpy, requestor, requestorProperty, utf8, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(text.data() + sent), int(n));
                sent += n;
                // After the empty piece the transfer is over, so the reader's deletion of that
                // piece is not answered.
                sending = n > 0;
                XFlush(dpy);
                continue;
            }
            if (ev.type == SelectionRequest && text.size() > chunk) {
                const XSelectionRequestEvent& r = ev.xselectionrequest;
                requestor = r.requestor;
                requestorProperty = r.property;
                // Asks for property notices on the other program's window, before the announcement
                // is written, so that its first deletion is seen. Event masks are kept per client,
                // so the requestor's own choice is not disturbed.
                XSelectInput(dpy, requestor, PropertyChangeMask);
                // A long, as Xlib expects for format 32 data whatever the size of long.
                const long size = announced ? announced : long(text.size());
                XChangeProperty(dpy, requestor, requestorProperty, XInternAtom(dpy, "INCR", False), 32,
                                PropModeReplace, reinterpret_cast<const unsigned char*>(&size), 1);
                XSelectionEvent reply{};
                reply.type = SelectionNotify;
                reply.requestor = r.requestor;
                reply.selection = r.selection;
                reply.target = r.target;
                reply.time = r.time;
                reply.property = r.property;
                // Sent after the property is written, since the requestor reads it as soon as this
                // arrives. With an event mask of 0 it goes to the client that made the window.
                XSendEvent(dpy, r.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
                XFlush(dpy);
                sent = 0;
                sending = true;
                continue;
            }
            if (ev.type == SelectionRequest) {
                const XSelectionRequestEvent& r = ev.xselectionrequest;
                XSelectionEvent reply{};
                reply.type = SelectionNotify;
                reply.requestor = r.requestor;
                reply.selection = r.selection;
                reply.target = r.target;
                reply.time = r.time;
                // None tells the requestor that it is refused. It stays for each target other than
                // UTF8_STRING, a question for the list of targets included.
                reply.property = None;
                if (r.target == utf8) {
                    XChangeProperty(dpy, r.requestor, r.property, utf8, 8, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
                    reply.property = r.property;
                }
                XSendEvent(dpy, r.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
                XFlush(dpy);
            }
        }
    }
};

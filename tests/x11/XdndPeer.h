// Another program that speaks XDND, written with plain Xlib on a connection
// of its own and run on a thread of the test: as a source it drops a
// text/uri-list (or up to three types of its choice) on a window; as a target it is a window that takes text.
// Every wait is bounded, so a program that does not answer fails the test
// instead of hanging it.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class XdndPeer {
public:
    explicit XdndPeer(const std::string& display) : mDpy(XOpenDisplay(display.c_str())) {}
    ~XdndPeer()
    {
        if (mThread.joinable())
            mThread.join();
        if (mDpy)
            XCloseDisplay(mDpy);
    }
    bool Ok() const { return mDpy != nullptr; }

    // What the peer saw.
    std::atomic<bool> done{false};
    // As a target: the positions answered so far. A source sends the next
    // one only once it has the answer to the last.
    std::atomic<int> positions{0};
    bool statusAccepted = false, finishedAccepted = false;
    std::vector<std::string> types;
    std::string received;

    // Drags the list onto target at the root point and drops it there.
    void StartDropping(Window target, int rootX, int rootY, std::string uriList)
    {
        StartDropping(target, rootX, rootY, Offers{{"text/uri-list", std::move(uriList)}});
    }
    // Each type with its bytes, in the order offered; at most three.
    using Offers = std::vector<std::pair<std::string, std::string>>;
    void StartDropping(Window target, int rootX, int rootY, Offers offers)
    {
        mThread = std::thread([this, target, rootX, rootY, offers = std::move(offers)] {
            Drop(target, rootX, rootY, offers);
            done = true;
        });
    }
    // A window at the root rectangle that accepts text drops; Window() is
    // valid once StartTaking returned.
    void StartTaking(int x, int y, int w, int h)
    {
        mWindow = XCreateSimpleWindow(mDpy, DefaultRootWindow(mDpy), x, y, unsigned(w), unsigned(h), 0, 0, 0);
        const long version = 5;
        XChangeProperty(mDpy, mWindow, A("XdndAware"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&version), 1);
        XMapRaised(mDpy, mWindow);
        XSync(mDpy, False);
        mThread = std::thread([this] {
            Take();
            done = true;
        });
    }
    Window GetWindow() const { return mWindow; }

private:
    Atom A(const char* name) { return XInternAtom(mDpy, name, False); }

    // The next event, waiting at most until the deadline.
    bool Next(XEvent& ev, std::chrono::steady_clock::time_point deadline)
    {
        while (XPending(mDpy) == 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                   std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            pollfd fd{ConnectionNumber(mDpy), POLLIN, 0};
            poll(&fd, 1, int(std::min<long>(left.count(), 100)));
        }
        XNextEvent(mDpy, &ev);
        return true;
    }

    void Send(Window to, Atom type, long a, long b, long c, long d, long e)
    {
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = to;
        ev.xclient.message_type = type;
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = a;
        ev.xclient.data.l[1] = b;
        ev.xclient.data.l[2] = c;
        ev.xclient.data.l[3] = d;
        ev.xclient.data.l[4] = e;
        XSendEvent(mDpy, to, False, NoEventMask, &ev);
        XFlush(mDpy);
    }

    void Drop(Window target, int x, int y, const Offers& offers)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        const Window source = XCreateSimpleWindow(mDpy, DefaultRootWindow(mDpy), 0, 0, 1, 1, 0, 0, 0);
        long typeWords[3] = {};
        for (std::size_t i = 0; i < offers.size() && i < 3; ++i)
            typeWords[i] = long(A(offers[i].first.c_str()));
        XSetSelectionOwner(mDpy, A("XdndSelection"), source, CurrentTime);
        Send(target, A("XdndEnter"), long(source), 5L << 24, typeWords[0], typeWords[1], typeWords[2]);
        Send(target, A("XdndPosition"), long(source), 0, long((unsigned(x) << 16) | unsigned(y)), CurrentTime,
             long(A("XdndActionCopy")));
        XEvent ev;
        while (Next(ev, deadline)) {
            if (ev.type == ClientMessage && ev.xclient.message_type == A("XdndStatus")) {
                statusAccepted = ev.xclient.data.l[1] & 1;
                Send(target, A("XdndDrop"), long(source), 0, CurrentTime, 0, 0);
            } else if (ev.type == SelectionRequest) {
                XSelectionEvent reply{};
                reply.type = SelectionNotify;
                reply.requestor = ev.xselectionrequest.requestor;
                reply.selection = ev.xselectionrequest.selection;
                reply.target = ev.xselectionrequest.target;
                reply.time = ev.xselectionrequest.time;
                reply.property = None;
                for (const auto& [type, bytes] : offers)
                    if (ev.xselectionrequest.target == A(type.c_str())) {
                        XChangeProperty(mDpy, reply.requestor, ev.xselectionrequest.property,
                                        ev.xselectionrequest.target, 8, PropModeReplace,
                                        reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
                        reply.property = ev.xselectionrequest.property;
                    }
                XSendEvent(mDpy, reply.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
                XFlush(mDpy);
            } else if (ev.type == ClientMessage && ev.xclient.message_type == A("XdndFinished")) {
                finishedAccepted = ev.xclient.data.l[1] & 1;
                break;
            }
        }
        XDestroyWindow(mDpy, source);
        XSync(mDpy, False);
    }

    void Take()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        Window source = 0;
        XEvent ev;
        while (Next(ev, deadline)) {
            if (ev.type == ClientMessage && ev.xclient.message_type == A("XdndEnter")) {
                source = Window(ev.xclient.data.l[0]);
                for (int i = 2; i < 5; ++i)
                    if (ev.xclient.data.l[i]) {
                        char* name = XGetAtomName(mDpy, Atom(ev.xclient.data.l[i]));
                        types.emplace_back(name);
                        XFree(name);
                    }
            } else if (ev.type == ClientMessage && ev.xclient.message_type == A("XdndPosition")) {
                Send(source, A("XdndStatus"), long(mWindow), 3, 0, 0, long(A("XdndActionCopy")));
                ++positions;
            } else if (ev.type == ClientMessage && ev.xclient.message_type == A("XdndDrop")) {
                XConvertSelection(mDpy, A("XdndSelection"), A("UTF8_STRING"), A("PEER_DROP"), mWindow,
                                  Time(ev.xclient.data.l[2]));
                XFlush(mDpy);
            } else if (ev.type == SelectionNotify) {
                if (ev.xselection.property != None) {
                    Atom type;
                    int format;
                    unsigned long items, after;
                    unsigned char* data = nullptr;
                    XGetWindowProperty(mDpy, mWindow, A("PEER_DROP"), 0, 65536, True, AnyPropertyType, &type, &format,
                                       &items, &after, &data);
                    if (data) {
                        received.assign(reinterpret_cast<char*>(data), items);
                        XFree(data);
                    }
                }
                Send(source, A("XdndFinished"), long(mWindow), 1, long(A("XdndActionCopy")), 0, 0);
                break;
            }
        }
        XSync(mDpy, False);
    }

    ::Display* mDpy;
    Window mWindow = 0;
    std::thread mThread;
};

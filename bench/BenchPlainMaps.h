// The X server's own part of a burst of windows: a plain Xlib client asks
// of the server per window what the program asks, and nothing else. Beside
// the program's standing windows (a tool bar over a chat, one group with
// every window, the chat focused), each window is made with the program's
// attributes and properties (its icon written twice, as the program gives
// the default icon first; transient for the main window, as every window
// of a burst is; resizable or not as the program's, with its size limits
// and frame buttons: under a manager a resizable window's frame has more
// windows of the server's), placed where the program places it, stacked
// and focused as the program does, and painted as it is exposed: at the first expose
// one shared-memory image of the window's size, attached and waited for,
// then put; at each later one the part exposed put again from it. The time
// runs until every window is mapped. What the server (and a window manager) spends here grows with
// the windows shown, whatever the client: the floor under the program.
//  - On top, bare: raised, focused, raised again, and the upper layer (the
//    tool bar; nothing over a dialog) raised back over it. Under a manager
//    the focus is asked of the manager instead.
//  - At the back, bare: stacked under the window before it while unmapped;
//    under a manager lowered after its map, as the manager stacks frames.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace bench {

// A burst's windows as the program makes them.
struct PlainBurst {
    int width = 0, height = 0; // the content
    bool atBack = false;       // shown under the one before, without the focus
    bool dialog = false;       // a modal alert: no border, the modal layer
    bool managed = false;      // a window manager runs
    int minWidth = 0, minHeight = 0; // resizable down to this size; 0: a fixed size
    bool resizable() const { return minWidth > 0; }
};

// Milliseconds a window for n windows, -1 without a display or shared
// memory, or when a burst is not all mapped within a minute.
inline double PlainMapsPerWindow(const std::string& display, std::size_t n, const PlainBurst& kind)
{
    Display* x = XOpenDisplay(display.c_str());
    if (!x)
        return -1;
    int shmMajor = 0, shmMinor = 0;
    Bool shmPixmaps = False;
    if (!XShmQueryVersion(x, &shmMajor, &shmMinor, &shmPixmaps)) {
        XCloseDisplay(x);
        return -1;
    }
    const int screen = DefaultScreen(x);
    const Window root = DefaultRootWindow(x);
    auto atom = [&](const char* name) { return XInternAtom(x, name, False); };
    const Atom utf8 = atom("UTF8_STRING"), userTime = atom("_NET_WM_USER_TIME"), state = atom("_NET_WM_STATE");
    const Atom names[] = {atom("_NET_WM_NAME"), XA_WM_NAME, atom("_NET_WM_ICON_NAME"), XA_WM_ICON_NAME};
    const Atom motif = atom("_MOTIF_WM_HINTS"), windowType = atom("_NET_WM_WINDOW_TYPE"), icon = atom("_NET_WM_ICON");
    const Atom frameExtents = atom("_NET_REQUEST_FRAME_EXTENTS"), activeWindow = atom("_NET_ACTIVE_WINDOW");
    const Atom xdndAware = atom("XdndAware"), pid = atom("_NET_WM_PID"), leader = atom("WM_CLIENT_LEADER");
    Atom protocols[] = {atom("WM_DELETE_WINDOW"), atom("WM_TAKE_FOCUS"), atom("_NET_WM_PING")};
    const Atom type = atom(kind.dialog ? "_NET_WM_WINDOW_TYPE_DIALOG" : "_NET_WM_WINDOW_TYPE_NORMAL");
    const Atom modal = atom("_NET_WM_STATE_MODAL");
    auto message = [&](Window w, Atom what, long a, long b, long c) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = what;
        e.xclient.format = 32;
        e.xclient.data.l[0] = a;
        e.xclient.data.l[1] = b;
        e.xclient.data.l[2] = c;
        XSendEvent(x, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    };
    auto cardinal = [&](Window w, Atom what, Atom as, long value) {
        XChangeProperty(x, w, what, as, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&value), 1);
    };

    // The program's standing windows: its tool bar (the upper layer, the
    // main window) over its public chat.
    XSetWindowAttributes a{};
    a.background_pixel = WhitePixel(x, screen);
    a.event_mask = StructureNotifyMask | FocusChangeMask;
    const Window toolbar = XCreateWindow(x, root, 64, 20, 454, 50, 0, CopyFromParent, InputOutput, CopyFromParent,
                                         CWBackPixel | CWEventMask, &a);
    const Window chat = XCreateWindow(x, root, 20, 600, 496, 120, 1, CopyFromParent, InputOutput, CopyFromParent,
                                      CWBackPixel | CWEventMask, &a);
    // The group's leader, never mapped: every window of the program is one group.
    const Window group = XCreateWindow(x, root, -10, -10, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent, 0, &a);
    for (Window w : {toolbar, chat}) {
        XWMHints hints{};
        hints.flags = InputHint | StateHint | WindowGroupHint;
        hints.input = True;
        hints.initial_state = NormalState;
        hints.window_group = group;
        XSetWMHints(x, w, &hints);
    }
    XMapWindow(x, chat);
    XMapWindow(x, toolbar);

    const int border = kind.dialog ? 0 : 1;
    const int left = (DisplayWidth(x, screen) - kind.width) / 2;
    const int top = (DisplayHeight(x, screen) - kind.height) / (kind.dialog ? 3 : 2);
    const long kEventMask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | LeaveWindowMask | StructureNotifyMask | FocusChangeMask |
                            PropertyChangeMask;
    // Three sizes of the icon, as the program writes it.
    std::vector<long> iconData;
    for (long side : {16, 32, 48}) {
        iconData.push_back(side);
        iconData.push_back(side);
        iconData.insert(iconData.end(), std::size_t(side * side), long(0xff336699));
    }
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    const std::string title = kind.dialog ? "Server Message" : kind.atBack ? "Private Message" : "Chat Invitation";

    struct Shown {
        Window w = 0;
        bool painted = false;
        bool exposed = false;                      // a series of exposes under way
        int left = 0, top = 0, right = 0, bottom = 0; // what it has exposed
        XShmSegmentInfo shm{};
        XImage* image = nullptr;
    };
    std::vector<Shown> windows(n);
    std::unordered_map<Window, std::size_t> index;
    std::size_t mapped = 0;
    GC gc = DefaultGC(x, screen);
    bool failed = false;
    auto paint = [&](Shown& s) {
        // A segment of its own, attached and waited for, then put; as the
        // program does, a plain image put when no segment is to be had (the
        // machine's segments are shared by every client).
        s.painted = true;
        s.image = XShmCreateImage(x, DefaultVisual(x, screen), unsigned(DefaultDepth(x, screen)), ZPixmap, nullptr,
                                  &s.shm, unsigned(kind.width), unsigned(kind.height));
        if (!s.image) {
            failed = true;
            return;
        }
        const std::size_t bytes = std::size_t(s.image->bytes_per_line) * std::size_t(kind.height);
        s.shm.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (s.shm.shmid >= 0)
            s.shm.shmaddr = static_cast<char*>(shmat(s.shm.shmid, nullptr, 0));
        if (s.shm.shmid < 0 || s.shm.shmaddr == reinterpret_cast<char*>(-1)) {
            if (s.shm.shmid >= 0)
                shmctl(s.shm.shmid, IPC_RMID, nullptr);
            s.shm.shmaddr = nullptr;
            std::vector<char> pixels(bytes);
            s.image->data = pixels.data();
            XPutImage(x, s.w, gc, s.image, 0, 0, 0, 0, unsigned(kind.width), unsigned(kind.height));
            s.image->data = nullptr;
            return;
        }
        s.image->data = s.shm.shmaddr;
        s.shm.readOnly = False;
        XShmAttach(x, &s.shm);
        XSync(x, False);
        shmctl(s.shm.shmid, IPC_RMID, nullptr);
        XShmPutImage(x, s.w, gc, s.image, 0, 0, 0, 0, unsigned(kind.width), unsigned(kind.height), True);
    };
    auto handle = [&](XEvent& e) {
        if (e.type == MapNotify) {
            mapped++;
        } else if (e.type == Expose) {
            const auto it = index.find(e.xexpose.window);
            if (it == index.end())
                return;
            Shown& s = windows[it->second];
            const int right = e.xexpose.x + e.xexpose.width, bottom = e.xexpose.y + e.xexpose.height;
            if (s.exposed) {
                s.left = std::min(s.left, e.xexpose.x);
                s.top = std::min(s.top, e.xexpose.y);
                s.right = std::max(s.right, right);
                s.bottom = std::max(s.bottom, bottom);
            } else {
                s.exposed = true;
                s.left = e.xexpose.x;
                s.top = e.xexpose.y;
                s.right = right;
                s.bottom = bottom;
            }
            if (e.xexpose.count > 0)
                return;
            s.exposed = false;
            if (!s.painted)
                paint(s);
            else if (s.image && s.shm.shmaddr && !failed)
                XShmPutImage(x, s.w, gc, s.image, s.left, s.top, s.left, s.top, unsigned(s.right - s.left),
                             unsigned(s.bottom - s.top), True);
        }
    };
    auto drain = [&] {
        // As the program does: what the server says is read as it comes.
        XFlush(x);
        while (XPending(x)) {
            XEvent e;
            XNextEvent(x, &e);
            handle(e);
        }
    };
    // Both standing windows up before the burst, as in the program: a
    // manager has then done with what came before (the last client's
    // windows going).
    const auto setUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (mapped < 2 && std::chrono::steady_clock::now() < setUp) {
        XSync(x, False);
        drain();
        if (mapped < 2) {
            pollfd p{ConnectionNumber(x), POLLIN, 0};
            ::poll(&p, 1, 10);
        }
    }
    if (mapped < 2)
        failed = true;
    // The public chat has the focus, as in the program.
    bool chatFocused = false;
    if (!failed) {
        if (kind.managed)
            message(chat, activeWindow, 1, long(CurrentTime), 0);
        else
            XSetInputFocus(x, chat, RevertToParent, CurrentTime);
        const auto focusBy = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!chatFocused && std::chrono::steady_clock::now() < focusBy) {
            XSync(x, False);
            while (XPending(x)) {
                XEvent e;
                XNextEvent(x, &e);
                chatFocused = chatFocused || (e.type == FocusIn && e.xfocus.window == chat);
            }
            if (!chatFocused) {
                pollfd p{ConnectionNumber(x), POLLIN, 0};
                ::poll(&p, 1, 10);
            }
        }
    }
    mapped = 0;

    const auto t0 = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < n && !failed; i++) {
        Shown& s = windows[i];
        XSetWindowAttributes wa{};
        wa.event_mask = kEventMask;
        wa.background_pixmap = None;
        wa.bit_gravity = NorthWestGravity;
        s.w = XCreateWindow(x, root, -border, -border, unsigned(kind.width), unsigned(kind.height), unsigned(border),
                            CopyFromParent, InputOutput, CopyFromParent,
                            CWEventMask | CWBorderPixel | CWBackPixmap | CWOverrideRedirect | CWBitGravity, &wa);
        index[s.w] = i;
        XSetWMProtocols(x, s.w, protocols, 3);
        XWMHints hints{};
        hints.flags = InputHint | StateHint | WindowGroupHint;
        hints.input = True;
        hints.initial_state = NormalState;
        hints.window_group = group;
        XSetWMHints(x, s.w, &hints);
        XTextProperty machine{};
        machine.value = reinterpret_cast<unsigned char*>(host);
        machine.encoding = XA_STRING;
        machine.format = 8;
        machine.nitems = std::string(host).size();
        XSetWMClientMachine(x, s.w, &machine);
        cardinal(s.w, pid, XA_CARDINAL, long(getpid()));
        cardinal(s.w, leader, XA_WINDOW, long(group));
        // A resizable window's limits come after its first hints; a fixed
        // one has them from the start.
        XSizeHints size{};
        size.flags = PPosition | PWinGravity;
        size.win_gravity = StaticGravity;
        if (!kind.resizable()) {
            size.flags |= PMinSize | PMaxSize;
            size.min_width = size.max_width = kind.width;
            size.min_height = size.max_height = kind.height;
        }
        XSetWMNormalHints(x, s.w, &size);
        if (kind.resizable()) {
            size.flags |= PMinSize | PMaxSize;
            size.min_width = kind.minWidth;
            size.min_height = kind.minHeight;
            size.max_width = size.max_height = 30000;
        }
        // Functions and decorations: a resizable window's frame has its
        // handle and its maximise button, which cost the server windows.
        const long functions = kind.dialog ? 4 : kind.resizable() ? 0x3e : 0x2c;
        const long decorations = kind.dialog ? 0x0a : kind.resizable() ? 0x7e : 0x3a;
        const long buttons[5] = {3, functions, decorations, 0, 0};
        XChangeProperty(x, s.w, motif, motif, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(buttons), 5);
        cardinal(s.w, windowType, XA_ATOM, long(type));
        auto states = [&] {
            if (kind.dialog)
                cardinal(s.w, state, XA_ATOM, long(modal));
            else
                XDeleteProperty(x, s.w, state);
        };
        states();
        XClassHint cls{};
        char name[] = "mirolan", klass[] = "Mirolan";
        cls.res_name = name;
        cls.res_class = klass;
        XSetClassHint(x, s.w, &cls);
        auto writeNames = [&](const std::string& text) {
            for (Atom nameAtom : names)
                XChangeProperty(x, s.w, nameAtom, utf8, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
        };
        writeNames(std::string());
        // Every window of a burst belongs to the main window (an alert stays
        // over it): a window manager keeps each with its owner's others.
        XSetTransientForHint(x, s.w, toolbar);
        cardinal(s.w, xdndAware, XA_ATOM, 5);
        if (kind.managed)
            message(s.w, frameExtents, 0, 0, 0);
        for (int twice = kind.dialog ? 1 : 2; twice > 0; twice--)
            XChangeProperty(x, s.w, icon, XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(iconData.data()), int(iconData.size()));
        writeNames(title);
        XSetWMNormalHints(x, s.w, &size);
        XMoveResizeWindow(x, s.w, left - border, top - border, unsigned(kind.width), unsigned(kind.height));

        // Shown.
        cardinal(s.w, userTime, XA_CARDINAL, kind.atBack ? 0 : 1);
        states();
        if (kind.atBack && !kind.managed) {
            XWindowChanges c{};
            c.sibling = i > 0 ? windows[i - 1].w : chat;
            c.stack_mode = Below;
            XConfigureWindow(x, s.w, CWSibling | CWStackMode, &c);
        }
        XMapWindow(x, s.w);
        if (kind.atBack && kind.managed) {
            XLowerWindow(x, s.w);
        } else if (!kind.atBack) {
            if (kind.managed) {
                message(s.w, activeWindow, 1, long(CurrentTime), i > 0 ? long(windows[i - 1].w) : 0);
            } else {
                XRaiseWindow(x, s.w);
                XSetInputFocus(x, s.w, RevertToParent, CurrentTime);
            }
            XRaiseWindow(x, s.w);
            if (!kind.dialog)
                XRaiseWindow(x, toolbar);
        }
        drain();
    }
    const auto end = t0 + std::chrono::minutes(1);
    while (!failed && mapped < n && std::chrono::steady_clock::now() < end) {
        if (!XPending(x)) {
            XSync(x, False);
            if (!XPending(x)) {
                pollfd p{ConnectionNumber(x), POLLIN, 0};
                ::poll(&p, 1, 50);
                continue;
            }
        }
        XEvent e;
        XNextEvent(x, &e);
        handle(e);
    }
    XSync(x, False);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    for (Shown& s : windows)
        if (s.image) {
            if (s.shm.shmaddr) {
                XShmDetach(x, &s.shm);
                shmdt(s.shm.shmaddr);
            }
            s.image->data = nullptr;
            XDestroyImage(s.image);
        }
    XCloseDisplay(x);
    return failed || mapped < n ? -1 : ms / double(n);
}

} // namespace bench

#include "platform/display_x11.h"

#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h> // answers polled for, not waited on
#include <X11/XKBlib.h>
#include <X11/cursorfont.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace platform::display {

namespace {

// The few requests that may fail (an image attach, a focus on a window the
// server has not mapped yet, properties of windows that went away) run
// inside a trap; other errors are dropped instead of ending the process.
int gTrappedError = 0;
X11Display* gOpen = nullptr;
// The shared-memory extension's request code, and the serials of the
// attaches that failed and were not yet looked at: the newest few (one
// failure means plain images from then on; an image freed before its first
// put never looks at its own).
int gShmRequest = -1;
constexpr int kShmAttachMinor = 1; // the extension's attach request
std::vector<unsigned long> gFailedAttaches;
constexpr std::size_t kMaxFailedAttaches = 64;

int OnError(::Display*, XErrorEvent* e)
{
    gTrappedError = e->error_code;
    if (gShmRequest >= 0 && e->request_code == gShmRequest && e->minor_code == kShmAttachMinor) {
        if (gFailedAttaches.size() == kMaxFailedAttaches)
            gFailedAttaches.erase(gFailedAttaches.begin());
        gFailedAttaches.push_back(e->serial);
    }
    return 0;
}

bool AttachFailed(unsigned long serial)
{
    const auto it = std::find(gFailedAttaches.begin(), gFailedAttaches.end(), serial);
    if (it == gFailedAttaches.end())
        return false;
    gFailedAttaches.erase(it);
    return true;
}

int OnIOError(::Display*)
{
    if (gOpen)
        gOpen->MarkLost();
    return 0;
}

void OnIOErrorExit(::Display*, void*)
{
    // Returning leaves Xlib's display unusable instead of ending the program.
    if (gOpen)
        gOpen->MarkLost();
}

// Pixels an image may hold beyond what its window needs before it is made smaller.
constexpr std::int64_t kSpareImagePixels = 512 * 1024;
// Drawings in a row that need far less before the image is made smaller.
constexpr int kRoomyDrawings = 32;

// The desktop's settings are a few hundred bytes; more is not read.
constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

constexpr long kEventMask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | LeaveWindowMask | StructureNotifyMask | FocusChangeMask | PropertyChangeMask;

} // namespace

Trap::Trap(::Display* d) : dpy(d)
{
    XSync(dpy, False);
    gTrappedError = 0;
}

bool Trap::Ok()
{
    XSync(dpy, False);
    return gTrappedError == 0;
}

X11Display::X11Display(::Display* dpy) : mDpy(dpy) {}

X11Display::~X11Display()
{
    *mAlive = false;
    if (mNotifier)
        MainLoop().RemoveNotifier(mNotifier);
    if (mMoveTimer)
        MainLoop().RemoveTimer(mMoveTimer);
    if (mNudgeTimer)
        MainLoop().RemoveTimer(mNudgeTimer);
    if (mFocusTimer)
        MainLoop().RemoveTimer(mFocusTimer);
    for (Asked& a : mAsked)
        free(a.reply);
    if (!mLost) {
        FreeImages();
        for (auto& [id, w] : mWindows) {
            if (w->ic)
                XDestroyIC(w->ic);
            XDestroyWindow(mDpy, w->xwindow);
        }
        for (auto& [shape, cursor] : mCursors)
            XFreeCursor(mDpy, cursor);
        if (mIM)
            XCloseIM(mIM);
        if (mHelper)
            XDestroyWindow(mDpy, mHelper);
        if (mColormap)
            XFreeColormap(mDpy, mColormap);
    }
    // Client-side memory too; after a lost connection Xlib sends nothing.
    if (mGC)
        XFreeGC(mDpy, mGC);
    if (gOpen == this)
        gOpen = nullptr;
    XCloseDisplay(mDpy);
}

std::unique_ptr<Display> OpenX11(const char* name, std::string& error)
{
    const char* shown = name ? name : getenv("DISPLAY");
    if (!shown || !*shown) {
        error = "No X display is set (DISPLAY is empty).";
        return nullptr;
    }
    ::Display* dpy = XOpenDisplay(name);
    if (!dpy) {
        error = std::string("Cannot open the X display \"") + shown + "\".";
        return nullptr;
    }
    auto display = std::make_unique<X11Display>(dpy);
    if (!display->Start(error))
        return nullptr;
    return display;
}

void X11Display::OpenInputMethod()
{
    XSetLocaleModifiers("");
    mIM = XOpenIM(mDpy, nullptr, nullptr, nullptr);
    if (!mIM)
        return;
    // The window that has the focus gets its context now.
    if (Window* w = Find(mActive); w && CreateInputContext(*w))
        XSetICFocus(w->ic);
    Flush();
}

bool X11Display::CreateInputContext(Window& w)
{
    if (mIM && !w.ic && w.spec.kind != Kind::Popup)
        w.ic = XCreateIC(mIM, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, w.xwindow,
                         XNFocusWindow, w.xwindow, nullptr);
    return w.ic != nullptr;
}

void X11Display::DestroyInputContext(Window& w)
{
    if (!w.ic)
        return;
    XDestroyIC(w.ic);
    w.ic = nullptr;
}

void X11Display::MarkLost()
{
    if (mLost)
        return;
    mLost = true;
    std::weak_ptr<bool> alive = mAlive;
    MainLoop().Post([this, alive] {
        if (!alive.lock())
            return;
        if (mNotifier) {
            MainLoop().RemoveNotifier(mNotifier);
            mNotifier = 0;
        }
        // The shared images go now, not when the program ends.
        FreeImages();
        Event e;
        e.type = EventType::DisplayLost;
        Emit(e);
    });
}

bool X11Display::Start(std::string& error)
{
    gOpen = this;
    XSetErrorHandler(&OnError);
    XSetIOErrorHandler(&OnIOError);
    XSetIOErrorExitHandler(mDpy, &OnIOErrorExit, nullptr);
    mScreen = DefaultScreen(mDpy);
    mRoot = RootWindow(mDpy, mScreen);
    mXcb = XGetXCBConnection(mDpy);
    // Our pixels are 8 bits a channel: the default visual when it is so,
    // else any 24- or 32-bit true-colour one the server offers (a 30-bit
    // desktop still has them), with a colormap of its own.
    auto fits = [](const Visual* v, int depth) {
        return v && v->c_class == TrueColor && v->red_mask == 0xFF0000 && v->green_mask == 0xFF00 &&
               v->blue_mask == 0xFF && (depth == 24 || depth == 32);
    };
    mVisual = DefaultVisual(mDpy, mScreen);
    mDepth = DefaultDepth(mDpy, mScreen);
    if (!fits(mVisual, mDepth)) {
        mVisual = nullptr;
        for (int depth : {24, 32}) {
            XVisualInfo info{};
            if (XMatchVisualInfo(mDpy, mScreen, depth, TrueColor, &info) && fits(info.visual, info.depth)) {
                mVisual = info.visual;
                mDepth = info.depth;
                break;
            }
        }
        if (!mVisual) {
            error = "The X display offers no 24-bit true-colour visual.";
            return false;
        }
        mColormap = XCreateColormap(mDpy, mRoot, mVisual, AllocNone);
    }
    {
        // A GC for drawables of our depth, which the root may not have.
        const Pixmap probe = XCreatePixmap(mDpy, mRoot, 1, 1, unsigned(mDepth));
        mGC = XCreateGC(mDpy, probe, 0, nullptr);
        XFreePixmap(mDpy, probe);
    }
    InternStartAtoms();
    XSetWindowAttributes attrs{};
    attrs.event_mask = PropertyChangeMask;
    mHelper = XCreateWindow(mDpy, mRoot, -10, -10, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent, CWEventMask,
                            &attrs);
    {
        XClassHint cls{};
        char name[] = "mirolan", klass[] = "Mirolan";
        cls.res_name = name;
        cls.res_class = klass;
        XSetClassHint(mDpy, mHelper, &cls);
        SetClientProperties(mHelper);
    }
    // StructureNotify on the root brings the MANAGER message of a new XSETTINGS
    // owner; its focus events tell when the focus goes to nobody or leaves
    // nobody for a window.
    XSelectInput(mDpy, mRoot, PropertyChangeMask | StructureNotifyMask | FocusChangeMask);
    {
        // Where the focus is at the start, once; from then on its events say.
        ::Window holder = None;
        int revert = 0;
        XGetInputFocus(mDpy, &holder, &revert);
        mOtherHasFocus = holder != None && holder != PointerRoot && holder != mRoot;
    }
    int major, minor;
    Bool pixmaps;
    mShm = XShmQueryVersion(mDpy, &major, &minor, &pixmaps) == True;
    if (mShm) {
        mShmCompletion = XShmGetEventBase(mDpy) + ShmCompletion;
        int events = 0, errors = 0;
        if (XQueryExtension(mDpy, "MIT-SHM", &gShmRequest, &events, &errors) != True)
            gShmRequest = -1;
    }
    Bool supported = False;
    XkbSetDetectableAutoRepeat(mDpy, True, &supported);
    {
        // Opening the input method reads the locale's tables and its compose
        // file, a few milliseconds: it waits for the loop's first pass, once
        // the first windows are up.
        std::weak_ptr<bool> alive = mAlive;
        MainLoop().Post([this, alive] {
            if (alive.lock() && !mLost)
                OpenInputMethod();
        });
    }
    {
        Atom type;
        int format;
        unsigned long items;
        auto check = ReadProperty(mRoot, A("_NET_SUPPORTING_WM_CHECK"), type, format, items, false);
        mHasWM = check && ReadWindowManagerCheck({format, items, check->data(), check->size()});
    }
    // The manager's word on the active window, taken when it comes.
    if (mHasWM)
        Ask(mRoot, Asking::ActiveWindow, A("_NET_ACTIVE_WINDOW"));
    ReadSettings();
    {
        // The server's time now, so the first window's map and activation
        // carry a real user time before any input came.
        const Atom stamp = A("_MIROLAN_TIME");
        XChangeProperty(mDpy, mHelper, stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
        XFlush(mDpy);
        XEvent ev;
        if (WaitForEvent(PropertyNotify, clock::MonotonicMs() + 1000, ev, mHelper, stamp))
            mLastTime = ev.xproperty.time;
    }
    mNotifier = MainLoop().AddNotifier(ConnectionNumber(mDpy), kNotifyRead, [this](unsigned events) {
        if (events & kNotifyError) {
            MarkLost();
            return;
        }
        Drain();
    });
    Flush();
    return true;
}

// The atoms a start asks for before its first window is up, in one round
// trip to the server instead of one each; the rest come when first named.
void X11Display::InternStartAtoms()
{
    static const char* const kNames[] = {
        "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "WM_CLIENT_LEADER", "WM_STATE", "UTF8_STRING",
        "MANAGER", "_MIROLAN_TIME", "_NET_SUPPORTING_WM_CHECK", "_NET_WM_NAME", "_NET_WM_ICON_NAME", "_NET_WM_ICON",
        "_NET_WM_PID", "_NET_WM_PING", "_NET_WM_USER_TIME", "_NET_WM_STATE", "_NET_WM_STATE_SKIP_PAGER",
        "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_MODAL", "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_MAXIMIZED_HORZ",
        "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_WINDOW_TYPE", "_NET_WORKAREA", "_NET_ACTIVE_WINDOW",
        "_NET_FRAME_EXTENTS", "_NET_REQUEST_FRAME_EXTENTS", "_NET_CLIENT_LIST_STACKING", "_XSETTINGS_S0",
        "_XSETTINGS_SETTINGS", "XdndAware"};
    constexpr int kCount = int(sizeof kNames / sizeof kNames[0]);
    Atom atoms[kCount] = {};
    if (!XInternAtoms(mDpy, const_cast<char**>(kNames), kCount, False, atoms))
        return; // each is asked for alone when named
    for (int i = 0; i < kCount; ++i)
        if (atoms[i] != None)
            mAtoms[kNames[i]] = atoms[i];
}

Atom X11Display::A(const char* name)
{
    auto it = mAtoms.find(name);
    if (it != mAtoms.end())
        return it->second;
    const Atom a = XInternAtom(mDpy, name, False);
    mAtoms[name] = a;
    return a;
}

X11Display::Window* X11Display::Find(WindowId window)
{
    auto it = mWindows.find(window);
    return it == mWindows.end() ? nullptr : it->second.get();
}

const X11Display::Window* X11Display::Find(WindowId window) const
{
    auto it = mWindows.find(window);
    return it == mWindows.end() ? nullptr : it->second.get();
}

X11Display::Window* X11Display::FindX(::Window xwindow)
{
    auto it = mByX.find(xwindow);
    return it == mByX.end() ? nullptr : Find(it->second);
}

const X11Display::Window* X11Display::OwnTopLevel(::Window xwindow) const
{
    auto it = mByX.find(xwindow);
    if (it == mByX.end()) {
        it = mByFrame.find(xwindow);
        if (it == mByFrame.end())
            return nullptr;
    }
    return Find(it->second);
}

std::optional<std::vector<std::uint8_t>> X11Display::ReadProperty(::Window xwindow, Atom property, Atom& type,
                                                                  int& format, unsigned long& items, bool remove,
                                                                  std::size_t maxBytes)
{
    if (mLost)
        return std::nullopt;
    unsigned char* data = nullptr;
    unsigned long after = 0;
    // At most maxBytes in one reply (the length counts 32-bit units). A
    // window that is gone makes the reply an error, which the status says:
    // no trap and its two extra round trips.
    const int status = XGetWindowProperty(mDpy, xwindow, property, 0, long((maxBytes + 3) / 4), remove ? True : False,
                                          AnyPropertyType, &type, &format, &items, &after, &data);
    const bool ok = status == Success && type != None;
    std::optional<std::vector<std::uint8_t>> out;
    if (ok) {
        const std::size_t size = data ? PropertyReplyBytes(format, items) : 0;
        out.emplace(data, data + size);
        if (size == 0)
            items = 0;
    }
    if (data)
        XFree(data);
    Flush();
    return out;
}

void X11Display::ReadSettings()
{
    mSettings = {};
    const ::Window owner = XGetSelectionOwner(mDpy, A("_XSETTINGS_S0"));
    if (owner != mSettingsOwner && owner != None) {
        // The desktop rewrites the property when a setting changes.
        Trap trap(mDpy);
        XSelectInput(mDpy, owner, PropertyChangeMask);
        trap.Ok();
    }
    mSettingsOwner = owner;
    if (owner == None)
        return;
    Atom type;
    int format;
    unsigned long items;
    auto bytes = ReadProperty(owner, A("_XSETTINGS_SETTINGS"), type, format, items, false, kMaxSettingsBytes);
    if (!bytes)
        return;
    if (auto s = ReadXSettings({format, items, bytes->data(), bytes->size()}))
        mSettings = *s;
}

void X11Display::SetWMHints(Window& w, bool urgent)
{
    XWMHints hints{};
    hints.flags = InputHint | StateHint | WindowGroupHint | (urgent ? XUrgencyHint : 0);
    hints.input = w.spec.kind == Kind::Popup ? False : True;
    hints.initial_state = NormalState;
    hints.window_group = mHelper; // every window of the program is one group
    XSetWMHints(mDpy, w.xwindow, &hints);
}

void X11Display::SetClientProperties(::Window xwindow)
{
    // What a desktop needs to tell the program's windows apart from others.
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0 && host[0]) {
        XTextProperty machine{};
        machine.value = reinterpret_cast<unsigned char*>(host);
        machine.encoding = XA_STRING;
        machine.format = 8;
        machine.nitems = std::strlen(host);
        XSetWMClientMachine(mDpy, xwindow, &machine);
    }
    const long pid = long(getpid());
    XChangeProperty(mDpy, xwindow, A("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    XChangeProperty(mDpy, xwindow, A("WM_CLIENT_LEADER"), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&mHelper), 1);
}

void X11Display::SetUserTime(const Window& w, Time time)
{
    const long value = long(time);
    XChangeProperty(mDpy, w.xwindow, A("_NET_WM_USER_TIME"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&value), 1);
}

void X11Display::SettingsMayHaveChanged()
{
    // However often the desktop rewrites its settings, they are read once a
    // loop pass, after the events that came together.
    if (mSettingsReadPosted)
        return;
    mSettingsReadPosted = true;
    std::weak_ptr<bool> alive = mAlive;
    MainLoop().Post([this, alive] {
        if (!alive.lock())
            return;
        mSettingsReadPosted = false;
        if (mLost)
            return;
        const DesktopSettings before = mSettings;
        ReadSettings();
        if (mSettings.doubleClickMs == before.doubleClickMs && mSettings.caretBlinkMs == before.caretBlinkMs)
            return;
        Event e;
        e.type = EventType::SettingsChanged;
        Emit(e);
    });
}

WindowId X11Display::CreateWindow(const WindowSpec& spec)
{
    if (mLost)
        return 0;
    auto w = std::make_unique<Window>();
    w->spec = spec;
    w->content = w->requested = spec.content;
    const unsigned border = spec.kind == Kind::Normal ? 1 : 0;
    w->border = int(border);
    const int width = std::max(1, spec.content.right - spec.content.left);
    const int height = std::max(1, spec.content.bottom - spec.content.top);
    XSetWindowAttributes attrs{};
    attrs.event_mask = kEventMask;
    attrs.border_pixel = 0; // black in every visual we take
    attrs.colormap = mColormap;
    attrs.background_pixmap = None; // the program paints every pixel itself
    attrs.override_redirect = spec.kind == Kind::Popup ? True : False;
    attrs.bit_gravity = NorthWestGravity;
    w->xwindow = XCreateWindow(mDpy, mRoot, spec.content.left - int(border), spec.content.top - int(border),
                               unsigned(width), unsigned(height), border, mDepth, InputOutput, mVisual,
                               CWEventMask | CWBorderPixel | CWBackPixmap | CWOverrideRedirect | CWBitGravity |
                                   (mColormap ? CWColormap : 0),
                               &attrs);
    Atom protocols[] = {A("WM_DELETE_WINDOW"), A("WM_TAKE_FOCUS"), A("_NET_WM_PING")};
    XSetWMProtocols(mDpy, w->xwindow, protocols, 3);
    SetWMHints(*w, false);
    SetClientProperties(w->xwindow);
    // Static gravity: the positions we give are the content's own. The
    // program chose them, not the user (PPosition alone).
    w->hints.flags = PPosition | PWinGravity;
    w->hints.win_gravity = StaticGravity;
    if (!spec.resizable) {
        w->hints.flags |= PMinSize | PMaxSize;
        w->hints.min_width = w->hints.max_width = width;
        w->hints.min_height = w->hints.max_height = height;
    }
    XSetWMNormalHints(mDpy, w->xwindow, &w->hints);
    WriteFrameButtons(*w);
    WriteType(*w, false);
    WriteStates(*w, false, false);
    XClassHint cls{};
    char name[] = "mirolan", klass[] = "Mirolan";
    cls.res_name = name;
    cls.res_class = klass;
    XSetClassHint(mDpy, w->xwindow, &cls);
    // Untitled until a title comes: an empty name, which window lists show
    // as it is, rather than none.
    WriteNames(w->xwindow, std::string());
    if (spec.owner) {
        if (const Window* owner = Find(spec.owner))
            XSetTransientForHint(mDpy, w->xwindow, owner->xwindow);
    }
    if (spec.kind != Kind::Popup) {
        // Other programs may drop on every window but popups.
        const Atom version = Atom(xdnd::kVersion);
        XChangeProperty(mDpy, w->xwindow, A("XdndAware"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&version), 1);
    }
    if (mHasWM && spec.kind != Kind::Popup)
        SendClientMessage(w->xwindow, A("_NET_REQUEST_FRAME_EXTENTS"), 0, 0, 0, 0);
    const WindowId id = mNextId++;
    mByX[w->xwindow] = id;
    mWindows[id] = std::move(w);
    Flush();
    return id;
}

// The frame's buttons and what the window manager may do, in the Motif
// hints every window manager reads: five longs (flags, functions,
// decorations, input mode, status). A close box that is not there is no
// close function either, so the window manager offers no dead button.
void X11Display::WriteFrameButtons(Window& w)
{
    enum : long {
        kHintsFunctions = 1 << 0,
        kHintsDecorations = 1 << 1,
        kFuncResize = 1 << 1,
        kFuncMove = 1 << 2,
        kFuncMinimise = 1 << 3,
        kFuncMaximise = 1 << 4,
        kFuncClose = 1 << 5,
        kDecorBorder = 1 << 1,
        kDecorResizeHandle = 1 << 2,
        kDecorTitle = 1 << 3,
        kDecorMenu = 1 << 4,
        kDecorMinimise = 1 << 5,
        kDecorMaximise = 1 << 6,
    };
    const WindowSpec& spec = w.spec;
    long functions = kFuncMove, decorations = kDecorBorder | kDecorTitle;
    if (spec.resizable) {
        functions |= kFuncResize;
        decorations |= kDecorResizeHandle;
    }
    if (spec.minimiseBox) {
        functions |= kFuncMinimise;
        decorations |= kDecorMinimise;
    }
    if (spec.maximiseBox && spec.resizable) {
        functions |= kFuncMaximise;
        decorations |= kDecorMaximise;
    }
    if (spec.closeBox) {
        functions |= kFuncClose;
        decorations |= kDecorMenu;
    }
    const long hints[5] = {kHintsFunctions | kHintsDecorations, functions, decorations, 0, 0};
    const Atom atom = A("_MOTIF_WM_HINTS");
    XChangeProperty(mDpy, w.xwindow, atom, atom, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(hints),
                    5);
}

void X11Display::WriteType(Window& w, bool main)
{
    // The main window is what the task bar and the switcher list: a normal
    // window to the desktop even when it floats as a tool bar.
    const Kind kind = main ? Kind::Normal : w.spec.kind;
    const char* typeName = kind == Kind::Dialog    ? "_NET_WM_WINDOW_TYPE_DIALOG"
                           : kind == Kind::Utility ? "_NET_WM_WINDOW_TYPE_UTILITY"
                           : kind == Kind::Popup   ? "_NET_WM_WINDOW_TYPE_TOOLTIP"
                                                   : "_NET_WM_WINDOW_TYPE_NORMAL";
    const Atom type = A(typeName);
    XChangeProperty(mDpy, w.xwindow, A("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&type), 1);
}

void X11Display::WriteStates(Window& w, bool main, bool mapped)
{
    // Dialogs are the modal layer: modal for as long as they live. Tool
    // windows other than the main one stay out of the task bar and pager.
    const bool skip = w.spec.kind == Kind::Utility && !main;
    if (mapped && mHasWM) {
        // A mapped window's states are the window manager's: asked for.
        SendClientMessage(w.xwindow, A("_NET_WM_STATE"), skip ? 1 : 0, long(A("_NET_WM_STATE_SKIP_TASKBAR")),
                          long(A("_NET_WM_STATE_SKIP_PAGER")), 1);
        if (w.spec.kind == Kind::Dialog)
            SendClientMessage(w.xwindow, A("_NET_WM_STATE"), 1, long(A("_NET_WM_STATE_MODAL")), 0, 1);
        return;
    }
    std::vector<Atom> states;
    if (w.spec.kind == Kind::Dialog)
        states.push_back(A("_NET_WM_STATE_MODAL"));
    if (skip) {
        states.push_back(A("_NET_WM_STATE_SKIP_TASKBAR"));
        states.push_back(A("_NET_WM_STATE_SKIP_PAGER"));
    }
    if (states.empty())
        XDeleteProperty(mDpy, w.xwindow, A("_NET_WM_STATE"));
    else
        XChangeProperty(mDpy, w.xwindow, A("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(states.data()), int(states.size()));
}

void X11Display::SetMainWindow(WindowId window)
{
    if (mLost)
        return;
    const WindowId before = mMain;
    mMain = Find(window) ? window : 0;
    for (WindowId id : {before, mMain})
        if (Window* w = Find(id)) {
            WriteType(*w, id == mMain);
            WriteStates(*w, id == mMain, w->shown);
        }
    Flush();
}

void X11Display::SetOwner(WindowId window, WindowId owner)
{
    Window* w = Find(window);
    if (!w || mLost)
        return;
    const Window* o = owner != window ? Find(owner) : nullptr;
    w->spec.owner = o ? owner : 0;
    if (o)
        XSetTransientForHint(mDpy, w->xwindow, o->xwindow);
    else
        XDeleteProperty(mDpy, w->xwindow, XA_WM_TRANSIENT_FOR);
    Flush();
}

void X11Display::DestroyWindow(WindowId window)
{
    Window* w = Find(window);
    if (!w)
        return;
    ReleaseImages(window);
    if (!mLost) {
        DestroyInputContext(*w);
        if (!mEnding) {
            XDestroyWindow(mDpy, w->xwindow);
            FlushSoon();
        }
    }
    mExposes.erase(window);
    if (w->holder)
        mByFrame.erase(w->holder);
    mByX.erase(w->xwindow);
    mWindows.erase(window);
    if (mActive == window)
        mActive = 0;
    if (mFocused == window)
        mFocused = 0;
    if (mMoving == window)
        mMoving = 0;
    if (mMain == window)
        mMain = 0;
}

void X11Display::SendClientMessage(::Window xwindow, Atom type, long a, long b, long c, long d)
{
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = xwindow;
    ev.xclient.message_type = type;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = a;
    ev.xclient.data.l[1] = b;
    ev.xclient.data.l[2] = c;
    ev.xclient.data.l[3] = d;
    XSendEvent(mDpy, mRoot, False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
}

void X11Display::Show(WindowId window, bool activate)
{
    Window* w = Find(window);
    if (!w || mLost)
        return;
    if (!w->shown) {
        w->shown = true;
        // A window shown without the user asking (the program in the
        // background) must not take the focus from another program.
        if (!activate)
            SetUserTime(*w, 0);
        else if (mLastTime != CurrentTime)
            SetUserTime(*w, mLastTime);
        // A new window starts on top of the screen; without a window
        // manager to place it, one that must not come up goes under, but
        // above the program's own windows, so an alert is not hidden
        // behind a list of the same program.
        if (!activate && !mHasWM && w->spec.kind != Kind::Popup)
            PlaceOverOwnWindows(*w);
        // A window manager takes the states away when a window is withdrawn.
        WriteStates(*w, window == mMain, false);
        XMapWindow(mDpy, w->xwindow);
        StackChanged();
        AwaitManager(*w);
        if (activate && w->spec.kind != Kind::Popup)
            ActivateMapped(*w, window);
        Flush();
        return;
    }
    if (activate && w->spec.kind != Kind::Popup)
        Activate(window);
    Flush();
}

// openbox can leave a map it has read unhandled until its connection next
// wakes (on an idle desktop, until the pointer moves): while a window shown
// is not mapped, for 3 s, the manager is asked every 150 ms for the frame of
// the oldest such window, which it answers. One message wakes it for all:
// a burst of windows waiting on a busy manager does not add to its work.
void X11Display::AwaitManager(Window& w)
{
    if (!mHasWM || w.spec.kind == Kind::Popup)
        return;
    w.nudges = 0;
    if (!w.awaited) {
        w.awaited = true;
        mUnmanaged.push_back(w.xwindow);
    }
    if (mNudgeTimer)
        return;
    std::weak_ptr<bool> alive = mAlive;
    mNudgeTimer = MainLoop().AddTimer(150, true, [this, alive] {
        if (alive.lock())
            NudgeManager();
    });
}

void X11Display::NudgeManager()
{
    std::vector<::Window> still;
    for (::Window xwindow : mUnmanaged) {
        Window* w = FindX(xwindow);
        if (!w)
            continue;
        if (mLost || !w->shown || w->mapped || ++w->nudges > 20) {
            w->awaited = false;
            continue;
        }
        if (still.empty())
            SendClientMessage(w->xwindow, A("_NET_REQUEST_FRAME_EXTENTS"), 0, 0, 0, 0);
        still.push_back(xwindow);
    }
    mUnmanaged.swap(still);
    if (mUnmanaged.empty()) {
        MainLoop().RemoveTimer(mNudgeTimer);
        mNudgeTimer = 0;
    }
    Flush();
}

void X11Display::ActivateMapped(Window& w, WindowId window)
{
    // Just mapped: without a window manager the window is viewable once the
    // server has the map, and the focus follows it in the same stream; a
    // window manager maps it later, and the focus goes with its map.
    if (mHasWM) {
        const Window* active = Find(mActive);
        SendClientMessage(w.xwindow, A("_NET_ACTIVE_WINDOW"), 1, long(mLastTime), active ? long(active->xwindow) : 0,
                          0);
        mPendingFocus = window;
    } else {
        XRaiseWindow(mDpy, w.xwindow);
        StackChanged();
        FocusWindow(w);
        mPendingFocus = 0;
    }
}

// In a burst of windows each taking the focus, the events of a focus already
// moved on would make each window in turn active again, and raise it over
// the newer ones: without a window manager the focus is where we last put
// it, so the events made before that request are passed over.
void X11Display::FocusWindow(const Window& w)
{
    if (!mHasWM) {
        mFocusAsked = NextRequest(mDpy);
        mFocusAskedFor = mByX[w.xwindow];
    }
    XSetInputFocus(mDpy, w.xwindow, RevertToParent, CurrentTime);
}

void X11Display::PlaceOverOwnWindows(Window& w)
{
    // Without a window manager the root's children are the top-level
    // windows, bottom to top: one question, whatever the number of windows.
    ::Window root, parent, *children = nullptr;
    unsigned n = 0;
    ::Window top = None;
    if (XQueryTree(mDpy, mRoot, &root, &parent, &children, &n))
        for (unsigned i = n; i-- > 0 && top == None;) {
            const Window* other = FindX(children[i]);
            if (other && other->shown && other != &w)
                top = children[i];
        }
    if (children)
        XFree(children);
    if (top != None) {
        XWindowChanges changes{};
        changes.sibling = top;
        changes.stack_mode = Above;
        XConfigureWindow(mDpy, w.xwindow, CWSibling | CWStackMode, &changes);
        return;
    }
    XLowerWindow(mDpy, w.xwindow);
}

void X11Display::Hide(WindowId window)
{
    Window* w = Find(window);
    if (!w || !w->shown || mLost)
        return;
    w->shown = false;
    // Drawings are not asked for while it is hidden: shown again, it is
    // painted whole, never put again from pixels drawn before.
    for (auto& image : mImages)
        if (image->shows == window)
            image->shows = 0;
    if (mPendingFocus == window)
        mPendingFocus = 0;
    XWithdrawWindow(mDpy, w->xwindow, mScreen);
    StackChanged();
    // Without a window manager nobody hands the focus on: a dialog gives it
    // back to its owner.
    if (!mHasWM && mActive == window && w->spec.owner && IsShown(w->spec.owner))
        Activate(w->spec.owner);
    Flush();
}

bool X11Display::IsShown(WindowId window) const
{
    const Window* w = Find(window);
    return w && w->shown;
}

void X11Display::SetTitle(WindowId window, const std::string& utf8)
{
    Window* w = Find(window);
    if (!w || mLost)
        return;
    w->title = utf8;
    WriteNames(w->xwindow, utf8);
    Flush();
}

void X11Display::WriteNames(::Window xwindow, const std::string& utf8)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    XChangeProperty(mDpy, xwindow, A("_NET_WM_NAME"), A("UTF8_STRING"), 8, PropModeReplace, bytes, int(utf8.size()));
    XChangeProperty(mDpy, xwindow, XA_WM_NAME, A("UTF8_STRING"), 8, PropModeReplace, bytes, int(utf8.size()));
    // A minimised window or a task bar shows the same name.
    XChangeProperty(mDpy, xwindow, A("_NET_WM_ICON_NAME"), A("UTF8_STRING"), 8, PropModeReplace, bytes,
                    int(utf8.size()));
    XChangeProperty(mDpy, xwindow, XA_WM_ICON_NAME, A("UTF8_STRING"), 8, PropModeReplace, bytes, int(utf8.size()));
}

std::string X11Display::GetTitle(WindowId window) const
{
    const Window* w = Find(window);
    return w ? w->title : std::string();
}

void X11Display::SetIcon(WindowId window, int width, int height, const std::vector<std::uint32_t>& argb)
{
    Window* w = Find(window);
    if (!w || mLost || width <= 0 || height <= 0 || argb.size() != std::size_t(width) * std::size_t(height))
        return;
    // CARDINALs are longs to Xlib. Task bars, switchers and frames each
    // pick a size: 16, 32 and 48 pixels, scaled from the one given.
    std::vector<long> data;
    for (int side : {16, 32, 48}) {
        data.push_back(side);
        data.push_back(side);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const std::size_t sx = std::size_t(x) * std::size_t(width) / std::size_t(side);
                const std::size_t sy = std::size_t(y) * std::size_t(height) / std::size_t(side);
                data.push_back(long(argb[sy * std::size_t(width) + sx]));
            }
    }
    XChangeProperty(mDpy, w->xwindow, A("_NET_WM_ICON"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
    Flush();
}

void X11Display::SetContentRect(WindowId window, const Rect& content)
{
    Window* w = Find(window);
    if (!w || mLost)
        return;
    // Window managers keep the border the window was made with as the
    // reference of its static gravity, after taking the border away.
    const int border = w->spec.kind == Kind::Normal ? 1 : 0;
    const int width = std::max(1, content.right - content.left);
    const int height = std::max(1, content.bottom - content.top);
    if (!w->spec.resizable) {
        w->hints.min_width = w->hints.max_width = width;
        w->hints.min_height = w->hints.max_height = height;
        XSetWMNormalHints(mDpy, w->xwindow, &w->hints);
    }
    w->requested = content;
    w->content = content;
    XMoveResizeWindow(mDpy, w->xwindow, content.left - border, content.top - border, unsigned(width), unsigned(height));
    Flush();
}

Rect X11Display::GetContentRect(WindowId window) const
{
    const Window* w = Find(window);
    return w ? w->content : Rect{};
}

void X11Display::SetSizeLimits(WindowId window, std::int32_t minWidth, std::int32_t minHeight, std::int32_t maxWidth,
                               std::int32_t maxHeight)
{
    Window* w = Find(window);
    if (!w || mLost || !w->spec.resizable)
        return;
    w->hints.flags |= PMinSize | PMaxSize;
    w->hints.min_width = minWidth;
    w->hints.min_height = minHeight;
    w->hints.max_width = maxWidth;
    w->hints.max_height = maxHeight;
    XSetWMNormalHints(mDpy, w->xwindow, &w->hints);
    Flush();
}

Insets X11Display::GetFrameInsets(WindowId window) const
{
    const Window* w = Find(window);
    if (!w)
        return {};
    const int border = w->border;
    return {w->frame.left + border, w->frame.top + border, w->frame.right + border, w->frame.bottom + border};
}

void X11Display::StackBelow(WindowId window, const std::vector<WindowId>& above)
{
    const Window* w = Find(window);
    if (!w || !w->shown || mLost)
        return;
    if (mTellingOwnFocus && mRestacked.window == window && mRestacked.above == above)
        return;
    // Up, then the windows that stand above it, nearest first. Not below a
    // sibling: a window manager may take that for a plain lower (openbox
    // does), and a window raised behind our back (xdotool, a pager) would
    // stay over it. Only those ahead of it: a few of the upper layers when
    // it comes to the front of its own.
    XRaiseWindow(mDpy, w->xwindow);
    for (auto it = above.rbegin(); it != above.rend(); ++it)
        if (const Window* a = Find(*it); a && a->shown && a != w)
            XRaiseWindow(mDpy, a->xwindow);
    if (!mHasWM)
        mRestacked = {window, above, mEventsRead};
    Flush();
}

void X11Display::StackUnder(WindowId window, const std::vector<WindowId>& above)
{
    const Window* w = Find(window);
    const Window* a = above.empty() ? nullptr : Find(above.back());
    if (!w || !w->shown || !a || !a->shown || a == w || mLost)
        return;
    if (mHasWM) {
        StackBelow(window, above);
        return;
    }
    XWindowChanges changes{};
    changes.sibling = a->xwindow;
    changes.stack_mode = Below;
    XConfigureWindow(mDpy, w->xwindow, CWSibling | CWStackMode, &changes);
    StackChanged();
    Flush();
}

void X11Display::ShowUnder(WindowId window, WindowId above)
{
    Window* w = Find(window);
    const Window* a = Find(above);
    if (!w || !a || !a->shown || a == w || mLost)
        return;
    const bool mapping = !w->shown;
    StackChanged();
    if (mapping) {
        w->shown = true;
        SetUserTime(*w, 0);
        WriteStates(*w, window == mMain, false);
    }
    if (!mHasWM) {
        // Stacked while unmapped, the map places it once.
        XWindowChanges changes{};
        changes.sibling = a->xwindow;
        changes.stack_mode = Below;
        XConfigureWindow(mDpy, w->xwindow, CWSibling | CWStackMode, &changes);
    }
    if (mapping) {
        XMapWindow(mDpy, w->xwindow);
        AwaitManager(*w);
    }
    // The manager stacks frames, and takes an application's restack under a
    // sibling for a plain lower (openbox does): asked after the map, which it
    // takes first.
    if (mHasWM)
        XLowerWindow(mDpy, w->xwindow);
    Flush();
}

void X11Display::Lower(WindowId window)
{
    const Window* w = Find(window);
    if (!w || mLost)
        return;
    XLowerWindow(mDpy, w->xwindow);
    StackChanged();
    Flush();
}

std::vector<::Window> X11Display::ScreenStacking()
{
    std::vector<::Window> out;
    if (mLost)
        return out;
    Atom type;
    int format;
    unsigned long items;
    if (mHasWM) {
        if (auto bytes = ReadProperty(mRoot, A("_NET_CLIENT_LIST_STACKING"), type, format, items, false)) {
            PropertyData p{format, items, bytes->data(), bytes->size()};
            for (std::uint64_t w : ReadAtomList(p))
                out.push_back(::Window(w));
            if (!out.empty())
                return out;
        }
    }
    ::Window root, parent, *children = nullptr;
    unsigned n = 0;
    Trap trap(mDpy);
    if (XQueryTree(mDpy, mRoot, &root, &parent, &children, &n)) {
        for (unsigned i = 0; i < n; ++i) {
            if (children[i] == mHelper)
                continue;
            // Ours (and their frames) are known without asking: only other
            // programs' windows are asked about, whatever the number of ours.
            if (const Window* w = OwnTopLevel(children[i])) {
                if (w->shown && w->spec.kind != Kind::Popup)
                    out.push_back(children[i]);
                continue;
            }
            XWindowAttributes a{};
            if (XGetWindowAttributes(mDpy, children[i], &a) && a.map_state == IsViewable && !a.override_redirect &&
                a.c_class == InputOutput)
                out.push_back(children[i]);
        }
    }
    if (children)
        XFree(children);
    trap.Ok();
    return out;
}

bool X11Display::IsAtFront(WindowId window) const
{
    auto* self = const_cast<X11Display*>(this);
    const Window* w = Find(window);
    if (!w || mLost || !w->shown)
        return false;
    const ::Window top = self->ScreenTop();
    // The window manager's list names client windows; the root's children are frames.
    const bool front = top != None && (top == w->xwindow || top == TopOf(*w));
    // Its round trips may have read other events: the loop must hear of them.
    self->Flush();
    return front;
}

::Window X11Display::ScreenTop()
{
    if (mLost)
        return None;
    if (mHasWM) {
        // Its length first, then its last entry alone: the same two
        // answers whatever the number of windows listed.
        const Atom stacking = A("_NET_CLIENT_LIST_STACKING");
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        ::Window last = None;
        if (XGetWindowProperty(mDpy, mRoot, stacking, 0, 0, False, XA_WINDOW, &type, &format, &items, &after, &data) ==
                Success &&
            type == XA_WINDOW && format == 32 && after >= 4) {
            if (data)
                XFree(data);
            data = nullptr;
            // Shortened in between, the offset is past its end: an error
            // status, and the whole list below.
            if (XGetWindowProperty(mDpy, mRoot, stacking, long(after / 4) - 1, 1, False, XA_WINDOW, &type, &format,
                                   &items, &after, &data) == Success &&
                type == XA_WINDOW && format == 32 && items == 1 && data)
                last = ::Window(reinterpret_cast<const unsigned long*>(data)[0]);
        }
        if (data)
            XFree(data);
        if (last != None)
            return last;
        if (auto bytes = ReadProperty(mRoot, stacking, type, format, items, false)) {
            PropertyData p{format, items, bytes->data(), bytes->size()};
            const std::vector<std::uint64_t> list = ReadAtomList(p);
            if (!list.empty())
                return ::Window(list.back());
        }
    }
    // From the top down: a window of ours (or its frame) tells at once, only
    // other programs' windows are asked about.
    ::Window root, parent, *children = nullptr;
    unsigned n = 0;
    ::Window top = None;
    Trap trap(mDpy);
    if (XQueryTree(mDpy, mRoot, &root, &parent, &children, &n)) {
        for (unsigned i = n; i-- > 0 && top == None;) {
            if (children[i] == mHelper)
                continue;
            if (const Window* ours = OwnTopLevel(children[i])) {
                if (ours->shown && ours->spec.kind != Kind::Popup)
                    top = children[i];
                continue;
            }
            XWindowAttributes a{};
            if (XGetWindowAttributes(mDpy, children[i], &a) && a.map_state == IsViewable && !a.override_redirect &&
                a.c_class == InputOutput)
                top = children[i];
        }
    }
    if (children)
        XFree(children);
    trap.Ok();
    return top;
}

void X11Display::SendProgramBehind()
{
    if (mLost)
        return;
    // The client windows the manager lists, or the root's children (frames
    // under a manager): ours by the reparents, without asking.
    auto ours = [this](::Window xwindow) {
        const Window* w = OwnTopLevel(xwindow);
        return w && w->shown;
    };
    const std::vector<::Window> before = ScreenStacking();
    StackChanged();
    // Ours to the bottom, the back one first so the order stays.
    for (auto it = before.begin(); it != before.end(); ++it)
        if (ours(*it))
            XLowerWindow(mDpy, *it);
    // The next other program's window comes up with the focus.
    ::Window next = 0;
    for (auto it = before.rbegin(); it != before.rend() && !next; ++it)
        if (!ours(*it))
            next = *it;
    if (next) {
        if (mHasWM) {
            // Source 2: a request on the user's behalf, as a pager makes.
            SendClientMessage(next, A("_NET_ACTIVE_WINDOW"), 2, long(mLastTime), 0, 0);
        } else {
            XRaiseWindow(mDpy, next);
            Trap trap(mDpy);
            XSetInputFocus(mDpy, next, RevertToPointerRoot, CurrentTime);
            trap.Ok();
        }
    }
    Flush();
}

void X11Display::Activate(WindowId window)
{
    Window* w = Find(window);
    if (!w || mLost || !w->shown || w->spec.kind == Kind::Popup)
        return;
    if (mHasWM) {
        // The window manager raises and focuses (source 1: an application).
        const Window* active = Find(mActive);
        SendClientMessage(w->xwindow, A("_NET_ACTIVE_WINDOW"), 1, long(mLastTime), active ? long(active->xwindow) : 0,
                          0);
    } else if (mRestacked.window != window || mRestacked.eventsRead != mEventsRead) {
        // Not when restacked just now (no event read since): it is up, and a
        // raise would lift it over the upper layers, for its focus to put
        // them back.
        XRaiseWindow(mDpy, w->xwindow);
        StackChanged();
    }
    // Focus can go only to a mapped window: wait for the map when needed.
    // (A focus that fails is an error dropped, not waited for.)
    XWindowAttributes attrs{};
    if (XGetWindowAttributes(mDpy, w->xwindow, &attrs) && attrs.map_state == IsViewable) {
        FocusWindow(*w);
        mPendingFocus = 0;
    } else {
        mPendingFocus = window;
    }
    Flush();
}

bool X11Display::IsOtherProgramFocused() const
{
    // Asked for each window shown in the background, thousands in a burst:
    // answered from what the events said, without a round trip.
    if (mLost || mActive)
        return false;
    // The window manager focuses a window of its own when no client has the
    // focus; its word on the active client, once it has one, is the one to take.
    if (mHasWM && mManagerNamesActive)
        return mManagerActive != 0 && mByX.find(mManagerActive) == mByX.end();
    return mOtherHasFocus;
}

void X11Display::FollowFocus(const XFocusChangeEvent& ev, bool ours)
{
    // A grab lends the focus and gives it back; the pointer's crossings
    // under a focus on the pointer's root move no focus.
    if (ev.mode == NotifyGrab || ev.mode == NotifyUngrab || ev.detail == NotifyPointer)
        return;
    if (ours) {
        // Into one of ours, or out of it into its own child or into its
        // frame or the root (an ancestor): nobody else's. Out of it
        // otherwise: another program's until the events after it say it
        // came into another of ours or went to nobody.
        if (ev.type == FocusIn || ev.detail == NotifyInferior || ev.detail == NotifyAncestor ||
            ev.detail == NotifyVirtual)
            mOtherHasFocus = false;
        else
            mOtherHasFocus = true;
        return;
    }
    // The root: the focus came to it (from a window under it, or as none or
    // the pointer's root), or left it for some window, which is ours only if
    // one of ours hears it come in next. It also hears a focus pass through
    // on its way between its inferiors, which names neither.
    if (ev.detail == NotifyInferior || ev.detail == NotifyPointerRoot || ev.detail == NotifyDetailNone)
        mOtherHasFocus = ev.type == FocusOut;
}

void X11Display::ApplyActiveWindow(const PropertyData& p)
{
    // The window manager's word on the active window: one of ours, or
    // another program's (or none), which puts us in the background.
    const std::vector<std::uint64_t> named = ReadAtomList(p);
    mManagerNamesActive = p.format == 32;
    mManagerActive = named.size() == 1 ? ::Window(named[0]) : 0;
    // The manager writes it after the focus has moved, so in a burst of
    // windows it may still name the one before: the server's focus in one
    // of ours has the last word.
    if (const Window* f = Find(mFocused); f && f->shown) {
        mActive = mFocused;
        return;
    }
    const Window* w = named.size() == 1 ? FindX(::Window(named[0])) : nullptr;
    if (w && w->shown) {
        mActive = mByX[w->xwindow];
    } else if (!named.empty() && named[0] != 0) {
        mActive = 0;
        mOtherNamed = true;
    }
}

void X11Display::Minimise(WindowId window)
{
    const Window* w = Find(window);
    if (!w || mLost)
        return;
    XIconifyWindow(mDpy, w->xwindow, mScreen);
    Flush();
}

void X11Display::Restore(WindowId window)
{
    Window* w = Find(window);
    if (!w || mLost)
        return;
    if (w->Maximised() && mHasWM)
        SendClientMessage(w->xwindow, A("_NET_WM_STATE"), 0, long(A("_NET_WM_STATE_MAXIMIZED_VERT")),
                          long(A("_NET_WM_STATE_MAXIMIZED_HORZ")), 1);
    XMapWindow(mDpy, w->xwindow);
    StackChanged();
    Flush();
}

bool X11Display::IsMinimised(WindowId window) const
{
    const Window* w = Find(window);
    return w && w->Minimised();
}

bool X11Display::IsMaximised(WindowId window) const
{
    const Window* w = Find(window);
    return w && w->Maximised();
}

void X11Display::SetUrgent(WindowId window, bool urgent)
{
    const Window* w = Find(window);
    if (!w || mLost)
        return;
    SetWMHints(*const_cast<Window*>(w), urgent);
    Flush();
}

Rect X11Display::GetWorkArea() const
{
    // Asked for each window placed: kept until the root's property changes.
    if (mWorkArea)
        return *mWorkArea;
    auto* self = const_cast<X11Display*>(this);
    Atom type;
    int format;
    unsigned long items;
    Rect area{0, 0, DisplayWidth(mDpy, mScreen), DisplayHeight(mDpy, mScreen)};
    if (auto bytes = self->ReadProperty(mRoot, self->A("_NET_WORKAREA"), type, format, items, false)) {
        PropertyData p{format, items, bytes->data(), bytes->size()};
        if (auto read = ReadWorkArea(p))
            area = *read;
    }
    self->Flush();
    if (!mLost)
        mWorkArea = area;
    return area;
}

void X11Display::FreeImage(Image& image)
{
    if (image.image) {
        if (image.shared) {
            // Never confirmed, so not yet marked for removal: the segment must
            // not outlive the program.
            if (image.attachPending)
                shmctl(image.shm.shmid, IPC_RMID, nullptr);
            // After the puts before it at the server, which reads them first.
            if (!mLost)
                XShmDetach(mDpy, &image.shm);
            shmdt(image.shm.shmaddr);
            image.image->data = nullptr;
        }
        XDestroyImage(image.image);
    }
    image = Image{};
}

void X11Display::FreeImages()
{
    for (auto& image : mImages)
        FreeImage(*image);
    mImages.clear();
}

bool X11Display::CreateImage(Image& image, std::int32_t width, std::int32_t height)
{
    FreeImage(image);
    if (mShm) {
        XImage* xi = XShmCreateImage(mDpy, mVisual, unsigned(mDepth), ZPixmap, nullptr, &image.shm, unsigned(width),
                                     unsigned(height));
        if (xi) {
            const std::size_t bytes = std::size_t(xi->bytes_per_line) * std::size_t(height);
            image.shm.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
            if (image.shm.shmid >= 0) {
                image.shm.shmaddr = xi->data = static_cast<char*>(shmat(image.shm.shmid, nullptr, 0));
                image.shm.readOnly = False;
                if (image.shm.shmaddr != reinterpret_cast<char*>(-1)) {
                    // Waited for at the first put (ConfirmAttach), once the
                    // pixels are drawn: meanwhile the server does what came
                    // before it.
                    image.attachSerial = NextRequest(mDpy);
                    XShmAttach(mDpy, &image.shm);
                    XFlush(mDpy);
                    image.attachPending = true;
                    image.image = xi;
                    image.shared = true;
                } else {
                    // No segment to be had: plain images from now on.
                    shmctl(image.shm.shmid, IPC_RMID, nullptr);
                    xi->data = nullptr;
                    XDestroyImage(xi);
                    mShm = false;
                }
            } else {
                XDestroyImage(xi);
            }
        }
    }
    if (!image.image) {
        const int stride = width * 4;
        char* data = static_cast<char*>(malloc(std::size_t(stride) * std::size_t(height)));
        if (!data)
            return false;
        image.image = XCreateImage(mDpy, mVisual, unsigned(mDepth), ZPixmap, 0, data, unsigned(width),
                                   unsigned(height), 32, stride);
        if (!image.image) {
            free(data);
            return false;
        }
    }
    image.capacity = std::int64_t(width) * height;
    return true;
}

X11Display::Image* X11Display::HeldBy(WindowId window)
{
    for (auto& image : mImages)
        if (image->holder == window)
            return image.get();
    return nullptr;
}

void X11Display::ReleaseImages(WindowId window)
{
    for (auto& image : mImages) {
        if (image->holder == window) {
            image->holder = 0;
            image->surface.reset();
        }
        if (image->shows == window)
            image->shows = 0;
    }
    // Only the first image stays once nobody draws into the others.
    for (std::size_t i = mImages.size(); i-- > 1;) {
        if (!mImages[i]->holder) {
            FreeImage(*mImages[i]);
            mImages.erase(mImages.begin() + std::ptrdiff_t(i));
        }
    }
}

graphics::Surface* X11Display::AcquireBuffer(WindowId window, std::int32_t x, std::int32_t y, std::int32_t width,
                                             std::int32_t height)
{
    // What the window held or showed goes back first: drawn over from now on.
    ReleaseImages(window);
    Window* w = Find(window);
    if (!w || mLost || width <= 0 || height <= 0 || width > graphics::Surface::kMaxSide ||
        height > graphics::Surface::kMaxSide)
        return nullptr;
    Image* image = nullptr;
    for (auto& i : mImages)
        if (!i->holder) {
            image = i.get();
            break;
        }
    if (!image) {
        mImages.push_back(std::make_unique<Image>());
        image = mImages.back().get();
    }
    // The window it showed is painted from now on when exposed.
    image->shows = 0;
    if (image->inFlight > 0) {
        // The server may still read the shared pixels of the last put. Its
        // completion has mostly come by now; a round trip only when not, as
        // a busy server answers it late.
        TakeCompletions(*image);
        if (image->inFlight > 0) {
            XSync(mDpy, False);
            TakeCompletions(*image);
            image->inFlight = 0;
        }
    }
    // Grown as drawings grow; made again at the size asked for once it has
    // held far more than drawings need for a while, or at once when the
    // window it grew for draws the whole of itself in far less (it shrank),
    // so a large window gives the memory back, and large and small drawings
    // taking turns (a caret in a large window) do not make it again each time.
    const std::int64_t needed = std::int64_t(width) * height;
    const bool roomy = image->capacity > 2 * needed && image->capacity - needed > kSpareImagePixels;
    const bool shrank = image->grownFor == window && x == 0 && y == 0 && width == w->content.right - w->content.left &&
                        height == w->content.bottom - w->content.top;
    image->roomy = !roomy ? 0 : shrank ? kRoomyDrawings : image->roomy + 1;
    if (!image->image || image->capacity < needed || image->roomy >= kRoomyDrawings) {
        const bool grows = image->capacity < needed;
        if (!CreateImage(*image, width, height)) {
            ReleaseImages(0);
            return nullptr;
        }
        if (grows)
            image->grownFor = window;
    }
    // Described as the drawing: its rows one after the other from the start.
    XImage* xi = image->image;
    xi->width = width;
    xi->height = height;
    xi->bytes_per_line = width * 4;
    image->surface = graphics::Surface::Wrap(reinterpret_cast<graphics::Pixel*>(xi->data), width, height, width * 4);
    image->holder = window;
    image->x = x;
    image->y = y;
    return image->surface.get();
}

void X11Display::ConfirmAttach(Image& image)
{
    // One wait an image: it also lets the server serve other clients,
    // which it does not while ours has requests coming.
    XSync(mDpy, False);
    image.attachPending = false;
    // Marked for removal now: it goes when both sides detach.
    shmctl(image.shm.shmid, IPC_RMID, nullptr);
    if (!AttachFailed(image.attachSerial))
        return;
    // A server that cannot reach our memory (another machine's): this
    // image's pixels go over plainly, and every image after it is plain.
    mShm = false;
    XImage* shared = image.image;
    const std::size_t bytes = std::size_t(image.capacity) * 4;
    char* data = static_cast<char*>(malloc(bytes));
    XImage* plain = data ? XCreateImage(mDpy, mVisual, unsigned(mDepth), ZPixmap, 0, data, unsigned(shared->width),
                                        unsigned(shared->height), 32, shared->bytes_per_line)
                         : nullptr;
    if (plain)
        std::memcpy(data, shared->data, bytes);
    else
        free(data);
    // Never attached: nothing to detach at the server.
    shmdt(image.shm.shmaddr);
    shared->data = nullptr;
    XDestroyImage(shared);
    image.image = plain;
    image.shared = false;
    image.shm = {};
    image.inFlight = 0;
    image.surface.reset(); // over the shared pixels
    if (!plain)
        image.capacity = 0;
}

void X11Display::Present(WindowId window)
{
    Image* image = HeldBy(window);
    Window* w = Find(window);
    if (!image || !w || mLost || !image->image || !image->surface) {
        ReleaseImages(window);
        return;
    }
    if (image->attachPending) {
        ConfirmAttach(*image);
        if (!image->image) {
            ReleaseImages(window);
            return;
        }
    }
    XImage* xi = image->image;
    if (image->shared) {
        XShmPutImage(mDpy, w->xwindow, mGC, xi, 0, 0, image->x, image->y, unsigned(xi->width), unsigned(xi->height),
                     True);
        image->inFlight++;
    } else {
        XPutImage(mDpy, w->xwindow, mGC, xi, 0, 0, image->x, image->y, unsigned(xi->width), unsigned(xi->height));
    }
    const Rect put{image->x, image->y, image->x + xi->width, image->y + xi->height};
    const bool first = mImages.front().get() == image;
    ReleaseImages(window);
    // Still holding these pixels unless it was a second image, gone now.
    if (first) {
        image->shows = window;
        image->put = put;
    }
    Flush();
}

void X11Display::Sync()
{
    if (mLost)
        return;
    XSync(mDpy, False);
    Flush();
}

namespace {

struct CompletionOf {
    int type;
    ShmSeg segment; // the image's, whichever window it was put on
};

Bool IsCompletionOf(::Display*, XEvent* ev, XPointer arg)
{
    const auto* of = reinterpret_cast<const CompletionOf*>(arg);
    if (ev->type != of->type)
        return False;
    const auto* done = reinterpret_cast<const XShmCompletionEvent*>(ev);
    return done->shmseg == of->segment;
}

} // namespace

void X11Display::TakeCompletions(Image& image)
{
    if (mLost || !image.shared) {
        image.inFlight = 0;
        return;
    }
    CompletionOf of{mShmCompletion, image.shm.shmseg};
    XEvent ev;
    while (image.inFlight > 0 && XCheckIfEvent(mDpy, &ev, IsCompletionOf, reinterpret_cast<XPointer>(&of)))
        image.inFlight--;
}

void X11Display::FlushSoon()
{
    if (mFlushPosted || mLost)
        return;
    mFlushPosted = true;
    std::weak_ptr<bool> alive = mAlive;
    MainLoop().Post([this, alive] {
        if (alive.lock()) {
            mFlushPosted = false;
            Flush();
        }
    });
}

void X11Display::Flush()
{
    if (mLost)
        return;
    XFlush(mDpy);
    // Answers a round trip read wait on the connection, not on the socket,
    // and so may events taking them read: the loop must not sleep on them.
    bool answered = false;
    if (!mAsked.empty()) {
        answered = TakeAnswers();
        XEventsQueued(mDpy, QueuedAfterReading);
    }
    // Events a round trip read wait in Xlib's queue, not on the socket: the
    // loop must not sleep on them.
    if ((XQLength(mDpy) > 0 || !mDeferred.empty() || answered) && !mDrainPosted) {
        mDrainPosted = true;
        std::weak_ptr<bool> alive = mAlive;
        MainLoop().Post([this, alive] {
            if (alive.lock()) {
                mDrainPosted = false;
                Drain();
            }
        });
    }
}

void X11Display::SetCursor(WindowId window, PointerShape shape)
{
    const Window* w = Find(window);
    if (!w || mLost)
        return;
    static const unsigned kFont[] = {XC_left_ptr,         XC_xterm,           XC_crosshair,        XC_watch,
                                     XC_circle,           XC_fleur,           XC_sb_h_double_arrow, XC_sb_v_double_arrow,
                                     XC_bottom_right_corner, XC_bottom_left_corner};
    const int index = int(shape);
    Cursor& cursor = mCursors[index];
    if (!cursor)
        cursor = XCreateFontCursor(mDpy, kFont[index]);
    XDefineCursor(mDpy, w->xwindow, cursor);
    Flush();
}

void X11Display::SetCursorImage(WindowId window, const CursorImage& image)
{
    const Window* w = Find(window);
    if (!w || mLost || image.width <= 0 || image.height <= 0)
        return;
    const std::size_t rowBytes = std::size_t(image.width + 7) / 8;
    if (image.image.size() < rowBytes * std::size_t(image.height) || image.mask.size() < rowBytes * std::size_t(image.height))
        return;
    // Bitmap data goes least significant bit first.
    auto flip = [](std::uint8_t b) {
        std::uint8_t r = 0;
        for (int i = 0; i < 8; ++i)
            if (b & (1 << i))
                r |= std::uint8_t(0x80 >> i);
        return r;
    };
    std::vector<char> shape(image.image.size()), mask(image.mask.size());
    for (std::size_t i = 0; i < shape.size(); ++i)
        shape[i] = char(flip(image.image[i]));
    for (std::size_t i = 0; i < mask.size(); ++i)
        mask[i] = char(flip(image.mask[i]));
    Pixmap source = XCreateBitmapFromData(mDpy, w->xwindow, shape.data(), unsigned(image.width), unsigned(image.height));
    Pixmap maskMap = XCreateBitmapFromData(mDpy, w->xwindow, mask.data(), unsigned(image.width), unsigned(image.height));
    // Set bits are black: the "foreground" of the source is black.
    XColor black{}, white{};
    white.red = white.green = white.blue = 0xFFFF;
    Cursor cursor = XCreatePixmapCursor(mDpy, source, maskMap, &black, &white, unsigned(image.hotX), unsigned(image.hotY));
    XFreePixmap(mDpy, source);
    XFreePixmap(mDpy, maskMap);
    XDefineCursor(mDpy, w->xwindow, cursor);
    XFreeCursor(mDpy, cursor);
    Flush();
}

void X11Display::GrabPointer(WindowId window)
{
    const Window* w = Find(window);
    if (!w || mLost)
        return;
    XGrabPointer(mDpy, w->xwindow, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                 GrabModeAsync, None, None, CurrentTime);
    Flush();
}

void X11Display::UngrabPointer()
{
    if (mLost)
        return;
    XUngrabPointer(mDpy, CurrentTime);
    Flush();
}

void X11Display::GetPointer(std::int32_t& x, std::int32_t& y) const
{
    x = y = 0;
    if (mLost)
        return;
    ::Window root, child;
    int wx, wy;
    unsigned mask;
    int rx = 0, ry = 0;
    XQueryPointer(mDpy, mRoot, &root, &child, &rx, &ry, &wx, &wy, &mask);
    const_cast<X11Display*>(this)->Flush();
    x = rx;
    y = ry;
}

bool X11Display::IsAltDown() const
{
    if (mLost)
        return false;
    ::Window root, child;
    int rx, ry, wx, wy;
    unsigned mask = 0;
    XQueryPointer(mDpy, mRoot, &root, &child, &rx, &ry, &wx, &wy, &mask);
    const_cast<X11Display*>(this)->Flush();
    return (mask & Mod1Mask) != 0;
}

bool X11Display::IsButton1Down() const
{
    if (mLost)
        return false;
    ::Window root, child;
    int rx, ry, wx, wy;
    unsigned mask = 0;
    XQueryPointer(mDpy, mRoot, &root, &child, &rx, &ry, &wx, &wy, &mask);
    const_cast<X11Display*>(this)->Flush();
    return (mask & Button1Mask) != 0;
}

void X11Display::Bell()
{
    if (mLost)
        return;
    XBell(mDpy, 0);
    Flush();
}

void X11Display::Emit(const Event& e)
{
    if (mHandler)
        mHandler(e);
}

void X11Display::FlushExposes()
{
    auto exposes = std::move(mExposes);
    mExposes.clear();
    for (auto& [id, rect] : exposes) {
        if (PutAgain(id, rect))
            continue;
        Event e;
        e.type = EventType::Exposed;
        e.window = id;
        e.rect = rect;
        e.time = std::uint32_t(mLastTime);
        Emit(e);
    }
}

bool X11Display::PutAgain(WindowId window, const Rect& exposed)
{
    Image* image = nullptr;
    for (auto& i : mImages)
        if (i->shows == window)
            image = i.get();
    const Window* w = Find(window);
    if (mLost || !image || !w || !image->image)
        return false;
    const Rect& put = image->put;
    if (put.right <= put.left || exposed.left < put.left || exposed.top < put.top || exposed.right > put.right ||
        exposed.bottom > put.bottom || exposed.right <= exposed.left || exposed.bottom <= exposed.top)
        return false;
    // Only read by the server: a put still in flight may be put again.
    const int sx = exposed.left - put.left, sy = exposed.top - put.top;
    const unsigned width = unsigned(exposed.right - exposed.left), height = unsigned(exposed.bottom - exposed.top);
    if (image->shared) {
        XShmPutImage(mDpy, w->xwindow, mGC, image->image, sx, sy, exposed.left, exposed.top, width, height, True);
        image->inFlight++;
    } else {
        XPutImage(mDpy, w->xwindow, mGC, image->image, sx, sy, exposed.left, exposed.top, width, height);
    }
    return true;
}

void X11Display::Drain()
{
    if (mLost)
        return;
    // Everything already read or readable now, then the paints once.
    ApplyAnswers();
    while (!mLost && (!mDeferred.empty() || XPending(mDpy) > 0)) {
        XEvent ev;
        if (!mDeferred.empty()) {
            ev = mDeferred.front();
            mDeferred.pop_front();
        } else {
            XNextEvent(mDpy, &ev);
        }
        if ((ev.type == KeyPress || ev.type == KeyRelease) && mIM) {
            // The focused window's context, before its first key is filtered.
            if (Window* w = Find(mFocused); w && w->xwindow == ev.xkey.window && !w->ic && CreateInputContext(*w))
                XSetICFocus(w->ic);
        }
        if (XFilterEvent(&ev, None))
            continue;
        if (mDeferred.empty() && XEventsQueued(mDpy, QueuedAlready) > 0) {
            XEvent next;
            XPeekEvent(mDpy, &next);
            if (IsPositionBefore(ev, next))
                continue;
        }
        Handle(ev);
    }
    ApplyAnswers();
    ReportFocus();
    if (!mLost)
        FlushExposes();
    if (!mLost)
        Flush();
}

// A focus that moves between two of our windows (out of one, into the
// other) is one change, not a trip through another program. It is told
// after the burst of events, or before a key of it: the key belongs to the
// window that has just got the focus.
void X11Display::ReportFocus()
{
    if (mLost || mActive == mReportedActive)
        return;
    // Out of one of ours to nowhere named yet: a window manager may move it
    // on to another of ours in a second step, a moment later.
    constexpr std::uint64_t kSecondStepMs = 100;
    if (mActive == 0 && mReportedActive != 0 && mHasWM && !mOtherNamed &&
        clock::MonotonicMs() - mFocusLeftMs < kSecondStepMs) {
        if (!mFocusTimer) {
            std::weak_ptr<bool> alive = mAlive;
            mFocusTimer = MainLoop().AddTimer(kSecondStepMs, false, [this, alive] {
                if (!alive.lock())
                    return;
                mFocusTimer = 0;
                ReportFocus();
            });
        }
        return;
    }
    mReportedActive = mActive;
    Event e;
    e.type = EventType::FocusChanged;
    e.window = mActive;
    e.time = std::uint32_t(mLastTime);
    // The focus we asked for: the restack it brings is ours already made.
    struct Telling {
        bool& on;
        ~Telling() { on = false; }
    } telling{mTellingOwnFocus};
    mTellingOwnFocus = !mHasWM && mActive != 0 && mActive == mFocusAskedFor;
    if (mTellingOwnFocus)
        mFocusAskedFor = 0;
    Emit(e);
}

unsigned long X11Display::ModifiersOf(unsigned int state) const
{
    unsigned long m = 0;
    if (state & ControlMask)
        m |= kModControl;
    if (state & Mod1Mask)
        m |= kModAlt;
    if (state & ShiftMask)
        m |= kModShift;
    if (mCapsKeyDown)
        m |= kModCapsKeyHeld;
    return m;
}

void X11Display::HandleConfigure(Window& w, const XConfigureEvent& ev)
{
    // Any program can send a configure: only the server's own events tell
    // the size. A sent one (the window manager's word on a move) gives the
    // position alone.
    int x = ev.x, y = ev.y;
    std::int32_t width = w.content.right - w.content.left, height = w.content.bottom - w.content.top;
    if (!ev.send_event) {
        // On the root, the content is inside the border; in a window
        // manager's frame, asked.
        x += ev.border_width;
        y += ev.border_width;
        width = ev.width;
        height = ev.height;
        // A window manager that frames the window takes its border away.
        w.border = ev.border_width;
        if (w.framed) {
            // The place in the frame is no place on the screen: the size
            // now, the place where it was until the server's answer says
            // (not waited for: a burst of windows would wait that long for
            // each), unless the manager's own word on it comes first.
            x = w.content.left;
            y = w.content.top;
            ReportContent(w, {x, y, x + width, y + height});
            AskPosition(w);
            return;
        }
    } else if (mHasWM && !w.framed) {
        // A manager speaks of the windows it frames: one sent for a window
        // not yet framed (openbox's answer to a frame extents request)
        // names no place of ours.
        return;
    } else if (w.spec.kind == Kind::Normal) {
        // The sender's point is the corner of the border the window was made with.
        x += 1;
        y += 1;
    }
    ReportContent(w, {x, y, x + width, y + height});
}

void X11Display::ReportContent(Window& w, const Rect& now)
{
    ++w.configures;
    if (now == w.content)
        return;
    w.content = now;
    Event e;
    e.type = EventType::Configured;
    e.window = mByX[w.xwindow];
    e.rect = now;
    e.time = std::uint32_t(mLastTime);
    e.userMove = !(now == w.requested);
    Emit(e);
    // Not yet mapped, the place is the window manager's, not a user's drag:
    // no round trip for the button.
    if (e.userMove && !mMoveTimer && w.mapped && IsButton1Down()) {
        // A user's move through the window manager: it ends when button 1 comes up.
        mMoving = e.window;
        std::weak_ptr<bool> alive = mAlive;
        mMoveTimer = MainLoop().AddTimer(30, true, [this, alive] {
            if (alive.lock())
                PollMoveEnd();
        });
    }
}

void X11Display::PollMoveEnd()
{
    if (!mLost && IsButton1Down())
        return;
    MainLoop().RemoveTimer(mMoveTimer);
    mMoveTimer = 0;
    const WindowId moved = mMoving;
    mMoving = 0;
    if (!Find(moved))
        return;
    Event e;
    e.type = EventType::MoveEnded;
    e.window = moved;
    Emit(e);
}

void X11Display::AskFrameExtents(Window& w)
{
    Ask(w.xwindow, Asking::FrameExtents, A("_NET_FRAME_EXTENTS"));
}

void X11Display::AskWindowState(Window& w)
{
    Ask(w.xwindow, Asking::NetState, A("_NET_WM_STATE"));
    Ask(w.xwindow, Asking::WmState, A("WM_STATE"));
}

void X11Display::Ask(::Window xwindow, Asking what, Atom property)
{
    if (mLost || !mXcb)
        return;
    // Enough for either: four extents, or the few states a window has.
    constexpr std::uint32_t kWords = 64;
    const xcb_get_property_cookie_t cookie = xcb_get_property(mXcb, 0, xcb_window_t(xwindow),
                                                              xcb_atom_t(property), XCB_GET_PROPERTY_TYPE_ANY, 0, kWords);
    Asked asked;
    asked.sequence = cookie.sequence;
    asked.xwindow = xwindow;
    asked.what = what;
    mAsked.push_back(asked);
}

void X11Display::AskPosition(Window& w)
{
    if (mLost || !mXcb)
        return;
    const xcb_translate_coordinates_cookie_t cookie =
        xcb_translate_coordinates(mXcb, xcb_window_t(w.xwindow), xcb_window_t(mRoot), 0, 0);
    Asked asked;
    asked.sequence = cookie.sequence;
    asked.xwindow = w.xwindow;
    asked.what = Asking::Position;
    asked.configure = w.configures;
    mAsked.push_back(asked);
}

bool X11Display::TakeAnswers()
{
    if (!mXcb)
        return false;
    // Answers come in the order asked.
    for (Asked& a : mAsked) {
        if (a.answered)
            continue;
        xcb_generic_error_t* error = nullptr;
        if (!xcb_poll_for_reply(mXcb, a.sequence, &a.reply, &error))
            break;
        // A window gone is an error, and nothing to apply.
        free(error);
        a.answered = true;
    }
    return !mAsked.empty() && mAsked.front().answered;
}

void X11Display::ApplyAnswers()
{
    TakeAnswers();
    while (!mAsked.empty() && mAsked.front().answered) {
        const Asked a = mAsked.front();
        mAsked.pop_front();
        if (a.what == Asking::Position) {
            const auto* at = static_cast<const xcb_translate_coordinates_reply_t*>(a.reply);
            Window* w = FindX(a.xwindow);
            // Stale once another configure was told since.
            if (at && w && !mLost && w->configures == a.configure) {
                const std::int32_t width = w->content.right - w->content.left;
                const std::int32_t height = w->content.bottom - w->content.top;
                ReportContent(*w, {at->dst_x, at->dst_y, at->dst_x + width, at->dst_y + height});
            }
            free(a.reply);
            continue;
        }
        auto* reply = static_cast<xcb_get_property_reply_t*>(a.reply);
        Window* w = a.what == Asking::ActiveWindow ? nullptr : FindX(a.xwindow);
        if (reply && (w || a.what == Asking::ActiveWindow) && !mLost) {
            // Raw words here, not the library's longs; the readers check
            // the format, the count and the bytes there are.
            const int length = xcb_get_property_value_length(reply);
            const PropertyData p{int(reply->format), reply->value_len,
                                 static_cast<const std::uint8_t*>(xcb_get_property_value(reply)),
                                 length > 0 ? std::size_t(length) : 0, 4};
            if (w)
                Apply(*w, a.what, p);
            else
                ApplyActiveWindow(p);
        }
        free(reply);
    }
}

void X11Display::Apply(Window& w, Asking what, const PropertyData& p)
{
    if (what == Asking::FrameExtents) {
        const std::optional<Insets> in = ReadFrameExtents(p);
        if (!in || *in == w.frame)
            return;
        w.frame = *in;
        // The frame changed, not the content: said as a configure of the same rect.
        Event e;
        e.type = EventType::Configured;
        e.window = mByX[w.xwindow];
        e.rect = w.content;
        e.time = std::uint32_t(mLastTime);
        Emit(e);
        return;
    }
    const bool minimised = w.Minimised(), maximised = w.Maximised();
    if (what == Asking::NetState) {
        w.hidden = w.maximisedV = w.maximisedH = false;
        for (std::uint64_t atom : ReadAtomList(p)) {
            if (atom == A("_NET_WM_STATE_HIDDEN"))
                w.hidden = true;
            else if (atom == A("_NET_WM_STATE_MAXIMIZED_VERT"))
                w.maximisedV = true;
            else if (atom == A("_NET_WM_STATE_MAXIMIZED_HORZ"))
                w.maximisedH = true;
        }
    } else {
        const auto values = ReadAtomList(p);
        w.iconic = !values.empty() && values[0] == IconicState;
    }
    if (minimised == w.Minimised() && maximised == w.Maximised())
        return;
    Event e;
    e.type = EventType::StateChanged;
    e.window = mByX[w.xwindow];
    e.time = std::uint32_t(mLastTime);
    Emit(e);
}

void X11Display::HandleProperty(Window& w, const XPropertyEvent& ev)
{
    // Without a window manager, only we write them.
    if (!mHasWM)
        return;
    if (ev.atom == A("_NET_FRAME_EXTENTS"))
        AskFrameExtents(w);
    else if (ev.atom == A("_NET_WM_STATE"))
        Ask(w.xwindow, Asking::NetState, ev.atom);
    else if (ev.atom == A("WM_STATE"))
        Ask(w.xwindow, Asking::WmState, ev.atom);
}

void X11Display::Handle(XEvent& ev)
{
    ++mEventsRead;
    switch (ev.type) {
    case KeyPress:
    case KeyRelease:
        mLastTime = ev.xkey.time;
        break;
    case ButtonPress:
    case ButtonRelease:
        mLastTime = ev.xbutton.time;
        break;
    case MotionNotify:
        mLastTime = ev.xmotion.time;
        break;
    case PropertyNotify:
        mLastTime = ev.xproperty.time;
        break;
    default:
        break;
    }
    if (ev.type == mShmCompletion && mShmCompletion >= 0) {
        const auto& done = reinterpret_cast<const XShmCompletionEvent&>(ev);
        // One of an image freed since is nobody's.
        for (auto& image : mImages)
            if (image->shared && image->shm.shmseg == done.shmseg && image->inFlight > 0)
                image->inFlight--;
        return;
    }
    if (ev.type == SelectionRequest) {
        HandleSelectionRequest(ev.xselectionrequest);
        return;
    }
    if (ev.type == SelectionClear) {
        HandleSelectionClear(ev.xselectionclear);
        return;
    }
    if (ev.type == ClientMessage && HandleXdnd(ev.xclient))
        return;
    if (ev.type == ClientMessage && ev.xclient.window == mRoot &&
        IsManagerOf(ev.xclient.message_type, ev.xclient.format, ev.xclient.data.l, A("MANAGER"), A("_XSETTINGS_S0"))) {
        SettingsMayHaveChanged();
        return;
    }
    if ((ev.type == FocusIn || ev.type == FocusOut) && ev.xfocus.window == mRoot) {
        FollowFocus(ev.xfocus, false);
        return;
    }
    if (ev.type == PropertyNotify && (ev.xproperty.window == mHelper || !FindX(ev.xproperty.window))) {
        if (ev.xproperty.window == mRoot) {
            if (mHasWM && ev.xproperty.atom == A("_NET_ACTIVE_WINDOW"))
                Ask(mRoot, Asking::ActiveWindow, ev.xproperty.atom);
            else if (ev.xproperty.atom == A("_NET_WORKAREA"))
                mWorkArea.reset();
            return;
        }
        if (ev.xproperty.window == mSettingsOwner && mSettingsOwner != None &&
            ev.xproperty.atom == A("_XSETTINGS_SETTINGS")) {
            SettingsMayHaveChanged();
            return;
        }
        ContinueOutgoing(ev.xproperty);
        return;
    }
    Window* w = FindX(ev.xany.window);
    if (!w)
        return;
    const WindowId id = mByX[w->xwindow];
    Event e;
    e.window = id;
    e.time = std::uint32_t(mLastTime);
    switch (ev.type) {
    case Expose: {
        const Rect r{ev.xexpose.x, ev.xexpose.y, ev.xexpose.x + ev.xexpose.width, ev.xexpose.y + ev.xexpose.height};
        auto it = mExposes.find(id);
        if (it == mExposes.end()) {
            mExposes[id] = r;
        } else {
            Rect& u = it->second;
            u = {std::min(u.left, r.left), std::min(u.top, r.top), std::max(u.right, r.right),
                 std::max(u.bottom, r.bottom)};
        }
        break;
    }
    case ConfigureNotify:
        HandleConfigure(*w, ev.xconfigure);
        break;
    case ReparentNotify:
        if (w->holder)
            mByFrame.erase(w->holder);
        w->framed = ev.xreparent.parent != mRoot;
        w->holder = w->framed ? ev.xreparent.parent : 0;
        if (w->holder)
            mByFrame[w->holder] = id;
        break;
    case MapNotify:
        w->mapped = true;
        // A window shown again right after it was withdrawn can be managed
        // before the window manager cleared the old states: asked again.
        if (mHasWM)
            WriteStates(*w, id == mMain, true);
        if (mPendingFocus == id)
            Activate(id);
        // Only a window manager sets the frame and the states.
        if (mHasWM) {
            AskFrameExtents(*w);
            AskWindowState(*w);
        }
        break;
    case UnmapNotify:
        w->mapped = false;
        if (mHasWM)
            AskWindowState(*w);
        break;
    case PropertyNotify:
        HandleProperty(*w, ev.xproperty);
        break;
    case ClientMessage: {
        const ProtocolAtoms atoms{A("WM_PROTOCOLS"), A("WM_DELETE_WINDOW"), A("WM_TAKE_FOCUS"), A("_NET_WM_PING")};
        const ProtocolMessage m =
            ReadProtocolMessage(ev.xclient.message_type, ev.xclient.format, ev.xclient.data.l, w->xwindow, atoms);
        if (m.kind == ProtocolMessage::Kind::Delete) {
            e.type = EventType::CloseRequest;
            Emit(e);
        } else if (m.kind == ProtocolMessage::Kind::Ping) {
            // Alive: the same message back to the root.
            XEvent pong = ev;
            pong.xclient.window = mRoot;
            XSendEvent(mDpy, mRoot, False, SubstructureNotifyMask | SubstructureRedirectMask, &pong);
            Flush();
        } else if (m.kind == ProtocolMessage::Kind::TakeFocus && w->shown) {
            // A window gone meanwhile makes an error, dropped: not waited for.
            XSetInputFocus(mDpy, w->xwindow, RevertToParent, m.time ? Time(m.time) : CurrentTime);
            Flush();
        }
        break;
    }
    case FocusIn:
        // A grab (the window manager's switcher, a menu) lends the focus and
        // gives it back; changes while grabbed are real ones.
        if (ev.xfocus.mode == NotifyGrab || ev.xfocus.mode == NotifyUngrab || ev.xfocus.detail == NotifyPointer)
            break;
        // Only the focused window has a context: every context is a filter
        // each event is looked up in, and thousands of windows may be shown.
        // Made at its first key: making one asks the server, and a burst of
        // windows each taking the focus in turn may see no key.
        if (w->ic)
            XSetICFocus(w->ic);
        FollowFocus(ev.xfocus, true);
        if (ev.xfocus.serial >= mFocusAsked)
            mActive = id;
        mFocused = id;
        break;
    case FocusOut:
        // Into a child the focus is still ours.
        if (ev.xfocus.mode == NotifyGrab || ev.xfocus.mode == NotifyUngrab || ev.xfocus.detail == NotifyPointer ||
            ev.xfocus.detail == NotifyInferior)
            break;
        if (w->ic)
            XUnsetICFocus(w->ic);
        DestroyInputContext(*w);
        FollowFocus(ev.xfocus, true);
        if (mFocused == id)
            mFocused = 0;
        if (mActive == id && ev.xfocus.serial >= mFocusAsked) {
            mActive = 0;
            mFocusLeftMs = clock::MonotonicMs();
            mOtherNamed = false;
        }
        break;
    case KeyPress:
    case KeyRelease:
        if (ev.type == KeyPress)
            SetUserTime(*w, ev.xkey.time);
        // The server gives a key to the window with the focus: one whose
        // focus event was passed over, the focus asked on for a newer window
        // (a burst), had it when the key was pressed, and answers it.
        if (ev.type == KeyPress && !ev.xkey.send_event && mActive != id && !mHasWM) {
            mActive = id;
            mFocused = id;
        }
        ReportFocus();
        HandleKey(*w, ev.xkey);
        break;
    case ButtonPress:
    case ButtonRelease:
        if (ev.type == ButtonPress)
            SetUserTime(*w, ev.xbutton.time);
        if (ev.xbutton.button < 1 || ev.xbutton.button > 3)
            break; // the wheel has no part here
        e.type = ev.type == ButtonPress ? EventType::ButtonDown : EventType::ButtonUp;
        e.x = ev.xbutton.x;
        e.y = ev.xbutton.y;
        e.button = int(ev.xbutton.button);
        e.modifiers = unsigned(ModifiersOf(ev.xbutton.state));
        Emit(e);
        break;
    case LeaveNotify:
        // Grabs move the pointer's owner, not the pointer.
        if (ev.xcrossing.mode != NotifyNormal || ev.xcrossing.detail == NotifyInferior)
            break;
        e.type = EventType::PointerLeft;
        e.x = ev.xcrossing.x;
        e.y = ev.xcrossing.y;
        Emit(e);
        break;
    case MotionNotify:
        e.type = EventType::Motion;
        e.x = ev.xmotion.x;
        e.y = ev.xmotion.y;
        e.modifiers = unsigned(ModifiersOf(ev.xmotion.state));
        Emit(e);
        break;
    default:
        break;
    }
}

} // namespace platform::display

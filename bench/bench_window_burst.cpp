// A burst of windows in the real program on a private Xvfb, under openbox
// (or bare with --bare), logged in to the test peer, which sends in one go
// requests that each open a window: private messages (shown at the back, as
// the preference asks), chat invitations, and private messages the program
// refuses for the user, each refusal refused in turn by the server, which
// opens a "Server Message" alert. The benchmark's own X connection counts
// the top-level windows mapped from the burst's first byte on.
// Rounds alternate a small burst (100) with a large one (3,000 bare, 300
// under openbox; 300 of the refused requests), each in a fresh program.
// Then a third large burst, not timed for the windows, has a typist press
// keys at random moments (10 to 50 ms after the last answer): a line into
// the public chat (private messages at the back leave it the focus), its
// keys sent from the typist's own connection (XTEST), timed from its first
// key until the peer has it; Escape into the invitation
// that has the focus and Return into the modal alert that has the focus
// (through xdotool), each timed until that window visibly answers: its
// pixels (its own, kept apart by the Composite extension, so that newer
// windows over it change nothing) differ from its image just before the
// key, which shows the button pressed. The key's effect, the peer hearing
// the decline or the alert gone, is printed too, for information: it
// includes the buttons' 150 ms flash, which ends on a timer of the lowest
// priority, after the burst's pending messages. Also for information: the
// X server's answer to a round trip of its own during that burst. Each
// round then has a plain Xlib client ask of the server what the program
// asks per window, at both sizes (BenchPlainMaps.h): the server's own part
// (with openbox's, under openbox), the floor that grows with the windows
// shown whatever the client. Then SIGTERM once a third of a large burst is
// shown, timed until the program has exited.
// Targets: what the program takes a window beyond the plain client, at the
// large burst at most 1.5 times that at the small one (median of the
// rounds' ratios; beyond it at the small burst counts as at least the plain
// client's own spread between rounds there, the finest excess the rounds
// tell from the floor), the slowest answer of a round at most 100 ms (median of
// the rounds; a round without answers fails), and every SIGTERM ending the
// program with status 0 within 1 s (median; the slowest printed).
//
//   bench_window_burst [--bare] [--rounds R] [--only pm|invite|refused] [--large N]
//                      (under openbox, 3 rounds, every kind, 3,000 bare, 300 under openbox)
#include "bench/BenchMapWatch.h"
#include "bench/BenchPlainMaps.h"
#include "bench/BenchRounds.h"
#include "framework/net/UTransactIDs.h"
#include "tests/peer/ChatRooms.h"
#include "tests/peer/DemoMessages.h"
#include "tests/peer/LoginScript.h"
#include "tests/peer/MirolanServer.h"
#include "tests/peer/WindowBursts.h"
#include "tests/support/PrefsRecord.h"
#include "tests/support/ProgramRun.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h> // for the Composite requests, sent directly
#undef min
#undef max
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <poll.h>
#include <random>
#include <set>
#include <spawn.h>
#include <string>
#include <thread>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using peer::WindowBurst;

constexpr double kLimitMs = 180000;

double MsSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

const char* Name(WindowBurst kind)
{
    switch (kind) {
    case WindowBurst::PrivateMessages: return "private messages";
    case WindowBurst::ChatInvitations: return "chat invitations";
    default: return "refused requests";
    }
}

// What the typist asks of the program: a line into the public chat (which
// has the focus), Escape into the invitation that has the focus (the peer
// hears it declined), Return into the alert that has the focus (it goes).
enum class Ask { Line, Decline, CloseAlert };

// The major opcode of an extension spoken directly, 0 when the server has none.
int ExtensionOpcode(Display* x, const char* name)
{
    int major = 0, event = 0, error = 0;
    return XQueryExtension(x, name, &major, &event, &error) ? major : 0;
}

// Keeps a window's pixels in a pixmap of its own, drawn to the screen by
// the server (the Composite extension, spoken directly: its library is not
// needed for two requests). Its image then shows its own pixels even where
// newer windows cover it.
class OwnPixels {
public:
    explicit OwnPixels(Display* x) : mX(x), mMajor(ExtensionOpcode(x, "Composite")) {}
    bool Available() const { return mMajor != 0; }
    void Redirect(Window w) { Send(w, 1); } // RedirectWindow, kept by the server itself
    void Unredirect(Window w) { Send(w, 3); }

private:
    void Send(Window w, int minor)
    {
        LockDisplay(mX);
        auto* req = static_cast<unsigned char*>(_XGetRequest(mX, CARD8(mMajor), 12));
        req[1] = CARD8(minor);
        const CARD32 window = CARD32(w);
        std::memcpy(req + 4, &window, 4); // the client's byte order
        req[8] = 0;                       // automatic
        req[9] = req[10] = req[11] = 0;
        UnlockDisplay(mX);
    }

    Display* mX;
    int mMajor;
};

// Keys pressed as a keyboard would, from the benchmark's own connection (the
// XTEST extension, spoken directly like Composite): a line typed starts
// when its first key leaves, not when a tool has started and read the
// keyboard's map through a server the burst keeps busy.
class FakeKeys {
public:
    explicit FakeKeys(Display* x) : mX(x), mMajor(ExtensionOpcode(x, "XTEST")) {}
    bool Available() const { return mMajor != 0; }
    // Letters, digits and spaces, then Return.
    void TypeLine(const std::string& text)
    {
        for (char c : text)
            Tap(c == ' ' ? XK_space : KeySym(static_cast<unsigned char>(c)));
        Tap(XK_Return);
        XFlush(mX);
    }

private:
    void Tap(KeySym key)
    {
        const KeyCode code = XKeysymToKeycode(mX, key);
        if (!code)
            return;
        Send(KeyPress, code);
        Send(KeyRelease, code);
    }
    void Send(int type, KeyCode code)
    {
        LockDisplay(mX);
        auto* req = static_cast<unsigned char*>(_XGetRequest(mX, CARD8(mMajor), 36));
        req[1] = 2; // FakeInput; its length is set
        std::memset(req + 4, 0, 32);
        req[4] = CARD8(type);
        req[5] = code; // time, root, position and device: none, as now
        UnlockDisplay(mX);
    }

    Display* mX;
    int mMajor;
};

// A part of the root, in its coordinates.
struct Area {
    int x = 0, y = 0, width = 0, height = 0;
};

// A window of the program that had the focus while a key was on its way:
// its pixels, and (when the screen's are looked at) which of them other
// windows may have covered since it was first looked at, never compared as
// they may show those windows.
struct Watched {
    bool placed = false;             // looked at: had the focus while the key was on its way
    bool redirected = false;         // its own pixels looked at, not the screen's
    Window top = 0;                  // its ancestor on the root: itself bare, its frame under openbox
    Area at;                         // the part of its inside on the screen, on the root
    int left = 0, upper = 0;         // that part's corner in the window
    std::vector<std::uint8_t> covered;
    std::vector<std::uint32_t> last; // the newest image before the key
    bool settled = false;            // the newest image before the key equals the one before it
    bool gone = false;
    Clock::time_point goneAt;
    Clock::time_point sameAt;        // the last look after the key that found it unchanged

    void Cover(const Area& a)
    {
        if (redirected)
            return;
        const int x0 = std::max(a.x, at.x) - at.x, x1 = std::min(a.x + a.width, at.x + at.width) - at.x;
        const int y0 = std::max(a.y, at.y) - at.y, y1 = std::min(a.y + a.height, at.y + at.height) - at.y;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++)
                covered[std::size_t(y) * std::size_t(at.width) + std::size_t(x)] = 1;
    }
    // Whether the pixels differ from the newest ones before the key where
    // nothing has covered them; *seen tells whether any pixel was left.
    bool Differs(const std::vector<std::uint32_t>& pixels, bool* seen) const
    {
        *seen = false;
        if (last.size() != pixels.size())
            return true;
        bool differs = false;
        for (std::size_t i = 0; i < pixels.size(); i++)
            if (!covered[i]) {
                *seen = true;
                differs = differs || pixels[i] != last[i];
            }
        return differs;
    }
};

// Answers asked of the program at random moments during a burst, with real
// keys (XTEST): a line from the typist's own connection; Escape and Return
// through xdotool, timed from their KeyPress reaching the window.
class Typist {
public:
    Typist(const ProgramRun& run, peer::MirolanServer& server, Ask ask, std::uint32_t seed)
        : mRun(run), mServer(server), mAsk(ask), mRng(seed), mSeed(seed), mX(XOpenDisplay(run.DisplayName().c_str()))
    {
    }
    ~Typist()
    {
        Stop();
        if (mX)
            XCloseDisplay(mX);
    }
    void Start()
    {
        mDeclinesBefore = mServer.RequestsOfType(kTranRejectChatInvite).size();
        mThread = std::thread([this] { Run(); });
    }
    void Stop()
    {
        mStop = true;
        if (mThread.joinable())
            mThread.join();
    }
    // The typed lines until the peer has them; for a key into a window,
    // until the window's pixels changed.
    const std::vector<double>& Latencies() const { return mLatencies; }
    // Until the key's effect: the peer hears the decline, the alert is gone.
    const std::vector<double>& Effects() const { return mEffects; }
    // Keys whose window could not be watched long enough before them.
    std::size_t Unseen() const { return mUnseen; }
    // Keys whose window newer windows hid before it changed: how long it was
    // seen unchanged after the key.
    const std::vector<double>& Covered() const { return mCovered; }
    // Answers timed against an earlier window of the kind.
    std::size_t ByReference() const { return mByReference; }

private:
    void Run()
    {
        if (mAsk != Ask::Line)
            Follow(DefaultRootWindow(mX));
        else if (mX) {
            mKeys = std::make_unique<FakeKeys>(mX);
            XKeysymToKeycode(mX, XK_Return); // the keyboard's map, read once before the burst
            if (!mKeys->Available())
                return;
        }
        while (!mStop) {
            const std::chrono::milliseconds pause(10 + mRng() % 41);
            if (mAsk == Ask::Line)
                std::this_thread::sleep_for(pause);
            else
                Pause(pause);
            if (mStop)
                break;
            if (mAsk == Ask::Line)
                TypeLine();
            else
                Answer();
        }
        // Stopped while waiting: the time so far, as for typed lines.
        for (const Awaited& a : mPending)
            mEffects.push_back(MsSince(a.typed));
        mPending.clear();
    }
    // Waits for the peer to see it, in 50 ms steps until stopped.
    void Time(Clock::time_point typed, const std::function<bool()>& arrived)
    {
        while (!arrived() && !mStop) {
        }
        mLatencies.push_back(MsSince(typed));
    }
    void TypeLine()
    {
        const std::string text = "typed " + std::to_string(mSeed) + " " + std::to_string(mNext++);
        const auto typed = Clock::now();
        mKeys->TypeLine(text);
        Time(typed, [&] {
            return mServer
                .WaitForRequestWhere(
                    [&](const peer::Transaction& t) { return t.header.type == kTranChatSend && t.fields.Text(101) == text; },
                    peer::Millis(50))
                .has_value();
        });
    }

    // Escape into the focused invitation or Return into the focused alert.
    // The key goes to whichever window has the focus when the server takes
    // it, and in a burst the focus moves to every new window: so the window
    // with the focus, and the newest one, are looked at every step while
    // xdotool starts, and the one the key reaches (its KeyPress comes to us
    // too) is compared with its newest image from before the key, which
    // must equal the one before it. The answer is the first image that
    // differs (the button drawn pressed), or the window gone. The effect
    // comes later: a button flashes 150 ms before it acts, and the flash
    // ends on a timer of the lowest priority, after the burst's pending
    // messages; it is awaited while the next keys go.
    void Answer()
    {
        const bool decline = mAsk == Ask::Decline;
        const char* title = decline ? "Chat Invitation" : "Server Message";
        const Window root = DefaultRootWindow(mX);
        mWatched.clear();
        Drain(root);
        const Window first = FocusNow();
        if (!IsOurs(first, title) || Pending(first) || !Watch(first, root))
            return;
        mKeyed = 0;
        for (int i = 0; i < 3; i++)
            Look(first, root);
        Drain(root);
        mKeyOut = true;
        mFresh.clear();
        const auto typed = Clock::now();
        const pid_t tool = StartTool({"xdotool", "key", decline ? "Escape" : "Return"});
        double shown = -1;
        bool unseen = false, covered = false, byReference = false, toolDone = tool == 0;
        Clock::time_point toolEnd = typed;
        while (!mStop) {
            Drain(root);
            CheckEffects();
            if (!mKeyed) {
                // The newest window on the root takes the focus next (bare):
                // looked at from its map on, the focus or not. The older
                // ones, mapped while we looked, have lost it already.
                std::vector<Window> fresh;
                if (!mFresh.empty())
                    fresh.push_back(mFresh.back());
                mFresh.clear();
                fresh.push_back(FocusNow());
                for (const Window f : fresh) {
                    if (mWatched.count(f) && mWatched[f].placed) {
                        Look(f, root);
                    } else if (!Pending(f) && IsOurs(f, title) && Watch(f, root)) {
                        // Three looks at once: the first may come before it
                        // is drawn, the next two tell whether it still changes.
                        Look(f, root);
                        Look(f, root);
                        Look(f, root);
                    }
                }
                // xdotool waits for the server to have its key before it
                // ends: not come to a window we follow, it went elsewhere.
                if (toolDone && !mKeyed && MsSince(toolEnd) > 20) {
                    unseen = true;
                    break;
                }
            } else {
                Watched& w = mWatched[mKeyed];
                if (!w.settled) {
                    // Not looked at long enough before the key (in a fast
                    // burst the focus stays a millisecond on a window): its
                    // pixels compared with those of an earlier window of its
                    // kind that held still, as the burst's windows of a kind
                    // are drawn alike; if it was looked at once, it must
                    // have looked like that one.
                    const bool lookedOnce = w.placed && !w.last.empty();
                    if (!w.placed && IsOurs(mKeyed, title))
                        Watch(mKeyed, root);
                    unseen = !w.placed || !w.redirected || mReference.empty() || mReferenceWidth != w.at.width ||
                             w.at.height * w.at.width != int(mReference.size()) ||
                             (lookedOnce && w.last != mReference);
                    if (unseen)
                        break;
                    w.last = mReference;
                    w.settled = true;
                    byReference = true;
                }
                if (w.gone) {
                    shown = std::chrono::duration<double, std::milli>(w.goneAt - typed).count();
                    break;
                }
                if (w.sameAt < typed)
                    w.sameAt = typed;
                const Seen seen = Look(mKeyed, root);
                if (seen == Seen::Covered) {
                    // Newer windows hid it before it changed: unchanged that long at least.
                    covered = true;
                    mCovered.push_back(std::chrono::duration<double, std::milli>(w.sameAt - typed).count());
                    break;
                }
                if (seen == Seen::Changed) {
                    shown = MsSince(typed);
                    break;
                }
            }
            if (!toolDone) {
                int status = 0;
                toolDone = ::waitpid(tool, &status, WNOHANG) == tool;
                toolEnd = Clock::now();
            }
            pollfd p{ConnectionNumber(mX), POLLIN, 0};
            ::poll(&p, 1, 1);
        }
        if (!toolDone)
            ::waitpid(tool, nullptr, 0);
        // Stopped while waiting: the time so far, as for typed lines.
        if (mKeyed && !unseen && !covered && shown < 0)
            shown = MsSince(typed);
        if (unseen || !mKeyed)
            mUnseen++;
        else if (!covered)
            mLatencies.push_back(shown);
        if (byReference && !unseen && !covered)
            mByReference++;
        if (mKeyed) {
            const Watched& w = mWatched[mKeyed];
            mPending.push_back({mKeyed, typed});
            if (w.gone)
                mGoneAt[mKeyed] = w.goneAt;
        }
        mKeyOut = false;
        for (const auto& [window, w] : mWatched)
            if (w.redirected && !w.gone)
                mOwn->Unredirect(window);
        XSync(mX, False);
        mWatched.clear();
    }

    // The keys' effects still awaited: the decline heard, the alert gone.
    struct Awaited {
        Window window;
        Clock::time_point typed;
        std::size_t nth = 0; // of the declines the peer hears, once the invitation is gone
    };
    bool Pending(Window w) const
    {
        for (const Awaited& a : mPending)
            if (a.window == w)
                return true;
        return false;
    }
    void CheckEffects()
    {
        for (std::size_t i = 0; i < mPending.size();) {
            Awaited& a = mPending[i];
            double ms = -1;
            if (mAsk == Ask::Decline) {
                // An invitation declines as it goes, so the declines come
                // in the order the invitations went.
                if (!a.nth && mGoneAt.count(a.window))
                    a.nth = mDeclinesBefore + mInvitationsGone++ + 1;
                if (a.nth && mServer.WaitForRequest(kTranRejectChatInvite, peer::Millis(0), a.nth - 1))
                    ms = MsSince(a.typed);
            } else if (mGoneAt.count(a.window)) {
                ms = std::chrono::duration<double, std::milli>(mGoneAt[a.window] - a.typed).count();
            }
            if (ms < 0) {
                i++;
                continue;
            }
            mEffects.push_back(ms);
            mGoneAt.erase(a.window);
            mPending.erase(mPending.begin() + std::ptrdiff_t(i));
        }
    }
    // Between keys: the effects awaited looked for every step.
    void Pause(std::chrono::milliseconds ms)
    {
        const auto until = Clock::now() + ms;
        const Window root = DefaultRootWindow(mX);
        while (!mStop && Clock::now() < until) {
            Drain(root);
            CheckEffects();
            pollfd p{ConnectionNumber(mX), POLLIN, 0};
            ::poll(&p, 1, 1);
        }
    }

    // Follows every window on the root from now on: where it is, whether it
    // is shown, and keys that come to it.
    void Follow(Window root)
    {
        mOwn = std::make_unique<OwnPixels>(mX);
        mNameAtom = XInternAtom(mX, "_NET_WM_NAME", False);
        XSelectInput(mX, root, SubstructureNotifyMask);
        Window r = 0, parent = 0, *children = nullptr;
        unsigned n = 0;
        if (XQueryTree(mX, root, &r, &parent, &children, &n))
            for (unsigned i = 0; i < n; i++) {
                XSelectInput(mX, children[i], KeyPressMask | StructureNotifyMask);
                XWindowAttributes a{};
                if (XGetWindowAttributes(mX, children[i], &a)) {
                    mGeometry[children[i]] = {a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width};
                    if (a.map_state != IsUnmapped)
                        mMapped.insert(children[i]);
                }
            }
        if (children)
            XFree(children);
    }

    Window FocusNow()
    {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(mX, &focus, &revert);
        return focus;
    }
    bool IsOurs(Window w, const char* title)
    {
        if (w == 0 || w == PointerRoot || w == DefaultRootWindow(mX) || TitleOf(w) != title)
            return false;
        XWindowAttributes a{};
        return XGetWindowAttributes(mX, w, &a) && a.map_state == IsViewable;
    }

    // Starts following a window that has the focus: its place, its top, its
    // own pixels kept apart (else what covers it now).
    bool Watch(Window w, Window root)
    {
        XSelectInput(mX, w, KeyPressMask | StructureNotifyMask);
        Window top = w;
        for (;;) {
            Window r = 0, parent = 0, *children = nullptr;
            unsigned n = 0;
            if (!XQueryTree(mX, top, &r, &parent, &children, &n))
                return false;
            if (children)
                XFree(children);
            if (parent == root || parent == 0)
                break;
            top = parent;
        }
        XWindowAttributes a{};
        Window child = 0;
        int x = 0, y = 0;
        if (!XGetWindowAttributes(mX, w, &a) || !XTranslateCoordinates(mX, w, root, 0, 0, &x, &y, &child))
            return false;
        // XGetImage takes only what is on the screen.
        Watched& entry = mWatched[w];
        entry.placed = true;
        entry.top = top;
        const int x0 = std::max(x, 0), y0 = std::max(y, 0);
        const int x1 = std::min(x + a.width, WidthOfScreen(a.screen)), y1 = std::min(y + a.height, HeightOfScreen(a.screen));
        if (x1 <= x0 || y1 <= y0) {
            entry.placed = false;
            return false;
        }
        entry.at = {x0, y0, x1 - x0, y1 - y0};
        entry.left = x0 - x;
        entry.upper = y0 - y;
        entry.covered.assign(std::size_t(entry.at.width) * std::size_t(entry.at.height), 0);
        if (mOwn && mOwn->Available()) {
            mOwn->Redirect(w);
            entry.redirected = true;
        }
        if (!entry.redirected)
            CoverAbove(entry, root);
        return true;
    }
    // Whatever is shown above the window's top covers its part of the window.
    void CoverAbove(Watched& w, Window root)
    {
        Window r = 0, parent = 0, *children = nullptr;
        unsigned n = 0;
        if (!XQueryTree(mX, root, &r, &parent, &children, &n))
            return;
        bool above = false;
        for (unsigned i = 0; i < n; i++) {
            if (!above)
                above = children[i] == w.top;
            else if (mMapped.count(children[i]))
                w.Cover(mGeometry.count(children[i]) ? mGeometry[children[i]] : w.at);
        }
        if (children)
            XFree(children);
    }
    // Another window on the root shown, raised or moved: it may cover the
    // watched ones (one lowered below them counts too; it costs no more than
    // a few pixels not compared).
    void Cover(Window other, const Area* area)
    {
        Area a;
        if (area) {
            a = *area;
        } else if (mGeometry.count(other)) {
            a = mGeometry[other];
        } else {
            XWindowAttributes attrs{};
            if (XGetWindowAttributes(mX, other, &attrs))
                a = {attrs.x, attrs.y, attrs.width + 2 * attrs.border_width, attrs.height + 2 * attrs.border_width};
            else
                a = {0, 0, 1 << 15, 1 << 15}; // gone before we looked: it may have covered anything
        }
        for (auto& [window, w] : mWatched)
            if (w.placed && other != w.top)
                w.Cover(a);
    }

    // Handles the events in: the key that came to a window, windows gone,
    // and the root's windows shown, raised or moved.
    void Drain(Window root)
    {
        while (XPending(mX)) {
            XEvent e;
            XNextEvent(mX, &e);
            switch (e.type) {
            case KeyPress:
                if (mKeyOut && !mKeyed) {
                    mKeyed = e.xkey.window;
                    mWatched[mKeyed];
                }
                break;
            case UnmapNotify:
            case DestroyNotify: {
                const Window w = e.type == UnmapNotify ? e.xunmap.window : e.xdestroywindow.window;
                const Window on = e.type == UnmapNotify ? e.xunmap.event : e.xdestroywindow.event;
                if (on == root) {
                    mMapped.erase(w);
                    if (e.type == DestroyNotify)
                        mGeometry.erase(w);
                }
                if (on == w && Pending(w) && !mGoneAt.count(w))
                    mGoneAt[w] = Clock::now();
                auto it = mWatched.find(w);
                if (it != mWatched.end() && on == w && !it->second.gone) {
                    it->second.gone = true;
                    it->second.goneAt = Clock::now();
                }
                break;
            }
            case CreateNotify:
                if (e.xcreatewindow.parent == root) {
                    const XCreateWindowEvent& c = e.xcreatewindow;
                    mGeometry[c.window] = {c.x, c.y, c.width + 2 * c.border_width, c.height + 2 * c.border_width};
                    XSelectInput(mX, c.window, KeyPressMask | StructureNotifyMask);
                }
                break;
            case MapNotify:
                if (e.xmap.event == root) {
                    mMapped.insert(e.xmap.window);
                    if (mKeyOut && !mKeyed)
                        mFresh.push_back(e.xmap.window);
                    Cover(e.xmap.window, nullptr);
                }
                break;
            case ConfigureNotify:
                if (e.xconfigure.event == root) {
                    const XConfigureEvent& c = e.xconfigure;
                    const Area a{c.x, c.y, c.width + 2 * c.border_width, c.height + 2 * c.border_width};
                    mGeometry[c.window] = a;
                    if (mMapped.count(c.window))
                        Cover(c.window, &a);
                    // A watched window's own top moved in the stack: what is above it now.
                    for (auto& [window, w] : mWatched)
                        if (w.placed && !w.redirected && w.top == c.window)
                            CoverAbove(w, root);
                }
                break;
            default: break;
            }
        }
    }

    // Takes an image of the window. Before the key it becomes the newest
    // (unless the key came in before it); after the key, whether it differs
    // from that newest one where nothing covered it.
    enum class Seen { Same, Changed, Covered };
    Seen Look(Window window, Window root)
    {
        const bool beforeKey = !mKeyed;
        auto it = mWatched.find(window);
        if (it == mWatched.end() || it->second.gone || !it->second.placed)
            return Seen::Same;
        const Area at = it->second.at;
        XImage* image = XGetImage(mX, window, it->second.left, it->second.upper, unsigned(at.width),
                                  unsigned(at.height), AllPlanes, ZPixmap);
        // The events from before the image's reply are in now: what was shown
        // over the window, and the key, if the image may have come after it.
        Drain(root);
        Watched& w = it->second;
        if (!image)
            return Seen::Same;
        std::vector<std::uint32_t> pixels(std::size_t(at.width) * std::size_t(at.height));
        for (int y = 0; y < at.height; y++) {
            std::uint32_t* row = pixels.data() + std::size_t(y) * std::size_t(at.width);
            if (image->bits_per_pixel == 32)
                std::memcpy(row, image->data + std::size_t(y) * std::size_t(image->bytes_per_line),
                            std::size_t(at.width) * 4);
            else
                for (int x = 0; x < at.width; x++)
                    row[x] = std::uint32_t(XGetPixel(image, x, y));
        }
        XDestroyImage(image);
        bool seen = false;
        const bool differs = w.Differs(pixels, &seen);
        if (beforeKey) {
            if (!mKeyed) {
                w.settled = !differs && seen;
                if (w.settled && w.redirected) {
                    mReference = pixels;
                    mReferenceWidth = at.width;
                }
                w.last = std::move(pixels);
            }
            return Seen::Same;
        }
        if (!seen)
            return Seen::Covered;
        if (!differs)
            w.sameAt = Clock::now();
        return differs ? Seen::Changed : Seen::Same;
    }

    // xdotool started without waiting for it: its pid, or 0.
    pid_t StartTool(const std::vector<std::string>& args)
    {
        std::vector<std::string> env = {"DISPLAY=" + mRun.DisplayName()};
        KeepFromEnvironment(env, {"PATH=", "HOME="});
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const pid_t pid = SpawnProcess(args, std::move(env), &actions);
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    std::string TitleOf(Window w)
    {
        Atom type;
        int format;
        unsigned long items = 0, after;
        unsigned char* data = nullptr;
        std::string title;
        if (XGetWindowProperty(mX, w, mNameAtom, 0, 64, False, AnyPropertyType, &type,
                               &format, &items, &after, &data) == Success &&
            data && format == 8)
            title.assign(reinterpret_cast<const char*>(data), items);
        if (data)
            XFree(data);
        return title;
    }

    const ProgramRun& mRun;
    peer::MirolanServer& mServer;
    Ask mAsk;
    std::mt19937 mRng;
    std::uint32_t mSeed;
    Display* mX;
    std::thread mThread;
    std::atomic<bool> mStop{false};
    std::vector<double> mLatencies;
    std::unique_ptr<FakeKeys> mKeys;
    std::vector<double> mEffects;
    std::size_t mUnseen = 0;
    std::vector<std::uint32_t> mReference; // a window of the kind asked that held still
    int mReferenceWidth = 0;
    std::size_t mByReference = 0;
    std::vector<double> mCovered;    // keys whose window newer ones hid before it changed
    std::size_t mDeclinesBefore = 0; // declines the peer had before the burst
    std::size_t mInvitationsGone = 0; // of those the keys came to, since
    std::map<Window, Watched> mWatched;
    std::vector<Awaited> mPending;
    std::vector<Window> mFresh; // mapped on the root while the key is on its way
    std::map<Window, Clock::time_point> mGoneAt; // of the windows awaited
    std::map<Window, Area> mGeometry; // the root's windows, from their events
    std::set<Window> mMapped;         // those of them mapped
    std::unique_ptr<OwnPixels> mOwn;
    Atom mNameAtom = None;
    bool mKeyOut = false;             // a key on its way, or its answer awaited
    Window mKeyed = 0;                // the watched window the key came to
    std::size_t mNext = 0;
};

// A desktop's ticking panel: openbox 3.6 may leave requests it has already
// read unanswered (a map, a restack) until its connection next wakes, which
// on a real desktop a clock or a pager does within a moment. A property of
// the root touched every 20 ms wakes it so.
class DesktopTick {
public:
    explicit DesktopTick(const std::string& display)
    {
        mThread = std::thread([this, display] {
            Display* x = XOpenDisplay(display.c_str());
            if (!x)
                return;
            const Atom tick = XInternAtom(x, "_MIROLAN_BENCH_TICK", False);
            while (!mStop) {
                XChangeProperty(x, DefaultRootWindow(x), tick, XA_CARDINAL, 32, PropModeReplace, nullptr, 0);
                XFlush(x);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            XCloseDisplay(x);
        });
    }
    ~DesktopTick()
    {
        mStop = true;
        mThread.join();
    }

private:
    std::atomic<bool> mStop{false};
    std::thread mThread;
};

// The X server's own answers during a burst, for information: a round trip
// from a connection of its own, 10 to 50 ms after the last, timed. No
// window of the program can answer a key sooner than the server hands it
// the key.
class RoundTrips {
public:
    RoundTrips(const std::string& display, std::uint32_t seed)
    {
        mThread = std::thread([this, display, seed] {
            Display* x = XOpenDisplay(display.c_str());
            if (!x)
                return;
            std::mt19937 random(seed);
            std::uniform_int_distribution<int> pause(10, 50);
            while (!mStop) {
                const auto t0 = Clock::now();
                XSync(x, False);
                const double ms = MsSince(t0);
                {
                    std::lock_guard<std::mutex> lock(mMutex);
                    mTimes.push_back(ms);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
            }
            XCloseDisplay(x);
        });
    }
    ~RoundTrips() { Stop(); }
    void Stop()
    {
        mStop = true;
        if (mThread.joinable())
            mThread.join();
    }
    std::vector<double> Times()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mTimes;
    }

private:
    std::atomic<bool> mStop{false};
    std::mutex mMutex;
    std::vector<double> mTimes;
    std::thread mThread;
};

// What the typist measured in a burst.
struct Answers {
    std::vector<double> roundTrips; // the server's own, for information
    std::vector<double> latencies;
    std::vector<double> effects;
    std::size_t unseen = 0;
    std::vector<double> covered;
    std::size_t byReference = 0;
};

int IgnoreErrors(Display*, XErrorEvent*)
{
    return 0; // a window gone between its focus and our look at it
}

// A process's time on a CPU so far, every thread of it, in ms (the
// scheduler's own count, in ns); 0 when it is gone.
double CpuMs(pid_t pid)
{
    if (pid <= 0)
        return 0;
    double ns = 0;
    std::error_code ignored;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ignored)) {
        std::ifstream in(task.path() / "schedstat");
        double onCpu = 0;
        if (in >> onCpu)
            ns += onCpu;
    }
    return ns / 1e6;
}

// What a burst cost on the CPU a window: the program's, the X server's and
// the window manager's.
struct Cpu {
    double program = 0, server = 0, manager = 0;
};

class Bench {
public:
    Bench(bool openbox, WindowBurst kind) : mOpenbox(openbox), mKind(kind) {}

    bool Start()
    {
        const std::string skip = mRun.Prepare({"xdotool"}, mOpenbox);
        if (!skip.empty()) {
            std::printf("bench_window_burst: %s; nothing measured\n", skip.c_str());
            return false;
        }
        // Past a deadline the watchdog removes the run's folder too.
        bench::gWatchdog.Keep(mRun.top.string());
        if (!mRun.StartDesktop(mOpenbox)) {
            std::printf("bench_window_burst: no Xvfb%s; nothing measured\n", mOpenbox ? " or openbox" : "");
            return false;
        }
        if (mOpenbox)
            mTick = std::make_unique<DesktopTick>(mRun.DisplayName());
        peer::LoginScript script;
        // Servers before 151 leave refusing to the client, which answers each message.
        script.serverVersion = mKind == WindowBurst::RefusedRequests ? 150 : 190;
        script.serverName = "Burst Peer";
        script.noAgreement = true;
        peer::InstallLoginScript(mServer, script);
        peer::DemoMessages::Options o;
        o.greetingDelay = std::chrono::milliseconds(0);
        o.grantRights = true;
        mMessages = std::make_unique<peer::DemoMessages>(o);
        mMessages->Install(mServer);
        mRooms.Install(mServer);
        if (mKind == WindowBurst::RefusedRequests)
            peer::RefusePrivateMessages(mServer);
        mServer.SetRecordSent(false);
        mPort = mServer.Start();
        return mPort != 0;
    }

    // A fresh program, logged in with its public chat up; 0 on failure.
    pid_t StartProgram()
    {
        WritePreferences();
        const std::size_t asked = mServer.RequestsOfType(kTranGetUserList).size();
        const pid_t pid = mRun.StartProgram({"mirolan://guest@127.0.0.1:" + std::to_string(mPort)}, "client.log",
                                            mRun.DisplayName());
        if (pid <= 0)
            return 0;
        mChat.clear();
        ProgramRun::WaitUntil([&] {
            const auto ids = mRun.Windows("^Chat \\(");
            mChat = ids.empty() ? "" : ids.front();
            return !mChat.empty();
        }, std::chrono::milliseconds(60000));
        if (mChat.empty() || !mServer.WaitForRequest(kTranGetUserList, peer::Millis(60000), asked)) {
            std::printf("the program did not log in:\n%s\n", mRun.Log("client.log").c_str());
            return 0;
        }
        mConnection = mServer.Handshakes().size() - 1;
        return pid;
    }

    const std::string& DisplayName() const { return mRun.DisplayName(); }

    void EndProgram(pid_t pid)
    {
        ::kill(pid, SIGKILL);
        ProgramRun::WaitExit(pid, std::chrono::milliseconds(30000));
    }

    // The CPU of the X server and the manager so far, in ms.
    Cpu Desktop() const
    {
        Cpu c;
        c.server = CpuMs(mRun.x.Pid());
        c.manager = CpuMs(mRun.windowManager);
        return c;
    }

    // The burst's time to its last window, in ms; the typist's answers in
    // *answers; the CPU it took a window in *cpu.
    double Burst(std::size_t count, Answers* answers, std::uint32_t seed, Cpu* cpu = nullptr)
    {
        const pid_t pid = StartProgram();
        if (!pid)
            return -1;
        const peer::Bytes stream = peer::WindowBurstStream(mKind, count);
        bench::MapWatch watch(mRun.DisplayName());
        watch.Reset();
        std::unique_ptr<Typist> typist;
        std::unique_ptr<RoundTrips> roundTrips;
        if (answers) {
            const Ask ask = mKind == WindowBurst::PrivateMessages ? Ask::Line
                            : mKind == WindowBurst::ChatInvitations ? Ask::Decline
                                                                     : Ask::CloseAlert;
            if (ask == Ask::Line) {
                mRun.FocusChatEntry(mChat);
            }
            typist = std::make_unique<Typist>(mRun, mServer, ask, seed);
            typist->Start();
            roundTrips = std::make_unique<RoundTrips>(mRun.DisplayName(), seed);
        }
        const Cpu before = Desktop();
        const double programBefore = CpuMs(pid);
        const auto t0 = Clock::now();
        mServer.SendRaw(mConnection, stream);
        const std::size_t mapped = watch.WaitFor(count, kLimitMs);
        const double ms = MsSince(t0);
        if (cpu) {
            const Cpu after = Desktop();
            cpu->program = (CpuMs(pid) - programBefore) / double(count);
            cpu->server = (after.server - before.server) / double(count);
            cpu->manager = (after.manager - before.manager) / double(count);
        }
        if (typist) {
            typist->Stop();
            answers->latencies = typist->Latencies();
            answers->effects = typist->Effects();
            answers->unseen = typist->Unseen();
            answers->covered = typist->Covered();
            answers->byReference = typist->ByReference();
            roundTrips->Stop();
            answers->roundTrips = roundTrips->Times();
        }
        EndProgram(pid);
        if (mapped < count) {
            std::printf("  only %zu of %zu windows within %.0f s\n", mapped, count, kLimitMs / 1000);
            return -1;
        }
        return ms;
    }

    // SIGTERM once a third of the burst is shown: ms to the exit, and its status.
    double Terminate(std::size_t count, int& status)
    {
        const pid_t pid = StartProgram();
        status = -1;
        if (!pid)
            return -1;
        bench::MapWatch watch(mRun.DisplayName());
        watch.Reset();
        mServer.SendRaw(mConnection, peer::WindowBurstStream(mKind, count));
        watch.WaitFor(count / 3, kLimitMs);
        const auto t0 = Clock::now();
        ::kill(pid, SIGTERM);
        status = ProgramRun::WaitExit(pid, std::chrono::milliseconds(60000));
        const double ms = MsSince(t0);
        if (status == -1)
            EndProgram(pid);
        return ms;
    }

private:
    // The toolbar and the public chat shown; private messages at the back,
    // or refused for the user.
    void WritePreferences()
    {
        PrefsRecord record;
        record.bytes[2] = 0x01 | 0x08;
        record.Rect(4, {64, 20, 560, 100});
        record.Rect(52, {20, 600, 516, 720});
        std::uint8_t options = 0x02 | 0x04; // queued transfers, joins shown
        options |= mKind == WindowBurst::RefusedRequests ? 0x20 : 0x01;
        record.bytes[212] = char(options);
        record.Write(mRun.prog);
    }

    bool mOpenbox;
    WindowBurst mKind;
    ProgramRun mRun{"mirolan-burst-", {"1280x1024x24"}};
    // After the display it ticks on: it stops first.
    std::unique_ptr<DesktopTick> mTick;
    peer::MirolanServer mServer;
    peer::ChatRooms mRooms{{1, 128, 0, "guest"}, {{2, 414, 0, "Mira"}}};
    std::unique_ptr<peer::DemoMessages> mMessages;
    std::uint16_t mPort = 0;
    std::string mChat;
    std::size_t mConnection = 0;
};

double Max(const std::vector<double>& v)
{
    double m = 0;
    for (double x : v)
        m = std::max(m, x);
    return m;
}

bool Measure(bool openbox, WindowBurst kind, int rounds, std::size_t large)
{
    const std::size_t small = 100;
    if (kind == WindowBurst::RefusedRequests)
        large = std::min<std::size_t>(large, 300);
    const bool keys = kind != WindowBurst::PrivateMessages;
    const char* effect = kind == WindowBurst::ChatInvitations ? "decline heard" : "alert gone";
    std::printf("%s, %zu against %zu, %s, %d rounds\n", Name(kind), large, small, openbox ? "under openbox" : "bare",
                rounds);
    Bench bench(openbox, kind);
    if (!bench.Start())
        return true;
    // The program's windows as a plain client makes them (BenchPlainMaps.h).
    bench::PlainBurst plain;
    plain.atBack = kind == WindowBurst::PrivateMessages;
    plain.dialog = kind == WindowBurst::RefusedRequests;
    plain.managed = openbox;
    plain.width = plain.atBack ? 320 : plain.dialog ? 345 : 280;
    plain.height = plain.atBack ? 160 : plain.dialog ? 100 : 96;
    if (plain.atBack) {
        // A private message can be made larger, down to this size.
        plain.minWidth = 266;
        plain.minHeight = 120;
    }
    std::vector<double> perSmall, perLarge, ratios, slowest, allLatencies, slowestEffects, allEffects, exits, slowestTrips, allTrips;
    std::vector<double> plainSmall, plainLarge, plainRatios, excessSmall, excessLarge, perTyped;
    std::vector<double> againstPlainSmall, againstPlainLarge; // the program's time a window over the plain client's
    // The CPU a window of the program's bursts, small and large, then the plain client's.
    struct CpuRounds {
        std::vector<double> program, server, manager;
    } cpu[4];
    bool exitedWell = true, answeredEach = true;
    std::size_t unseen = 0;
    std::vector<double> covered;
    std::size_t byReference = 0;
    for (int r = 0; r < rounds; r++) {
        // Under openbox a round of 300 windows at the back takes minutes.
        bench::Stage(std::string(Name(kind)) + ", round " + std::to_string(r + 1) + " of " + std::to_string(rounds),
                     std::chrono::seconds(900));
        Answers answers;
        double tSmall = 0, tLarge = 0;
        Cpu cpuSmall, cpuLarge, plainCpuSmall, plainCpuLarge;
        // Alternating which goes first; nothing else at the server while
        // they run, as for the plain client.
        for (int side = 0; side < 2; side++) {
            const bool doLarge = (side == 0) == (r % 2 == 1);
            if (doLarge)
                tLarge = bench.Burst(large, nullptr, 0, &cpuLarge);
            else
                tSmall = bench.Burst(small, nullptr, 0, &cpuSmall);
        }
        // The answers in a large burst of their own: the typist's images
        // and the probe's round trips cost the server time too.
        const double tTyped = tSmall > 0 && tLarge > 0 ? bench.Burst(large, &answers, std::uint32_t(r + 1)) : 0;
        if (tSmall <= 0 || tLarge <= 0 || tTyped <= 0)
            return false;
        // The plain client in the same round, the two sizes in the same order.
        double pSmall = 0, pLarge = 0;
        for (int side = 0; side < 2; side++) {
            const bool doLarge = (side == 0) == (r % 2 == 1);
            const Cpu before = bench.Desktop();
            const double p = bench::PlainMapsPerWindow(bench.DisplayName(), doLarge ? large : small, plain);
            const Cpu after = bench.Desktop();
            Cpu& cpu = doLarge ? plainCpuLarge : plainCpuSmall;
            const double n = double(doLarge ? large : small);
            cpu.server = (after.server - before.server) / n;
            cpu.manager = (after.manager - before.manager) / n;
            (doLarge ? pLarge : pSmall) = p;
        }
        if (pSmall <= 0 || pLarge <= 0) {
            std::printf("  the plain client could not show its windows\n");
            return false;
        }
        const double a = tSmall / double(small), b = tLarge / double(large);
        perSmall.push_back(a);
        perLarge.push_back(b);
        perTyped.push_back(tTyped / double(large));
        for (const auto& [to, from] : {std::pair{&cpu[0], &cpuSmall}, std::pair{&cpu[1], &cpuLarge},
                                       std::pair{&cpu[2], &plainCpuSmall}, std::pair{&cpu[3], &plainCpuLarge}}) {
            to->program.push_back(from->program);
            to->server.push_back(from->server);
            to->manager.push_back(from->manager);
        }
        ratios.push_back(b / a);
        plainSmall.push_back(pSmall);
        plainLarge.push_back(pLarge);
        plainRatios.push_back(pLarge / pSmall);
        againstPlainSmall.push_back(a / pSmall);
        againstPlainLarge.push_back(b / pLarge);
        // What the program adds a window beyond the server's own part; at
        // least a microsecond, so that a ratio stays a ratio.
        excessSmall.push_back(std::max(a - pSmall, 0.001));
        excessLarge.push_back(std::max(b - pLarge, 0.001));
        slowest.push_back(Max(answers.latencies));
        allLatencies.insert(allLatencies.end(), answers.latencies.begin(), answers.latencies.end());
        slowestEffects.push_back(Max(answers.effects));
        allEffects.insert(allEffects.end(), answers.effects.begin(), answers.effects.end());
        unseen += answers.unseen;
        byReference += answers.byReference;
        covered.insert(covered.end(), answers.covered.begin(), answers.covered.end());
        slowestTrips.push_back(Max(answers.roundTrips));
        allTrips.insert(allTrips.end(), answers.roundTrips.begin(), answers.roundTrips.end());
        answeredEach = answeredEach && !answers.latencies.empty();
        int status = -1;
        exits.push_back(bench.Terminate(large, status));
        if (status != 0) {
            std::printf("  SIGTERM: exit status %d\n", status);
            exitedWell = false;
        }
        std::printf("  round %d: %.3f ms a window at %zu, %.3f at %zu (%.2f); plain %.3f, %.3f; beyond it %.3f, %.3f; "
                    "typed into, %.3f at %zu: %zu answers, slowest %.1f ms",
                    r + 1, b, large, a, small, b / a, pLarge, pSmall, excessLarge.back(), excessSmall.back(),
                    perTyped.back(), large, answers.latencies.size(), slowest.back());
        if (keys)
            std::printf(" (%zu keys not timed), slowest %s %.1f ms", answers.unseen + answers.covered.size(), effect,
                        slowestEffects.back());
        std::printf(", SIGTERM to exit %.0f ms\n", exits.back());
        std::fflush(stdout);
    }
    const bench::Spread s = bench::SpreadOf(perSmall), l = bench::SpreadOf(perLarge);
    const bench::Spread ps = bench::SpreadOf(plainSmall), pl = bench::SpreadOf(plainLarge),
                        pr = bench::SpreadOf(plainRatios), r = bench::SpreadOf(ratios);
    const bench::Spread es = bench::SpreadOf(excessSmall), el = bench::SpreadOf(excessLarge);
    std::printf("  the program, a window at %zu: %.3f ms (%.3f .. %.3f); at %zu: %.3f ms (%.3f .. %.3f); ratio %.2f "
                "(%.2f .. %.2f)\n",
                small, s.median, s.low, s.high, large, l.median, l.low, l.high, r.median, r.low, r.high);
    std::printf("  the X server%s alone (a plain Xlib client asking what the program asks, %s): %.3f ms a window at "
                "%zu (%.3f .. %.3f), %.3f at %zu (%.3f .. %.3f), ratio %.2f (%.2f .. %.2f)\n",
                openbox ? " and openbox" : "",
                plain.atBack ? (openbox ? "at the back, lowered after the map" : "at the back, stacked before the map")
                             : plain.dialog ? "alerts on top" : "on top",
                ps.median, small, ps.low, ps.high, pl.median, large, pl.low, pl.high, pr.median, pr.low, pr.high);
    std::printf("  the program beyond it, a window at %zu: %.3f ms (%.3f .. %.3f); at %zu: %.3f ms (%.3f .. %.3f)\n",
                small, es.median, es.low, es.high, large, el.median, el.low, el.high);
    {
        const bench::Spread as = bench::SpreadOf(againstPlainSmall), al = bench::SpreadOf(againstPlainLarge);
        std::printf("  for information, the program's time a window over the plain client's: %.2f (%.2f .. %.2f) at "
                    "%zu, %.2f (%.2f .. %.2f) at %zu\n",
                    as.median, as.low, as.high, small, al.median, al.low, al.high, large);
    }
    {
        const char* sides[4] = {"the program's", "the program's", "the plain client's", "the plain client's"};
        for (int i = 0; i < 4; i++) {
            std::printf("  for information, CPU a window, %s burst of %zu: X server %.3f ms (%.3f .. %.3f)", sides[i],
                        i % 2 ? large : small, bench::SpreadOf(cpu[i].server).median,
                        bench::SpreadOf(cpu[i].server).low, bench::SpreadOf(cpu[i].server).high);
            if (openbox)
                std::printf(", openbox %.3f ms (%.3f .. %.3f)", bench::SpreadOf(cpu[i].manager).median,
                            bench::SpreadOf(cpu[i].manager).low, bench::SpreadOf(cpu[i].manager).high);
            if (i < 2)
                std::printf(", the program %.3f ms (%.3f .. %.3f)", bench::SpreadOf(cpu[i].program).median,
                            bench::SpreadOf(cpu[i].program).low, bench::SpreadOf(cpu[i].program).high);
            std::printf("\n");
        }
    }
    const bench::Spread ty = bench::SpreadOf(perTyped);
    std::printf("  for information, the program at %zu with the typist and the probe: %.3f ms a window (%.3f .. %.3f)\n",
                large, ty.median, ty.low, ty.high);
    // What the program takes beyond the floor at the small burst is told
    // apart from the floor only as finely as the floor repeats itself: a
    // smaller excess there counts as the floor's own spread between the
    // rounds, so that a program at the floor at both sizes is not judged by
    // the noise of a nil base.
    const double resolution = ps.high - ps.low;
    std::printf("  the program beyond it at %zu counted as at least the floor's own spread between rounds there, "
                "%.3f ms\n",
                small, resolution);
    std::vector<double> excessRatios;
    for (std::size_t i = 0; i < excessSmall.size(); i++)
        excessRatios.push_back(excessLarge[i] / std::max(excessSmall[i], resolution));
    bool met = bench::Target("beyond the server, large/small", bench::SpreadOf(excessRatios), bench::Ratio::Time, 1.5);
    std::printf("  answers%s: %zu, median %.1f ms\n", keys ? " (the focused window's pixels change)" : "",
                allLatencies.size(), bench::Median(allLatencies));
    met = bench::Within("slowest answer of a round", bench::SpreadOf(slowest), "ms", bench::Bound::AtMost, 100) && met;
    if (!answeredEach)
        std::printf("  a round without answers\n");
    met = bench::Check(answeredEach) && met;
    if (keys && byReference)
        std::printf("  %zu of the answers came from a window that had the focus too briefly to be looked at twice "
                    "unchanged before the key: compared with an earlier window of its kind that was, as it was drawn "
                    "alike\n",
                    byReference);
    if (keys && unseen)
        std::printf("  %zu keys not timed: they came to a window that had the focus too briefly to be looked at "
                    "twice unchanged before\n",
                    unseen);
    if (keys && !covered.empty())
        std::printf("  %zu keys not timed: newer windows hid their window before it changed (seen unchanged "
                    "until %.1f ms at the most, median %.1f)\n",
                    covered.size(), Max(covered), bench::Median(covered));
    if (!allTrips.empty()) {
        const bench::Spread t = bench::SpreadOf(slowestTrips);
        std::printf("  for information, the X server's answer to a round trip of its own connection during the "
                    "burst: slowest of a round median %.1f ms (%.1f .. %.1f), median %.1f ms of %zu\n",
                    t.median, t.low, t.high, bench::Median(allTrips), allTrips.size());
    }
    if (keys) {
        const bench::Spread e = bench::SpreadOf(slowestEffects);
        std::printf("  for information, until the %s: slowest of a round median %.1f ms (%.1f .. %.1f), median %.1f "
                    "ms; it includes the button's 150 ms flash, which ends on a timer of the lowest priority, after "
                    "the burst's pending messages\n",
                    effect, e.median, e.low, e.high, bench::Median(allEffects));
    }
    met = bench::Within("SIGTERM to exit", bench::SpreadOf(exits), "ms", bench::Bound::AtMost, 1000) && met;
    if (!exitedWell)
        std::printf("  a SIGTERM did not end the program with status 0\n");
    met = bench::Check(exitedWell) && met;
    std::fflush(stdout);
    return met;
}

} // namespace

int main(int argc, char** argv)
{
    bool openbox = true;
    int rounds = 3;
    std::size_t large = 0;
    std::string only;
    for (int i = 1; i < argc; i++) {
        const std::string a = argv[i];
        if (a == "--bare")
            openbox = false;
        else if (a == "--rounds" && i + 1 < argc)
            rounds = std::clamp(std::atoi(argv[++i]), 1, 100);
        else if (a == "--large" && i + 1 < argc)
            large = std::size_t(std::clamp(std::atoi(argv[++i]), 200, 20000));
        else if (a == "--only" && i + 1 < argc)
            only = argv[++i];
    }
    // The program beside the benchmark in the build's bin folder.
    const fs::path bin = fs::canonical("/proc/self/exe").parent_path();
    ::setenv("MIROLAN_BINARY_DIR", bin.parent_path().c_str(), 0);
    XSetErrorHandler(IgnoreErrors);
    bool met = true;
    const std::pair<const char*, WindowBurst> kinds[] = {{"pm", WindowBurst::PrivateMessages},
                                                         {"invite", WindowBurst::ChatInvitations},
                                                         {"refused", WindowBurst::RefusedRequests}};
    for (const auto& [key, kind] : kinds)
        if (only.empty() || only == key)
            met = Measure(openbox, kind, rounds, large ? large : openbox ? 300 : 3000) && met;
    return bench::Verdict(met);
}

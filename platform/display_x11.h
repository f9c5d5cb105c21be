// The X11 backend of the display (Xlib with MIT-SHM from libXext): its
// windows, events and shared-memory images (display_x11.cpp), keys
// (display_x11_keys.cpp) and selections (display_x11_selection.cpp).
#pragma once

#include "platform/display.h"
#include "platform/display_properties.h"
#include "platform/event_loop.h"
#include "platform/xdnd.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <deque>
#include <map>
#include <unordered_map>
#include <set>

struct xcb_connection_t; // the same connection's XCB side, known only to the .cpp

namespace platform::display {

// Catches the errors of the requests made while it lives (they would
// otherwise only be dropped).
struct Trap {
    ::Display* dpy;
    explicit Trap(::Display* d);
    // Whether the requests since the trap were carried out without error.
    bool Ok();
};

// The framework key code of a keysym (the layout's first level), 0 for none.
std::uint16_t KeyCodeOfKeysym(KeySym keysym);

class X11Display final : public Display {
public:
    X11Display(::Display* dpy);
    ~X11Display() override;
    bool Start(std::string& error);

    void SetEventHandler(std::function<void(const Event&)> handler) override { mHandler = std::move(handler); }
    WindowId CreateWindow(const WindowSpec& spec) override;
    void DestroyWindow(WindowId window) override;
    void Show(WindowId window, bool activate) override;
    void Hide(WindowId window) override;
    bool IsShown(WindowId window) const override;
    void SetTitle(WindowId window, const std::string& utf8) override;
    std::string GetTitle(WindowId window) const override;
    void SetIcon(WindowId window, int width, int height, const std::vector<std::uint32_t>& argb) override;
    void SetContentRect(WindowId window, const Rect& content) override;
    Rect GetContentRect(WindowId window) const override;
    void SetSizeLimits(WindowId window, std::int32_t minWidth, std::int32_t minHeight, std::int32_t maxWidth,
                       std::int32_t maxHeight) override;
    Insets GetFrameInsets(WindowId window) const override;
    void SetOwner(WindowId window, WindowId owner) override;
    void StackBelow(WindowId window, const std::vector<WindowId>& above) override;
    void StackUnder(WindowId window, const std::vector<WindowId>& above) override;
    void ShowUnder(WindowId window, WindowId above) override;
    void Lower(WindowId window) override;
    bool IsAtFront(WindowId window) const override;
    void SendProgramBehind() override;
    void Activate(WindowId window) override;
    WindowId GetActiveWindow() const override { return mActive; }
    bool IsOtherProgramFocused() const override;
    void Minimise(WindowId window) override;
    void Restore(WindowId window) override;
    bool IsMinimised(WindowId window) const override;
    bool IsMaximised(WindowId window) const override;
    void SetUrgent(WindowId window, bool urgent) override;
    void SetMainWindow(WindowId window) override;
    Rect GetWorkArea() const override;
    graphics::Surface* AcquireBuffer(WindowId window, std::int32_t x, std::int32_t y, std::int32_t width,
                                     std::int32_t height) override;
    void Present(WindowId window) override;
    void EndingWindows() override { mEnding = true; }
    void Sync() override;
    void SetCursor(WindowId window, PointerShape shape) override;
    void SetCursorImage(WindowId window, const CursorImage& image) override;
    void GrabPointer(WindowId window) override;
    void UngrabPointer() override;
    void GetPointer(std::int32_t& x, std::int32_t& y) const override;
    bool IsAltDown() const override;
    bool IsButton1Down() const override;
    std::uint32_t GetDoubleClickTime() const override { return mSettings.doubleClickMs; }
    std::uint32_t GetCaretBlinkTime() const override { return mSettings.caretBlinkMs; }
    void Bell() override;
    void OwnSelection(Selection which, const std::string& utf8, const std::string& latin1) override;
    std::optional<SelectionText> ReadSelection(Selection which, std::uint32_t timeoutMs) override;
    bool OwnsSelection(Selection which) const override;
    std::vector<std::string> GetDropTypes() const override;
    std::optional<std::string> ReadDropData(const std::string& type, std::uint32_t timeoutMs) override;
    void AnswerDrag(bool accept) override { mDropAnswer = accept; }
    void FinishDrop(bool accepted) override;
    void BeginDrag(WindowId from, const std::vector<DragOffer>& offers) override;
    DragTargetState DragOver(std::int32_t x, std::int32_t y) override;
    DragTargetState AwaitDragAnswer(std::uint32_t timeoutMs) override;
    bool DropOnOther(std::uint32_t timeoutMs) override;
    void EndDrag() override;

    void MarkLost();

private:
    // Pixels lent to drawings and put from: one image serves every window
    // (a second only while two windows draw at once), so a window holds no
    // picture of itself and thousands of them cost no memory for pixels.
    struct Image {
        XImage* image = nullptr; // its size and stride those of the drawing it holds
        XShmSegmentInfo shm{};
        bool shared = false;
        // The segment's attach sent and not yet known to have worked: its
        // request, told apart from the others' by its serial.
        bool attachPending = false;
        unsigned long attachSerial = 0;
        int inFlight = 0; // puts the server may still be reading: their completions not yet seen
        std::unique_ptr<graphics::Surface> surface;
        std::int64_t capacity = 0; // pixels its memory holds
        int roomy = 0;             // drawings in a row that needed far less
        WindowId grownFor = 0;     // the window whose drawing it last grew for
        WindowId holder = 0;       // drawing into it, until its put
        std::int32_t x = 0, y = 0; // where that drawing goes
        // The window whose pixels it last put, where, and not drawn over
        // since: an expose inside it is put again, not painted.
        WindowId shows = 0;
        Rect put;
    };
    // An INCR transfer to another program.
    struct Outgoing {
        ::Window requestor = 0;
        Atom property = 0;
        Atom type = 0;
        std::string data;
        std::size_t offset = 0;
    };
    struct Window {
        ::Window xwindow = 0;
        WindowSpec spec;
        Rect content;
        Rect requested;
        Insets frame; // the window manager's extents
        int border = 0; // the X border: 1 on normal windows until a window manager frames them
        bool shown = false;
        std::string title;
        XIC ic = nullptr;
        XSizeHints hints{};
        bool framed = false;    // a window manager's frame is its parent, not the root
        ::Window holder = 0;    // that frame, as its reparent said: the root's child that holds it
        bool mapped = false;    // the server said so: under a manager, once it has taken the window
        int nudges = 0;         // the manager woken for it since it was shown
        std::uint64_t configures = 0; // told so far: a position asked before the last is stale
        bool awaited = false;   // among the windows the manager has not mapped yet
        // The manager's word on its state, as last read.
        bool hidden = false, iconic = false, maximisedV = false, maximisedH = false;
        bool Minimised() const { return hidden || iconic; }
        bool Maximised() const { return maximisedV && maximisedH; }
    };

    // What the window manager writes about a window, asked as its events
    // come and taken when the answer has come, without waiting for it: a
    // busy server answers late, and a burst of windows would hold the
    // program that long for each.
    // Position: where a framed window's content is on the screen, after the
    // server's configure (a size and a place in the frame).
    enum class Asking { FrameExtents, NetState, WmState, ActiveWindow /* on the root */, Position };
    struct Asked {
        unsigned int sequence = 0;
        ::Window xwindow = 0;
        Asking what = Asking::FrameExtents;
        std::uint64_t configure = 0; // a position's: the window's configure it follows
        void* reply = nullptr; // taken from the connection, not yet applied
        bool answered = false;
    };


    Window* Find(WindowId window);
    const Window* Find(WindowId window) const;
    Window* FindX(::Window xwindow);
    // Ours whose top-level window this is: itself, or the frame it is in.
    const Window* OwnTopLevel(::Window xwindow) const;
    void InternStartAtoms();
    void OpenInputMethod();
    // Whether the window has a context after.
    bool CreateInputContext(Window& w);
    void DestroyInputContext(Window& w);
    Atom A(const char* name);
    void Drain();
    void ReportFocus();
    void ApplyActiveWindow(const PropertyData& p);
    // Sends what is buffered and makes sure events already read get handled.
    void Flush();
    // Flush at the loop's next pass.
    void FlushSoon();
    void Handle(XEvent& ev);
    void HandleKey(Window& w, XKeyEvent& ev);
    void HandleConfigure(Window& w, const XConfigureEvent& ev);
    void ReportContent(Window& w, const Rect& now);
    void HandleProperty(Window& w, const XPropertyEvent& ev);
    void Emit(const Event& e);
    void FlushExposes();
    // The exposed part put again from the image, when it holds it.
    bool PutAgain(WindowId window, const Rect& exposed);
    void PollMoveEnd();
    void AwaitManager(Window& w);
    void NudgeManager();
    // Takes from the queue the completions of the image's puts already come.
    void TakeCompletions(Image& image);
    void AskFrameExtents(Window& w);
    void AskWindowState(Window& w);
    void Ask(::Window xwindow, Asking what, Atom property);
    void AskPosition(Window& w);
    // Takes the answers come so far off the connection; whether the oldest
    // asked has its answer.
    bool TakeAnswers();
    // Applies the answers taken, in the order asked (from the drain only:
    // they emit events).
    void ApplyAnswers();
    void Apply(Window& w, Asking what, const PropertyData& p);
    std::optional<std::vector<std::uint8_t>> ReadProperty(::Window xwindow, Atom property, Atom& type, int& format,
                                                          unsigned long& items, bool remove,
                                                          std::size_t maxBytes = kMaxSelectionBytes);
    void ReadSettings();
    void SettingsMayHaveChanged();
    // Top-level windows of every program, bottom first: the window
    // manager's list, else the root's children that are mapped.
    std::vector<::Window> ScreenStacking();
    // The top-level window at the top of the screen's stacking, or None.
    ::Window ScreenTop();
    // A window shown without the focus on a bare server: just above the
    // program's top shown window, else at the bottom.
    void PlaceOverOwnWindows(Window& w);
    // Activation of a window whose map was just asked for, without a round trip.
    void ActivateMapped(Window& w, WindowId window);
    void FocusWindow(const Window& w);
    void StackChanged() { mRestacked.window = 0; }
    // The root's child that holds the window: its frame under a window manager.
    static ::Window TopOf(const Window& w) { return w.holder ? w.holder : w.xwindow; }
    // The focus events the root and our windows hear, for where the server's
    // focus is when it is not in one of ours.
    void FollowFocus(const XFocusChangeEvent& ev, bool ours);
    void SetWMHints(Window& w, bool urgent);
    void SetClientProperties(::Window xwindow);
    void WriteFrameButtons(Window& w);
    void WriteNames(::Window xwindow, const std::string& utf8);
    void WriteType(Window& w, bool main);
    void WriteStates(Window& w, bool main, bool mapped);
    void SetUserTime(const Window& w, Time time);
    void FreeImage(Image& image);
    void FreeImages();
    bool CreateImage(Image& image, std::int32_t width, std::int32_t height);
    // The image the window draws into, or null.
    Image* HeldBy(WindowId window);
    // Gives back what the window holds or shows (it is drawn again or gone).
    void ReleaseImages(WindowId window);
    // Waits for the segment's attach; when it failed, the pixels go into a
    // plain image and every image after it is plain.
    void ConfirmAttach(Image& image);
    void SendClientMessage(::Window xwindow, Atom type, long a, long b, long c, long d);
    unsigned long ModifiersOf(unsigned int state) const;
    // Selections.
    Atom SelectionAtom(Selection which);
    void HandleSelectionRequest(const XSelectionRequestEvent& ev);
    void HandleSelectionClear(const XSelectionClearEvent& ev);
    void ContinueOutgoing(const XPropertyEvent& ev);
    bool WaitForEvent(int type, std::uint64_t deadline, XEvent& out, ::Window window, Atom property);
    // Converts the selection to one target and reads the answer (INCR too).
    std::optional<std::string> Convert(Atom selection, Atom target, Time time, std::uint64_t deadline,
                                       bool& refused);
    // Drags (display_x11_xdnd.cpp).
    xdnd::Atoms XdndAtoms();
    bool HandleXdnd(const XClientMessageEvent& ev);
    void ReceiveXdnd(Window& window, const xdnd::Message& m);
    bool IsPositionBefore(const XEvent& ev, const XEvent& next);
    bool AnswerDragRequest(const XSelectionRequestEvent& ev);
    void SendXdnd(::Window to, const char* type, long a, long b, long c, long d, long e);
    ::Window FindDragTarget(std::int32_t x, std::int32_t y, long& version);
    void SendPosition();
    void HandleStatus(const XClientMessageEvent& ev);

    ::Display* mDpy;
    int mScreen = 0;
    ::Window mRoot = 0;
    ::Window mHelper = 0; // owns selections and receives them
    ::Window mSettingsOwner = 0; // the desktop's XSETTINGS window
    Visual* mVisual = nullptr;
    int mDepth = 0;
    Colormap mColormap = 0; // ours when the visual is not the default
    GC mGC = nullptr;
    XIM mIM = nullptr;
    bool mShm = false;
    int mShmCompletion = -1; // the event type of a shared put done
    std::vector<std::unique_ptr<Image>> mImages; // the first kept, the others while held
    bool mFlushPosted = false;
    bool mEnding = false; // windows are left to the connection's close
    xcb_connection_t* mXcb = nullptr; // the same connection, for answers taken later
    std::deque<Asked> mAsked;
    bool mLost = false;
    bool mHasWM = false;
    NotifierId mNotifier = 0;
    TimerId mMoveTimer = 0;
    // Windows shown that the window manager has not mapped yet.
    std::vector<::Window> mUnmanaged;
    TimerId mNudgeTimer = 0;
    WindowId mMoving = 0;
    std::function<void(const Event&)> mHandler;
    // Looked up on every event and every window's step: hashed, whatever the number.
    std::unordered_map<WindowId, std::unique_ptr<Window>> mWindows;
    std::unordered_map<::Window, WindowId> mByX;
    std::unordered_map<::Window, WindowId> mByFrame; // from the reparents: the frames of ours
    std::map<std::string, Atom> mAtoms;
    std::map<WindowId, Rect> mExposes;
    std::set<unsigned int> mKeysDown;
    bool mCapsKeyDown = false;
    WindowId mNextId = 1;
    WindowId mActive = 0;
    // The window of ours the server's focus is in (its FocusIn seen, not yet
    // its FocusOut): where keys go, whatever the window manager says.
    WindowId mFocused = 0;
    WindowId mMain = 0;
    // The active window the framework last heard of.
    WindowId mReportedActive = 0;
    // The focus left one of ours then, to a place not yet named.
    std::uint64_t mFocusLeftMs = 0;
    bool mOtherNamed = false; // the manager named another program's window since
    // Where the server's focus went when it left ours, from the focus events
    // alone (no round trip whatever the number of windows): into another
    // program's window, or to nobody (the root, none, the pointer's root).
    bool mOtherHasFocus = false;
    // The window manager's _NET_ACTIVE_WINDOW as last answered: whether it
    // is there (openbox writes it only once a window had the focus), and the
    // window it names (0 for none).
    bool mManagerNamesActive = false;
    ::Window mManagerActive = 0;
    TimerId mFocusTimer = 0;
    WindowId mPendingFocus = 0;
    // Without a window manager, the serial of our last focus request: focus
    // events the server made before it are overtaken by it.
    unsigned long mFocusAsked = 0;
    // Without a window manager, the window our last focus request named, and
    // while its focus is told, the restack that answer brings is our last
    // one again when no stacking request of ours came since.
    WindowId mFocusAskedFor = 0;
    bool mTellingOwnFocus = false;
    struct Restacked {
        WindowId window = 0;
        std::vector<WindowId> above;
        std::uint64_t eventsRead = 0;
    } mRestacked;
    std::uint64_t mEventsRead = 0;
    Time mLastTime = CurrentTime;
    DesktopSettings mSettings;
    std::map<int, Cursor> mCursors;
    struct Owned {
        bool ours = false;
        std::string utf8, latin1;
    } mOwned[3];
    std::deque<XEvent> mDeferred;
    mutable std::optional<Rect> mWorkArea; // read again when the root's property changes
    std::vector<std::unique_ptr<Outgoing>> mOutgoing;
    bool mDrainPosted = false;
    bool mSettingsReadPosted = false;
    // Another program's drag over one of our windows.
    xdnd::Drops mDrops;
    std::vector<std::string> mDropTypes;
    bool mDropAnswer = false, mDropFinished = false;
    Time mDropTime = CurrentTime;
    // Drag messages that came while the framework answered another.
    static constexpr std::size_t kMaxXdndBacklog = 64;
    bool mInXdnd = false;
    std::deque<XClientMessageEvent> mXdndBacklog;
    // Our drag over another program's window.
    bool mDragging = false;
    std::vector<DragOffer> mOffers;
    ::Window mDragTarget = 0;
    long mDragVersion = 0;
    bool mDragAccepted = false, mWaitingStatus = false, mPositionPending = false;
    std::int32_t mDragX = 0, mDragY = 0;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

} // namespace platform::display

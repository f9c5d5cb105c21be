// The off-screen display: windows are pixel buffers stacked by a small
// simulated window manager (frames with insets, focus, a work area,
// minimising, the user's moves), and input is injected by tests. Events are
// queued and delivered on the next pump of the main event loop, as a real
// display's would be.
#pragma once

#include "platform/display.h"
#include "platform/xdnd.h"

#include <deque>
#include <map>
#include <memory>
#include <set>

namespace platform {
class EventLoop;
}

namespace platform::display {

class OffscreenDisplay final : public Display {
public:
    OffscreenDisplay();
    ~OffscreenDisplay() override;

    // Display
    void SetEventHandler(std::function<void(const Event&)> handler) override;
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
    WindowId GetActiveWindow() const override;
    bool IsOtherProgramFocused() const override { return mActive == 0 && mOtherFocused; }
    void Minimise(WindowId window) override;
    void Restore(WindowId window) override;
    bool IsMinimised(WindowId window) const override;
    bool IsMaximised(WindowId window) const override;
    void SetUrgent(WindowId window, bool urgent) override;
    void SetMainWindow(WindowId window) override;
    Rect GetWorkArea() const override { return mWorkArea; }
    graphics::Surface* AcquireBuffer(WindowId window, std::int32_t x, std::int32_t y, std::int32_t width,
                                     std::int32_t height) override;
    void Present(WindowId window) override;
    void EndingWindows() override {}
    void Sync() override {}
    void SetCursor(WindowId window, PointerShape shape) override;
    void SetCursorImage(WindowId window, const CursorImage& image) override;
    void GrabPointer(WindowId window) override { mGrab = window; }
    void UngrabPointer() override { mGrab = 0; }
    void GetPointer(std::int32_t& x, std::int32_t& y) const override;
    bool IsAltDown() const override { return mAltDown; }
    bool IsButton1Down() const override { return mButton1Down; }
    std::uint32_t GetDoubleClickTime() const override { return mDoubleClickTime; }
    std::uint32_t GetCaretBlinkTime() const override { return mCaretBlinkTime; }
    void Bell() override { ++mBells; }
    void OwnSelection(Selection which, const std::string& utf8, const std::string& latin1) override;
    std::optional<SelectionText> ReadSelection(Selection which, std::uint32_t timeoutMs) override;
    bool OwnsSelection(Selection which) const override;
    std::vector<std::string> GetDropTypes() const override;
    std::optional<std::string> ReadDropData(const std::string& type, std::uint32_t timeoutMs) override;
    void AnswerDrag(bool accept) override;
    void FinishDrop(bool accepted) override;
    void BeginDrag(WindowId from, const std::vector<DragOffer>& offers) override;
    DragTargetState DragOver(std::int32_t x, std::int32_t y) override;
    DragTargetState AwaitDragAnswer(std::uint32_t timeoutMs) override;
    bool DropOnOther(std::uint32_t timeoutMs) override;
    void EndDrag() override;

    // The simulated desktop.
    void SetWorkArea(const Rect& area) { mWorkArea = area; }
    void SetInsets(Kind kind, const Insets& insets);
    void SetSettings(std::uint32_t doubleClickMs, std::uint32_t caretBlinkMs);
    // The desktop's settings manager writes _XSETTINGS_SETTINGS (format, item
    // count, bytes): read as the X11 backend reads it, nothing when it does not read.
    void DesktopWritesSettings(int format, std::size_t items, const std::vector<std::uint8_t>& bytes);

    // Input, delivered on the next pump. Points are content coordinates.
    void KeyDown(WindowId window, std::uint16_t keyCode, char32_t character, unsigned modifiers,
                 std::uint32_t repeat = 1);
    void KeyUp(WindowId window, std::uint16_t keyCode, char32_t character, unsigned modifiers);
    void Press(WindowId window, int button, std::int32_t x, std::int32_t y, unsigned modifiers = 0);
    void Release(WindowId window, int button, std::int32_t x, std::int32_t y, unsigned modifiers = 0);
    void Move(WindowId window, std::int32_t x, std::int32_t y, unsigned modifiers = 0);
    void Expose(WindowId window, const Rect& rect);
    void AskToClose(WindowId window);
    // A WM_PROTOCOLS client message as the server delivers it (atoms of this
    // display, see Atom), read as the X11 backend reads it: delete asks to
    // close, take focus focuses a shown window, a ping is answered (Pongs).
    void WindowManagerSends(WindowId window, unsigned long messageType, int format, const long words[5]);
    int Pongs() const { return mPongs; }
    void SetAltDown(bool down) { mAltDown = down; }
    // The window manager's own doing.
    void UserActivates(WindowId window);
    void UserMinimises(WindowId window);
    void UserMaximises(WindowId window);
    // A move by the title bar: button 1 goes down, the frame follows the
    // given content top-left points, and the button comes up at EndUserMove.
    void BeginUserMove(WindowId window);
    void UserMovesTo(WindowId window, std::int32_t left, std::int32_t top);
    void EndUserMove(WindowId window);
    void UserSizes(WindowId window, const Rect& content);
    // Another program takes the focus, or a selection with its text.
    void OtherProgramTakesFocus();
    // The user clicks the bare desktop: nobody holds the focus.
    void UserFocusesDesktop();
    void OtherProgramOwns(Selection which, const SelectionText& text);
    // Another program converts a selection to a target, as the X11 backend
    // answers it: the bytes (for TARGETS the names, each ended by a line
    // feed), or nothing when refused.
    std::optional<std::string> OtherProgramConverts(Selection which, const std::string& target);
    void LoseConnection();

    // Another program drags over our windows, speaking XDND as its source
    // would. Atoms of the simulated display are numbered from 1 as names are
    // first used. Offers sets its data (a type missing from the data is
    // offered but never answered); Sends queues one message to a window, to be
    // delivered like input.
    unsigned long Atom(const std::string& name);
    std::string AtomName(unsigned long atom) const;
    static constexpr unsigned long kOtherSource = 0x600001;
    void OtherProgramOffers(const std::vector<std::string>& types, const std::map<std::string, std::string>& data);
    void OtherProgramSends(WindowId window, const xdnd::Message& message);
    // The same as the client message a server delivers (type, format, the
    // five words), and the source's XdndTypeList property as it reads.
    void OtherProgramSendsMessage(WindowId window, unsigned long messageType, int format, const long words[5]);
    void OtherProgramSetsTypeList(unsigned long type, int format, std::size_t items, std::vector<std::uint8_t> bytes);
    // The same by steps: enter (with the offered types) and position at a
    // content point, leave, drop.
    void OtherProgramDragsTo(WindowId window, std::int32_t x, std::int32_t y);
    void OtherProgramLeaves();
    void OtherProgramDrops();
    // The source goes away in the middle of a drag: a drag over one of our
    // windows leaves it.
    void OtherProgramQuits();
    // What that source heard: the last status (accepted or not), how many,
    // and the drop's end (nullopt while none).
    bool OtherProgramSawAccept() const { return mOtherAccepted; }
    int OtherProgramStatusCount() const { return mOtherStatuses; }
    std::optional<bool> OtherProgramFinished() const { return mOtherFinished; }
    // Another program's window that our drags may cross, below all of ours.
    // Its XdndAware is the version (a window of a version below 3, or 0 for
    // none, is no target), read as the X11 backend reads it.
    void AddOtherProgramWindow(const Rect& screen, bool acceptsDrops, long xdndVersion = xdnd::kVersion);
    // What it took from our drops (type to bytes: text/uri-list when
    // offered, else UTF8_STRING), and how many it took.
    const std::map<std::string, std::string>& OtherProgramReceived() const { return mReceived; }
    int OtherProgramDropCount() const { return mDropsTaken; }
    bool IsDragging() const { return mDragging; }
    // Events already advanced as the clock runs.
    void SetTime(std::uint32_t ms) { mTime = ms; }
    void AdvanceTime(std::uint32_t ms) { mTime += ms; }

    // What tests look at.
    std::vector<WindowId> Stacking() const { return mStacking; } // front to back, shown only
    // A pixel in content coordinates; one pixel outside the content is the
    // border (black on normal windows), further out or elsewhere the desktop.
    graphics::Pixel ReadPixel(WindowId window, std::int32_t x, std::int32_t y) const;
    bool IsUrgent(WindowId window) const;
    // What a task bar and a window switcher list: normal windows and the main window.
    bool IsInTaskBar(WindowId window) const;
    Kind GetKind(WindowId window) const;
    WindowId GetOwner(WindowId window) const;
    int Bells() const { return mBells; }
    // The cursor last set on the window: a shape, or -1 for an image.
    int GetPointerShape(WindowId window) const;
    const CursorImage* GetCursorImage(WindowId window) const;
    std::size_t WindowCount() const { return mWindows.size(); }
    int PresentCount() const { return mPresents; }
    WindowId GetGrab() const { return mGrab; }
    // Whether events wait for the next pump.
    bool HasPendingEvents() const { return !mQueue.empty(); }
    static constexpr graphics::Pixel kDesktop = 0x3A6EA5;

private:
    struct Window;
    Window* Find(WindowId window);
    // The window's drawing buffer back to the spare.
    void GiveBack(Window& w);
    const Window* Find(WindowId window) const;
    void Queue(const Event& event);
    void Deliver();
    void Focus(WindowId window);
    void FocusNext(WindowId leaving);
    void Raise(WindowId window);
    void Unstack(WindowId window);
    // Out of the stacking and back in right under `above` (at the back when
    // `above` is not stacked).
    void StackDirectlyUnder(WindowId window, WindowId above);
    Event Input(EventType type, WindowId window, std::int32_t x, std::int32_t y, unsigned modifiers);

    std::map<WindowId, std::unique_ptr<Window>> mWindows;
    std::unique_ptr<graphics::Surface> mSpare; // lent to the drawings of every window in turn
    std::vector<WindowId> mStacking;
    std::deque<Event> mQueue;
    std::function<void(const Event&)> mHandler;
    WindowId mNextId = 1;
    WindowId mActive = 0, mGrab = 0, mMain = 0;
    bool mOtherOnTop = false; // another program's window lies above ours
    bool mOtherFocused = false; // another program took the focus we lost
    int mPongs = 0;
    Rect mWorkArea{0, 0, 1024, 740};
    Insets mInsets[4];
    std::uint32_t mDoubleClickTime = 0, mCaretBlinkTime = 0;
    std::uint32_t mTime = 1000;
    std::int32_t mPointerX = 0, mPointerY = 0;
    bool mAltDown = false, mButton1Down = false, mLost = false;
    // Lives as long as the posted delivery does: expired once it ran, or
    // once the loop it waited in went without running it.
    std::weak_ptr<bool> mDelivery;
    int mBells = 0, mPresents = 0;
    struct Owned {
        bool ours = false;
        std::optional<SelectionText> text;
        std::string latin1;
    } mSelections[3];
    // Drags.
    void AfterDragEvent(const Event& e);
    std::map<std::string, unsigned long> mAtoms;
    std::vector<std::string> mAtomNames;
    static std::optional<std::string> Transferred(const std::string& bytes);
    xdnd::Drops mDrops;
    struct {
        unsigned long type = 0;
        int format = 0;
        std::size_t items = 0;
        std::vector<std::uint8_t> bytes;
    } mTypeList;
    std::map<std::string, std::string> mOtherData;
    std::vector<unsigned long> mOtherTypes;
    bool mAnswer = false, mOtherAccepted = false, mFinishCalled = false;
    int mOtherStatuses = 0;
    std::optional<bool> mOtherFinished;
    struct OtherWindow {
        std::vector<std::uint8_t> aware; // XdndAware's items as the display library hands them
        Rect screen;
        bool accepts = false;
    };
    std::vector<OtherWindow> mOtherWindows;
    int mOver = -1; // the other program's window under our drag
    bool mDragging = false;
    std::vector<DragOffer> mOffers;
    std::map<std::string, std::string> mReceived;
    int mDropsTaken = 0;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

} // namespace platform::display

// The display: top-level windows, their input, their pixels on screen, the
// pointer's cursor and the selections. Two backends stand behind this one
// interface: X11 for users (display_x11.cpp) and an off-screen one for tests
// (display_offscreen.h), whose windows are pixel buffers under a small
// simulated window manager. Only the user-interface thread talks to it.
//
// Rectangles are content rectangles (the area the program draws) in screen
// coordinates unless said otherwise; right and bottom are exclusive. Key
// codes follow the framework's own key numbering (0 no key, 113 Return...).
#pragma once

#include "platform/graphics/surface.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::display {

using WindowId = std::uint64_t; // 0 is never a window

struct Rect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Rect&) const = default;
};

// Frame thickness the window manager adds around the content.
struct Insets {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Insets&) const = default;
};

// Kinds of top-level window.
enum class Kind {
    Popup,   // override-redirect, never focused, no frame
    Dialog,  // transient for its owner
    Utility, // small tool window
    Normal,  // ordinary window with a one-pixel black border
};

struct WindowSpec {
    Kind kind = Kind::Normal;
    Rect content;
    WindowId owner = 0; // the window a dialog stays above
    bool resizable = false;
    // The frame's buttons; the window manager offers no more than these.
    bool closeBox = true;
    bool minimiseBox = true;
    bool maximiseBox = true;
};

// Modifier bits of input events.
enum : unsigned {
    kModControl = 1,
    kModAlt = 2,
    kModCapsKeyHeld = 4, // the Caps Lock key is down, not the lock
    kModShift = 8,
};

enum class EventType {
    Exposed,       // rect (content coordinates) needs drawing
    Configured,    // content rect or frame changed; userMove when the program did not ask
    MoveEnded,     // the user's move of a window ended (button 1 released)
    CloseRequest,  // the window manager asks the window to close
    FocusChanged,  // the active window changed (GetActiveWindow tells which)
    StateChanged,  // minimised, restored or maximised by the window manager
    KeyDown,       // repeat: 1, or the number of auto-repeats queued together
    KeyUp,
    ButtonDown,    // button 1 primary, 2 middle, 3 secondary
    ButtonUp,
    Motion,        // pointer moved inside the window (content coordinates)
    PointerLeft,   // the pointer left the window (for its frame, the desktop, another window)
    SettingsChanged,
    DisplayLost,   // the connection to the display is gone
    // Another program's drag over a window; x, y are screen coordinates.
    DragEnter,
    DragMove,
    DragLeave,
    Drop,
};

struct Event {
    EventType type = EventType::Exposed;
    WindowId window = 0;
    std::uint32_t time = 0; // milliseconds, the display's clock
    Rect rect;              // Exposed: content coordinates; Configured: the content rect now
    std::int32_t x = 0, y = 0;
    int button = 0;
    unsigned modifiers = 0;
    std::uint16_t keyCode = 0;
    char32_t character = 0; // what the key types with Control removed; 0 none
    std::uint32_t repeat = 1;
    bool userMove = false;
};

// One selection the program can own or read.
enum class Selection { Clipboard, Primary, DragAndDrop };

// Text as another program gave it.
struct SelectionText {
    enum class Encoding { UTF8, Latin1 };
    Encoding encoding = Encoding::UTF8;
    std::string bytes;
};

// The largest selection accepted from another program.
constexpr std::size_t kMaxSelectionBytes = 16u << 20;

// Data our drag offers other programs: a type (MIME type or target name) and its bytes.
struct DragOffer {
    std::string type;
    std::string bytes;
};

// Another program's window under our drag.
enum class DragTargetState { NoTarget, Refuses, Accepts };

// Cursor shapes of the system's cursor set.
enum class PointerShape { Arrow, IBeam, Cross, Wait, No, SizeAll, SizeWE, SizeNS, SizeNWSE, SizeNESW };

// A monochrome cursor of the program's own: rows of width bits, the
// leftmost pixel in the high bit of each byte; set bits of image are black,
// pixels outside mask are transparent.
struct CursorImage {
    int width = 0, height = 0, hotX = 0, hotY = 0;
    std::vector<std::uint8_t> image, mask;
};

class Display {
public:
    virtual ~Display() = default;

    // Receives every event, from inside the event loop's pump.
    virtual void SetEventHandler(std::function<void(const Event&)> handler) = 0;

    virtual WindowId CreateWindow(const WindowSpec& spec) = 0;
    virtual void DestroyWindow(WindowId window) = 0;
    // Maps the window; activate asks for the input focus too (never for popups).
    virtual void Show(WindowId window, bool activate) = 0;
    virtual void Hide(WindowId window) = 0;
    virtual bool IsShown(WindowId window) const = 0;
    virtual void SetTitle(WindowId window, const std::string& utf8) = 0;
    virtual std::string GetTitle(WindowId window) const = 0;
    // 32-bit ARGB pixels, rows top to bottom.
    virtual void SetIcon(WindowId window, int width, int height, const std::vector<std::uint32_t>& argb) = 0;
    virtual void SetContentRect(WindowId window, const Rect& content) = 0;
    virtual Rect GetContentRect(WindowId window) const = 0;
    // Sizes the user may give a resizable window's content.
    virtual void SetSizeLimits(WindowId window, std::int32_t minWidth, std::int32_t minHeight, std::int32_t maxWidth,
                               std::int32_t maxHeight) = 0;
    // The window manager's frame around the content (zero for popups and
    // until the manager tells).
    virtual Insets GetFrameInsets(WindowId window) const = 0;
    // The window a dialog stays above, given or changed after it was made
    // (0: none).
    virtual void SetOwner(WindowId window, WindowId owner) = 0;
    // The one window that moved, to the top of the screen but under the
    // program's windows that stand above it (front to back), which come up
    // over it in their order; the others stay where they are.
    virtual void StackBelow(WindowId window, const std::vector<WindowId>& above) = 0;
    // The one shown window that moved, directly under the last of `above`
    // (the program's shown windows ahead of it, front to back): one request
    // without a window manager, whatever the number shown. A manager stacks
    // frames and takes a restack under a sibling for a plain lower (openbox
    // does): under one the window comes up and those ahead of it over it
    // again, a request for each.
    virtual void StackUnder(WindowId window, const std::vector<WindowId>& above) = 0;
    // Shows a window without the focus, directly under another shown window
    // of the program (a window manager may lower it to the bottom): a few
    // requests whatever the number shown, stacked before it is mapped where
    // no manager is, so the server does not place it twice.
    virtual void ShowUnder(WindowId window, WindowId above) = 0;
    // To the bottom of the whole screen's stacking; the focus stays where it is.
    virtual void Lower(WindowId window) = 0;
    // Whether the window is the top of the whole screen's stacking, above
    // every other program's window.
    virtual bool IsAtFront(WindowId window) const = 0;
    // Every window of the program below the other programs', and the focus
    // to the next other program's window.
    virtual void SendProgramBehind() = 0;
    virtual void Activate(WindowId window) = 0;
    // The program's window with the input focus, 0 when another program has it.
    virtual WindowId GetActiveWindow() const = 0;
    // Whether another program's window holds the focus now (not ours, and
    // not nobody's: the desktop itself, no window, the pointer's root).
    virtual bool IsOtherProgramFocused() const = 0;
    virtual void Minimise(WindowId window) = 0;
    virtual void Restore(WindowId window) = 0;
    virtual bool IsMinimised(WindowId window) const = 0;
    virtual bool IsMaximised(WindowId window) const = 0;
    // The urgency hint: the window manager draws attention to the window.
    virtual void SetUrgent(WindowId window, bool urgent) = 0;
    // The window that stands for the program in the task bar and the window
    // switcher, of whatever kind (a floating tool bar too); 0 for none. Other
    // tool windows stay out of both.
    virtual void SetMainWindow(WindowId window) = 0;
    // The screen less panels and docks.
    virtual Rect GetWorkArea() const = 0;

    // A buffer for drawing w x h pixels of the window with their top-left at
    // the content point (contents undefined); valid until Present, the next
    // call for the window, or its destruction. A window keeps no pixels of
    // its own between drawings: what it loses, the display asks for again
    // (Exposed).
    virtual graphics::Surface* AcquireBuffer(WindowId window, std::int32_t x, std::int32_t y, std::int32_t width,
                                             std::int32_t height) = 0;
    // Puts the window's buffer on it where it was asked for.
    virtual void Present(WindowId window) = 0;
    // Waits until the display has carried out every request so far.
    virtual void Sync() = 0;
    // The program is ending: windows destroyed from now on go with the
    // connection, all at once. One by one, each would have the server work
    // out again what every other window shows.
    virtual void EndingWindows() = 0;

    virtual void SetCursor(WindowId window, PointerShape shape) = 0;
    virtual void SetCursorImage(WindowId window, const CursorImage& image) = 0;
    // Every pointer event goes to the window until UngrabPointer.
    virtual void GrabPointer(WindowId window) = 0;
    virtual void UngrabPointer() = 0;
    // The pointer in screen coordinates.
    virtual void GetPointer(std::int32_t& x, std::int32_t& y) const = 0;
    virtual bool IsAltDown() const = 0;
    virtual bool IsButton1Down() const = 0;
    // Desktop settings; 0 when the desktop does not say.
    virtual std::uint32_t GetDoubleClickTime() const = 0;
    virtual std::uint32_t GetCaretBlinkTime() const = 0;
    virtual void Bell() = 0;

    // Owns the selection with this text (offered as UTF-8 and Latin-1).
    virtual void OwnSelection(Selection which, const std::string& utf8, const std::string& latin1) = 0;
    // The selection's text, waiting at most timeoutMs; nullopt when nobody
    // owns it, it holds no text, it is larger than kMaxSelectionBytes or the
    // owner did not answer in time.
    virtual std::optional<SelectionText> ReadSelection(Selection which, std::uint32_t timeoutMs) = 0;
    virtual bool OwnsSelection(Selection which) const = 0;

    // Another program's drag over one of our windows (DragEnter, DragMove,
    // DragLeave and Drop events; windows of every kind but Popup take drags).
    // The types it offers.
    virtual std::vector<std::string> GetDropTypes() const = 0;
    // Its data in one type, read during the Drop event, waiting at most
    // timeoutMs; nullopt when it does not answer or the data is too large.
    virtual std::optional<std::string> ReadDropData(const std::string& type, std::uint32_t timeoutMs) = 0;
    // The answer to the DragEnter or DragMove being handled: copy or nothing.
    virtual void AnswerDrag(bool accept) = 0;
    // Ends the drop being handled: copy when accepted, else none. A drop the
    // program does not finish is refused.
    virtual void FinishDrop(bool accepted) = 0;

    // Our own drag over other programs' windows, from BeginDrag to EndDrag.
    virtual void BeginDrag(WindowId from, const std::vector<DragOffer>& offers) = 0;
    // The pointer at a screen point outside our windows: whether a window
    // of another program there takes drags, and whether it took this one
    // (its answer may come later: ask again).
    virtual DragTargetState DragOver(std::int32_t x, std::int32_t y) = 0;
    // Waits at most timeoutMs for that window's answer to the last DragOver.
    virtual DragTargetState AwaitDragAnswer(std::uint32_t timeoutMs) = 0;
    // Drops on the window of the last DragOver, waiting at most timeoutMs
    // for it to finish; true when it accepted and took the data.
    virtual bool DropOnOther(std::uint32_t timeoutMs) = 0;
    // Leaves any other program's window and forgets the offers.
    virtual void EndDrag() = 0;
};

// Opens the X display named by name (null: $DISPLAY) and hooks its
// connection into the main event loop; null with a message when it cannot.
std::unique_ptr<Display> OpenX11(const char* name, std::string& error);

// The display the window system uses; null until one is installed. The
// caller keeps ownership.
Display* Current();
void SetCurrent(Display* display);

} // namespace platform::display

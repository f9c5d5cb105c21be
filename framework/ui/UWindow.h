// Top-level windows: one record per window of the display, in a list sorted
// by layer (front first) that decides the stacking order; showing, bounds,
// size limits and placement (UWindow.cpp, UWindowPlacement.cpp); the input
// and window events turned into framework window messages (UWindowEvents.cpp);
// double-buffered drawing and invalidation (UWindowDraw.cpp); window states,
// activation, suspension and flashing (UWindowStates.cpp).
#pragma once

#include "framework/base/CUIServices.h"
#include "framework/base/UMessageQueue.h"
#include "framework/base/UTypes.h"
#include "framework/ui/UGraphics.h"
#include "framework/ui/URect.h"
#include "platform/display.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CPtrList;

enum : Uint16 {
    kLayerPopup = 1,
    kLayerModal = 2,
    kLayerFloating = 3,
    kLayerDocument = 4,
};

enum : Uint16 {
    kWindowResizable = 0x4,
    kWindowWhiteBack = 0x10,
};

enum : Uint8 {
    kStateDisposed = 0,
    kStateHidden = 1,
    kStateBlocked = 2,
    kStateInactive = 3,
    kStateActive = 4,
};

// Window messages of the window layer.
enum : Uint32 {
    kMsgDraw = 4,
    kMsgKeyDown = 5,
    kMsgKeyUp = 6,
    kMsgKeyRepeat = 7,
    kMsgMouseDown = 9,
    kMsgMouseUp = 10,
    kMsgMouseEnter = 11,
    kMsgMouseLeave = 12,
    kMsgMouseMove = 13,
    kMsgDragEnter = 15,
    kMsgDragMove = 16,
    kMsgDragLeave = 17,
    kMsgDrop = 19,
    kMsgClose = 20,
    kMsgZoom = 21,
    kMsgBoundsChanged = 22,
    kMsgHit = 30,
    kMsgStateChanged = 34,
    kMsgCaptureLost = 36,
    kMsgAppBackground = 50,
    kMsgAppForeground = 51,
    kMsgMovieEvent = 997,
};

// Placement kinds of UWindow::GetPlacedBounds.
enum : Uint16 {
    kPlaceKeepInside = 0,
    kPlaceCentre = 2,
    kPlaceCentreH = 3,
    kPlaceCentreV = 4,
    kPlaceAlert = 5,
    kPlaceTopLeft = 6,
    kPlaceTopRight = 7,
    kPlaceBottomLeft = 8,
    kPlaceBottomRight = 9,
    kPlaceStagger = 10,
    kPlaceClearFloating = 12,
};

enum : Uint16 {
    kMouseButtonPrimary = 160,
    kMouseButtonSecondary = 176,
    kMouseButtonMiddle = 192,
};

enum : Uint16 {
    kModifierControl = 1,
    kModifierAlt = 2,
    kModifierCapsLock = 4,
    kModifierShift = 8,
    // the command key: the window system never sets it, only events built by
    // hand carry it ('.' with it cancels like Escape)
    kModifierCommand = 0x10,
    kModifierDoubleClick = 0x2000,
};

struct SMouseEvent {
    Uint32 time = 0;
    Int32 x = 0, y = 0;
    Uint16 button = 0;
    Uint16 modifiers = 0;
    // 0; in drag messages the drag record (pointer-sized here).
    std::uintptr_t extra = 0;
};

// Message 997's record: an input event as a movie view's controller reads
// it. what is the framework message the event also becomes (9, 10, 13, 5...).
struct SMovieEvent {
    Uint32 what = 0;
    Uint32 time = 0;
    Int32 x = 0, y = 0; // window content coordinates
    Uint16 button = 0;
    Uint16 modifiers = 0;
    Uint16 character = 0;
    Uint16 keyCode = 0;
};

struct SKeyEvent {
    Uint32 time = 0;
    Uint16 character = 0;
    Uint16 keyCode = 0;
    Uint16 modifiers = 0;
};

// What message 8 carries.
struct SKeyCommandRecord {
    Uint32 command = 0;
    Uint32 time = 0;
    Uint16 character = 0;
    Uint16 keyCode = 0;
    Uint16 modifiers = 0;
};

struct SWindowRecord {
    platform::display::WindowId window = 0;
    SWindowRecord* next = nullptr;
    SWindowRecord* prev = nullptr;
    void* ref = nullptr;
    TMessageProc messageProc = nullptr;
    void* messageObject = nullptr;
    SRect updateRect;
    SGraphicsContext* drawing = nullptr;
    std::unique_ptr<platform::graphics::Canvas> canvas;
    SRect drawingRect;
    bool hasBackColor = false;
    SColor backColor;
    Int16 minHeight = 100, minWidth = 100, maxHeight = 30000, maxWidth = 30000;
    Uint8 leftInset = 0, topInset = 0, rightInset = 0, bottomInset = 0;
    Uint16 options = 0;
    Int16 style = 0;
    Uint8 layer = kLayerDocument;
    Uint8 state = kStateHidden;
    Uint8 updatePending = 0;
    // The record whose window owns this one (a dialog's parent), or null.
    SWindowRecord* owner = nullptr;
    Uint32 owns = 0; // records whose owner this is: a window going looks for them only then
    Uint8 title[256] = {};
    // The content rect as last known, screen coordinates.
    SRect bounds;
    // Invalidated, not yet turned into a paint.
    SRect invalid;
    bool paintPosted = false;
    // Inside the send of message 4.
    bool drawing4 = false;
    // Associated with the movie player: input also arrives as message 997.
    bool movieAttached = false;
    // The icon last given to the display (0: none yet).
    Uint16 iconId = 0;
    // Shown before: hidden since, what it was asked to draw meanwhile was dropped.
    bool shownBefore = false;
};

// The records of the live window objects, in the order of the list of all
// windows; installed by the window object's module (tests fill it).
using TAllWindowsProc = std::function<std::vector<SWindowRecord*>()>;

namespace UWindow {

// Start and the display the windows live on.
void InitFrame();
// Stops the module's timers and forgets the main window and the key table
// (at quit; InitFrame may start it again).
void EndFrame();
void SetDisplay(platform::display::Display* display);
platform::display::Display* GetDisplay();
// The display's connection was lost (the program was asked to quit).
bool IsDisplayLost();
void SetAllWindowsProc(TAllWindowsProc proc);
std::vector<SWindowRecord*> GetAllWindows();
// The head of the layer-ordered list.
SWindowRecord* GetFirst();
SWindowRecord* FindRecord(platform::display::WindowId window);

SWindowRecord* New(const SRect& content, Uint16 layer, Uint16 options, Int16 style, SWindowRecord* parent);
void Dispose(SWindowRecord* record);
void SetTitle(SWindowRecord* record, CPstr title);
Uint32 GetTitle(SWindowRecord* record, void* buffer, Uint32 capacity);
void SetRef(SWindowRecord* record, void* ref);
void* GetRef(SWindowRecord* record);
void SetMessageProc(SWindowRecord* record, TMessageProc proc, void* object);
void PostMessage(SWindowRecord* record, Uint32 id, const void* data, Uint32 size, Int16 priority);
void SetVisible(SWindowRecord* record, Int16 mode);
bool IsVisible(SWindowRecord* record);
bool GetOwnedWindows(SWindowRecord* record, CPtrList& list);
void SetBackColor(SWindowRecord* record, const SColor& color);
Uint8 GetLayer(SWindowRecord* record);
Uint8 GetState(SWindowRecord* record);
void SetBounds(SWindowRecord* record, const SRect& content);
void GetBounds(SWindowRecord* record, SRect& outContent);
// The restored outer rectangle, frame included.
void GetNormalBounds(SWindowRecord* record, SRect& outFrame);
// Moves the frame's top-left there without sizing, behind the given record
// (null keeps the stacking).
void SetLocation(SWindowRecord* record, const SPoint& frameTopLeft, SWindowRecord* behind);
void SetSizeLimits(SWindowRecord* record, Int32 minWidth, Int32 minHeight, Int32 maxWidth, Int32 maxHeight);
bool GetPlacedBounds(SWindowRecord* record, Uint16 kind, const SRect& area, SRect& out);
bool GetAutoBounds(SWindowRecord* record, Uint16 kind, Uint16 unused, SRect& out);
void GetWorkArea(SRect& out);
bool GetZoomBounds(SWindowRecord* record, const SPoint& idealSize, SRect& out);
void SetMainWindow(SWindowRecord* record);
SWindowRecord* GetMainWindow();
SWindowRecord* GetFrontOfLayer(Uint16 layer);
bool BringToFront(SWindowRecord* record, bool activate);
bool SendBehind(SWindowRecord* record, SWindowRecord* behind, bool activate);
void Restore(SWindowRecord* record);
bool IsCollapsed(SWindowRecord* record);
bool IsZoomed(SWindowRecord* record);
void SetIcon(SWindowRecord* record, Uint16 iconId);
void CheckRef(const void* ref);
bool IsFloatingHidden();

// Input and window events.
void HandleEvent(const platform::display::Event& event);
void SetKeyCommands(const SKeyCommand* entries, Uint32 count, TMessageProc proc, void* object);
void SetCapture(SWindowRecord* record);
void ReleaseCapture(SWindowRecord* record);
SWindowRecord* GetCaptureHolder();
SWindowRecord* GetMouseWindow();
// Ends a press in progress: the window holding the pointer (the capture
// holder, else the window a button went down in) gets a primary button up
// at the pointer's place.
void CancelTracking();
// A drag message (15, 16, 17 or 19) for the drop target: the screen point
// turned into content coordinates, posted at priority 10 with the drag
// record in the event's last word; then the paints and drag messages waiting
// are run at once.
void PostDragMessage(SWindowRecord* record, void* dragRecord, Uint32 id, Uint16 modifiers, Int32 screenX,
                     Int32 screenY);

// While the program's own drag runs, its loop sees the display's events
// first; an event it answers true for goes no further.
void SetInputFilter(std::function<bool(const platform::display::Event&)> filter);

// Drawing.
// Movies: AttachMovie once per window makes input arrive as message 997 as
// well; DetachMovie ends it. PostMovieEvent sends 997 for an input event
// while attached, visible and not minimised; true when sent.
void AttachMovie(SWindowRecord* record);
void DetachMovie(SWindowRecord* record);
bool IsMovieAttached(SWindowRecord* record);
bool PostMovieEvent(SWindowRecord* record, const SMovieEvent& event);

bool GetUpdateRect(SWindowRecord* record, SRect& out);
void Invalidate(SWindowRecord* record);
void InvalidateRect(SWindowRecord* record, const SRect& rect);
Uint32 GetDepth(SWindowRecord* record);
SGraphicsContext* BeginDraw(SWindowRecord* record, const SRect& rect);
void EndDraw(SWindowRecord* record);
void AbortDraw(SWindowRecord* record);

// States and the foreground.
void UpdateStates();
bool Suspend(Int16 mode);
bool IsModalUp();
SWindowRecord* GetFrontModal();
platform::display::WindowId GetDialogOwner();
SWindowRecord* GetActive();
void FlashMain();
bool ActivateNext();
void SendAppBehind();
bool IsInBackground();

} // namespace UWindow

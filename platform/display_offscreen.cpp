/*
 * Simulates a display in memory, with extra methods playing the user, the window manager and other
 * programs. Calls change the state at once, but the events they cause wait in mQueue until one
 * delivery posted to the main loop hands them to the handler, which therefore sees the state as it
 * is at delivery. mWindows holds the windows by id, and mStacking lists the shown ones front to
 * back, with mOtherOnTop telling whether another program covers them. A drawing borrows a buffer
 * from AcquireBuffer and reaches the window's pixels in Present; one spare buffer is passed around
 * among the windows.
 */
#include "platform/display_offscreen.h"
#include "platform/display_properties.h"

#include "platform/event_loop.h"

#include <algorithm>
#include <cstring>

namespace platform::display {

struct OffscreenDisplay::Window {
    WindowSpec spec;
    // Where the window is now; spec.content keeps the rectangle it was made with.
    Rect content;
    bool shown = false, minimised = false, maximised = false, urgent = false;
    std::string title;
    std::unique_ptr<graphics::Surface> pixels;
    // A PointerShape as a number, or -1 while cursorImage is in use.
    int cursorShape = 0;
    CursorImage cursorImage;
    // The content rectangle from before maximising, which Restore puts back.
    Rect restored;
    // The buffer lent to a drawing until its Present (the display's spare,
    // or one of its own while another window holds that), described as the
    // drawing when it is larger, and where the drawing goes.
    std::unique_ptr<graphics::Surface> buffer, lent;
    std::int32_t drawX = 0, drawY = 0;

    // The old picture is lost, so both callers queue an Exposed for the whole content. If no
    // surface can be made, pixels stays null and Present and ReadPixel do without it.
    void NewPixels(std::int32_t width, std::int32_t height)
    {
        pixels = graphics::Surface::Create(width, height);
        if (pixels)
            pixels->Clear(0);
    }
    // Applied in UserSizes to resizable windows; SetContentRect does not look at them.
    std::int32_t minWidth = 0, minHeight = 0, maxWidth = 1 << 30, maxHeight = 1 << 30;
};

OffscreenDisplay::OffscreenDisplay()
{
    mInsets[int(Kind::Popup)] = {0, 0, 0, 0};
    mInsets[int(Kind::Dialog)] = {3, 22, 3, 3};
    mInsets[int(Kind::Utility)] = {2, 16, 2, 2};
    mInsets[int(Kind::Normal)] = {4, 24, 4, 4};
}

// A posted delivery holds just a weak reference to mAlive, so one that runs after the display is
// gone does nothing.
OffscreenDisplay::~OffscreenDisplay()
{
    *mAlive = false;
}

OffscreenDisplay::Window* OffscreenDisplay::Find(WindowId window)
{
    auto it = mWindows.find(window);
    return it == mWindows.end() ? nullptr : it->second.get();
}

const OffscreenDisplay::Window* OffscreenDisplay::Find(WindowId window) const
{
    auto it = mWindows.find(window);
    return it == mWindows.end() ? nullptr : it->second.get();
}

void OffscreenDisplay::SetEventHandler(std::function<void(const Event&)> handler)
{
    mHandler = std::move(handler);
}

// Events after the connection is lost are dropped. The first event to wait posts a delivery, and
// later ones join it in mQueue.
void OffscreenDisplay::Queue(const Event& event)
{
    if (mLost)
        return;
    mQueue.push_back(event);
    // A delivery posted to a loop that has since been destroyed never runs;
    // the loop's address tells nothing, as a new loop may take it over.
    if (!mDelivery.expired())
        return;
    // The posted task owns this flag and mDelivery merely watches it, so the watch expires when
    // the task is destroyed, even unrun along with its loop.
    auto delivery = std::make_shared<bool>(true);
    mDelivery = delivery;
    std::weak_ptr<bool> alive = mAlive;
    MainLoop().Post([this, alive, delivery] {
        if (alive.lock())
            Deliver();
    });
}

void OffscreenDisplay::Deliver()
{
    // Cleared before the handler runs: the running task still holds its flag, so an event queued
    // from the handler would otherwise post no delivery and be left waiting.
    mDelivery.reset();
    // Exposes of one window that wait together arrive as one, as a server's
    // run of exposures would be drawn in one pass.
    std::deque<Event> events;
    // Taking the queue out lets the handler queue more events without disturbing the loops below;
    // those wait for the next delivery.
    events.swap(mQueue);
    for (std::size_t i = 0; i < events.size(); ++i) {
        Event& e = events[i];
        if (e.type != EventType::Exposed)
            continue;
        // The first expose of a window grows to the bounding box and keeps its place in the order:
        // {0,0,10,10} and {20,5,30,40} become {0,0,30,40}. Window 0 marks the absorbed ones, which
        // the loop below skips.
        for (std::size_t j = i + 1; j < events.size(); ++j) {
            Event& later = events[j];
            if (later.type == EventType::Exposed && later.window == e.window) {
                e.rect.left = std::min(e.rect.left, later.rect.left);
                e.rect.top = std::min(e.rect.top, later.rect.top);
                e.rect.right = std::max(e.rect.right, later.rect.right);
                e.rect.bottom = std::max(e.rect.bottom, later.rect.bottom);
                later.window = 0;
            }
        }
    }
    for (const Event& e : events) {
        if (e.window == 0 && e.type == EventType::Exposed)
            continue;
        // A handler may destroy a window whose events are still in this batch. Events without a
        // window, such as FocusChanged, pass.
        if (e.window != 0 && e.type != EventType::DisplayLost && !Find(e.window))
            continue;
        if (mHandler)
            mHandler(e);
        AfterDragEvent(e);
    }
}

WindowId OffscreenDisplay::CreateWindow(const WindowSpec& spec)
{
    // The window has no pixels and no place in mStacking until Show.
    auto w = std::make_unique<Window>();
    w->spec = spec;
    w->content = spec.content;
    const WindowId id = mNextId++;
    mWindows[id] = std::move(w);
    return id;
}

// Erases last, because FocusNext still reads the leaving window's owner. Other windows may keep
// this id as their owner; IsShown answers false for it from then on.
void OffscreenDisplay::DestroyWindow(WindowId window)
{
    if (!Find(window))
        return;
    Unstack(window);
    if (mActive == window)
        FocusNext(window);
    if (mMain == window)
        mMain = 0;
    mWindows.erase(window);
}

void OffscreenDisplay::Unstack(WindowId window)
{
    mStacking.erase(std::remove(mStacking.begin(), mStacking.end(), window), mStacking.end());
}

void OffscreenDisplay::Raise(WindowId window)
{
    // Also puts in a window that was not stacked, so callers check first that it is shown.
    Unstack(window);
    mStacking.insert(mStacking.begin(), window);
}

// Changes mActive at once and leaves the stacking alone. The event names no window: a receiver
// asks GetActiveWindow, which after several quick changes tells the latest.
void OffscreenDisplay::Focus(WindowId window)
{
    if (window == mActive)
        return;
    mActive = window;
    Event e;
    e.type = EventType::FocusChanged;
    e.time = mTime;
    Queue(e);
}

void OffscreenDisplay::FocusNext(WindowId leaving)
{
    // As a window manager does: a dialog's owner, else the front-most
    // ordinary window or dialog, else a tool window.
    const Window* gone = Find(leaving);
    // A hidden, minimised or destroyed owner is passed over in favour of the stacking order.
    if (gone && gone->spec.owner && IsShown(gone->spec.owner) && !IsMinimised(gone->spec.owner)) {
        Focus(gone->spec.owner);
        return;
    }
    // The first pass takes the front-most window that is not a tool window, the second looks among
    // the tool windows. When both find nothing, no window of the program has the focus.
    for (bool tools : {false, true})
        for (WindowId id : mStacking) {
            const Window* w = Find(id);
            if (id == leaving || !w || !w->shown || w->minimised || w->spec.kind == Kind::Popup)
                continue;
            if ((w->spec.kind == Kind::Utility) == tools) {
                Focus(id);
                return;
            }
        }
    Focus(0);
}

void OffscreenDisplay::Show(WindowId window, bool activate)
{
    Window* w = Find(window);
    if (!w)
        return;
    // A window already shown is not exposed again and keeps its place, but can still take the
    // focus below.
    if (!w->shown) {
        w->shown = true;
        w->minimised = false;
        const auto width = std::max(0, w->content.right - w->content.left);
        const auto height = std::max(0, w->content.bottom - w->content.top);
        // Pixels of the right size are reused after a Hide. Surfaces are made at least 1 by 1,
        // even when the content is empty.
        if (!w->pixels || w->pixels->Width() != width || w->pixels->Height() != height)
            w->NewPixels(std::max(1, width), std::max(1, height));
        if (std::find(mStacking.begin(), mStacking.end(), window) == mStacking.end())
            mStacking.insert(mStacking.begin(), window);
        Event e;
        e.type = EventType::Exposed;
        e.window = window;
        e.time = mTime;
        e.rect = {0, 0, width, height};
        Queue(e);
    }
    if (activate && w->spec.kind != Kind::Popup)
        Focus(window);
}

void OffscreenDisplay::Hide(WindowId window)
{
    Window* w = Find(window);
    if (!w || !w->shown)
        return;
    w->shown = false;
    Unstack(window);
    if (mActive == window)
        FocusNext(window);
}

bool OffscreenDisplay::IsShown(WindowId window) const
{
    const Window* w = Find(window);
    return w && w->shown;
}

void OffscreenDisplay::SetTitle(WindowId window, const std::string& utf8)
{
    if (Window* w = Find(window))
        w->title = utf8;
}

std::string OffscreenDisplay::GetTitle(WindowId window) const
{
    const Window* w = Find(window);
    return w ? w->title : std::string();
}

void OffscreenDisplay::SetIcon(WindowId, int, int, const std::vector<std::uint32_t>&) {}

void OffscreenDisplay::SetContentRect(WindowId window, const Rect& content)
{
    Window* w = Find(window);
    if (!w)
        return;
    // Compares sizes, not positions: a plain move keeps the pixels and queues nothing, while a new
    // size of a shown window brings cleared pixels and a full Exposed. A hidden window gets its
    // new pixels in Show.
    const bool sized = content.right - content.left != w->content.right - w->content.left ||
                       content.bottom - content.top != w->content.bottom - w->content.top;
    w->content = content;
    if (sized && w->shown) {
        const auto width = std::max(1, content.right - content.left);
        const auto height = std::max(1, content.bottom - content.top);
        w->NewPixels(width, height);
        Event e;
        e.type = EventType::Exposed;
        e.window = window;
        e.time = mTime;
        e.rect = {0, 0, width, height};
        Queue(e);
    }
}

Rect OffscreenDisplay::GetContentRect(WindowId window) const
{
    const Window* w = Find(window);
    return w ? w->content : Rect{};
}

void OffscreenDisplay::SetSizeLimits(WindowId window, std::int32_t minWidth, std::int32_t minHeight,
                                     std::int32_t maxWidth, std::int32_t maxHeight)
{
    if (Window* w = Find(window)) {
        w->minWidth = minWidth;
        w->minHeight = minHeight;
        w->maxWidth = maxWidth;
        w->maxHeight = maxHeight;
    }
}

// Looked up by kind at the time of the call, so SetInsets changes the frames of existing windows
// too.
Insets OffscreenDisplay::GetFrameInsets(WindowId window) const
{
    const Window* w = Find(window);
    return w ? mInsets[int(w->spec.kind)] : Insets{};
}

void OffscreenDisplay::SetInsets(Kind kind, const Insets& insets)
{
    mInsets[int(kind)] = insets;
}

void OffscreenDisplay::DesktopWritesSettings(int format, std::size_t items, const std::vector<std::uint8_t>& bytes)
{
    // A property that cannot be read sets both times to 0, meaning the desktop does not say.
    const auto s = ReadXSettings(PropertyData{format, items, bytes.data(), bytes.size()});
    SetSettings(s ? s->doubleClickMs : 0, s ? s->caretBlinkMs : 0);
}

void OffscreenDisplay::SetSettings(std::uint32_t doubleClickMs, std::uint32_t caretBlinkMs)
{
    mDoubleClickTime = doubleClickMs;
    mCaretBlinkTime = caretBlinkMs;
    Event e;
    e.type = EventType::SettingsChanged;
    e.time = mTime;
    Queue(e);
}

void OffscreenDisplay::StackBelow(WindowId window, const std::vector<WindowId>& above)
{
    // As on X: up, then the ones above it, nearest first.
    if (!IsShown(window))
        return;
    // With C, A, B, W front to back, placing W below {A, B} gives W, C, A, B, then B, W, C, A and
    // at last A, B, W, C.
    Raise(window);
    for (auto it = above.rbegin(); it != above.rend(); ++it)
        if (IsShown(*it) && *it != window)
            Raise(*it);
}

void OffscreenDisplay::StackUnder(WindowId window, const std::vector<WindowId>& above)
{
    // Moves just the one window: A, B, C, W with W under {A, B} becomes A, B, W, C. The last of
    // the list is the neighbour, so it must be shown and not be the window itself.
    if (!IsShown(window) || above.empty() || above.back() == window || !IsShown(above.back()))
        return;
    StackDirectlyUnder(window, above.back());
}

void OffscreenDisplay::ShowUnder(WindowId window, WindowId above)
{
    // As on X: a window already shown moves under it too.
    if (window == above || !IsShown(above))
        return;
    // Show may put the window at the front, and the next call moves it to its place. No drawing is
    // asked for in between, as the Exposed waits in the queue.
    Show(window, false);
    StackDirectlyUnder(window, above);
}

void OffscreenDisplay::StackDirectlyUnder(WindowId window, WindowId above)
{
    // Taken out before the search, since the removal shifts entries and would spoil a position
    // found earlier.
    Unstack(window);
    const auto at = std::find(mStacking.begin(), mStacking.end(), above);
    mStacking.insert(at == mStacking.end() ? at : at + 1, window);
}

void OffscreenDisplay::Lower(WindowId window)
{
    if (!IsShown(window))
        return;
    // When this is the single window stacked, the bottom of the screen puts it under another
    // program's, so IsAtFront turns false. With more windows mOtherOnTop stays as it was.
    Unstack(window);
    mStacking.push_back(window);
    // As on X: lowering moves the window, not the focus.
    if (mStacking.size() == 1)
        mOtherOnTop = true;
}

bool OffscreenDisplay::IsAtFront(WindowId window) const
{
    // mStacking orders the program's windows among themselves; mOtherOnTop says whether another
    // program's window is above them.
    return !mOtherOnTop && !mStacking.empty() && mStacking.front() == window;
}

void OffscreenDisplay::SendProgramBehind()
{
    // The other program's window comes up and takes the focus.
    mOtherOnTop = true;
    mOtherFocused = true;
    // The program's windows keep their order, and FocusChanged is queued if one of them had the
    // focus.
    Focus(0);
}

void OffscreenDisplay::Activate(WindowId window)
{
    // Leaves mStacking as it is: the window gets the focus without being raised among the
    // program's own, unlike in UserActivates.
    const Window* w = Find(window);
    if (w && w->shown && !w->minimised && w->spec.kind != Kind::Popup) {
        // The window manager brings the program up with what it activates.
        mOtherOnTop = false;
        Focus(window);
    }
}

WindowId OffscreenDisplay::GetActiveWindow() const
{
    return mActive;
}

void OffscreenDisplay::Minimise(WindowId window)
{
    Window* w = Find(window);
    if (!w || !w->shown || w->minimised)
        return;
    // A minimised window still counts as shown and keeps its pixels.
    w->minimised = true;
    Event e;
    e.type = EventType::StateChanged;
    e.window = window;
    e.time = mTime;
    Queue(e);
    // The active window goes to the bottom and passes the focus on, while an inactive one keeps
    // its place. StateChanged was queued first, so it arrives before FocusChanged.
    if (mActive == window) {
        Unstack(window);
        mStacking.push_back(window);
        FocusNext(window);
    }
}

void OffscreenDisplay::Restore(WindowId window)
{
    Window* w = Find(window);
    if (!w || (!w->minimised && !w->maximised))
        return;
    // Both states end in one call: a window minimised while maximised comes back at its size from
    // before maximising. It is not given the focus.
    if (w->maximised) {
        w->maximised = false;
        SetContentRect(window, w->restored);
    }
    w->minimised = false;
    Event e;
    e.type = EventType::StateChanged;
    e.window = window;
    e.time = mTime;
    Queue(e);
}

bool OffscreenDisplay::IsMinimised(WindowId window) const
{
    const Window* w = Find(window);
    return w && w->minimised;
}

bool OffscreenDisplay::IsMaximised(WindowId window) const
{
    const Window* w = Find(window);
    return w && w->maximised;
}

void OffscreenDisplay::SetUrgent(WindowId window, bool urgent)
{
    if (Window* w = Find(window))
        w->urgent = urgent;
}

void OffscreenDisplay::SetMainWindow(WindowId window)
{
    mMain = Find(window) ? window : 0;
}

bool OffscreenDisplay::IsInTaskBar(WindowId window) const
{
    const Window* w = Find(window);
    // Ordinary windows are listed in any case, other kinds just while they are the main window.
    return w && (window == mMain || w->spec.kind == Kind::Normal);
}

bool OffscreenDisplay::IsUrgent(WindowId window) const
{
    const Window* w = Find(window);
    return w && w->urgent;
}

Kind OffscreenDisplay::GetKind(WindowId window) const
{
    const Window* w = Find(window);
    return w ? w->spec.kind : Kind::Normal;
}

void OffscreenDisplay::SetOwner(WindowId window, WindowId owner)
{
    // An unknown owner or the window itself counts as none. A window owning itself would be handed
    // the focus by FocusNext while it is being destroyed.
    if (Window* w = Find(window))
        w->spec.owner = owner && owner != window && Find(owner) ? owner : 0;
}

WindowId OffscreenDisplay::GetOwner(WindowId window) const
{
    const Window* w = Find(window);
    return w ? w->spec.owner : 0;
}

// Ends a loan and offers the buffer as the spare. A 200 by 80 buffer (16,000 pixels) replaces a
// 100 by 100 spare (10,000); the areas are multiplied in 64 bits so they cannot overflow.
void OffscreenDisplay::GiveBack(Window& w)
{
    // The wrapper goes first, as it points into the buffer's memory.
    w.lent.reset();
    // The larger spare stays; the other goes.
    if (w.buffer && (!mSpare || std::int64_t(w.buffer->Width()) * w.buffer->Height() >
                                    std::int64_t(mSpare->Width()) * mSpare->Height()))
        mSpare = std::move(w.buffer);
    w.buffer.reset();
}

graphics::Surface* OffscreenDisplay::AcquireBuffer(WindowId window, std::int32_t x, std::int32_t y,
                                                  std::int32_t width, std::int32_t height)
{
    Window* w = Find(window);
    if (!w)
        return nullptr;
    // A buffer lent earlier and not presented comes back here, so its pointer ends but its memory
    // can serve again.
    GiveBack(*w);
    if (width <= 0 || height <= 0)
        return nullptr;
    // One spare buffer for every window's drawings: a window keeps only the
    // pixels it shows.
    std::unique_ptr<graphics::Surface> b = std::move(mSpare);
    // Area decides, not shape: a 100 by 100 spare serves a 50 by 200 drawing. mSpare is empty now,
    // so another window drawing before this one's Present gets a buffer of its own.
    if (!b || std::int64_t(b->Width()) * b->Height() < std::int64_t(width) * height)
        b = graphics::Surface::Create(width, height);
    if (!b)
        return nullptr;
    w->buffer = std::move(b);
    w->drawX = x;
    w->drawY = y;
    // An exact fit is handed out unwrapped, which lets Present swap instead of copy.
    if (w->buffer->Width() == width && w->buffer->Height() == height)
        return w->buffer.get();
    // Lays the drawing's rows one after another over the start of the larger memory, with a stride
    // of the drawing's own width.
    w->lent = graphics::Surface::Wrap(w->buffer->Row(0), width, height, width * std::int32_t(sizeof(graphics::Pixel)));
    return w->lent.get();
}

void OffscreenDisplay::Present(WindowId window)
{
    Window* w = Find(window);
    if (!w || !w->buffer)
        return;
    // A window not shown yet has no pixels: its drawing is dropped and not counted, but the buffer
    // still goes back.
    if (w->pixels) {
        ++mPresents;
        graphics::Surface& dst = *w->pixels;
        const graphics::Surface& src = w->lent ? *w->lent : *w->buffer;
        const std::int32_t x = w->drawX, y = w->drawY;
        if (!w->lent && x == 0 && y == 0 && src.Width() == dst.Width() && src.Height() == dst.Height()) {
            // A drawing of the whole window becomes its pixels, and the old
            // pixels the spare, whose contents are undefined anyway.
            std::swap(w->pixels, w->buffer);
        } else {
            // Clips the drawing to the window. One 50 wide at x = -10 in a window 100 wide fills
            // columns 0 to 39, starting from source column 10; one wholly outside copies nothing.
            const std::int32_t left = std::max(0, x), right = std::min(dst.Width(), x + src.Width());
            const std::int32_t top = std::max(0, y), bottom = std::min(dst.Height(), y + src.Height());
            for (std::int32_t row = top; left < right && row < bottom; ++row)
                std::memcpy(dst.Row(row) + left, src.Row(row - y) + (left - x),
                            std::size_t(right - left) * sizeof(graphics::Pixel));
        }
    }
    // After a swap this offers the window's old pixels as the spare.
    GiveBack(*w);
}

// Takes x and y relative to the content. The alpha byte is masked off, and content with no pixels
// behind it reads as 0.
graphics::Pixel OffscreenDisplay::ReadPixel(WindowId window, std::int32_t x, std::int32_t y) const
{
    const Window* w = Find(window);
    if (!w || !w->shown || !w->pixels)
        return kDesktop;
    const std::int32_t width = w->content.right - w->content.left;
    const std::int32_t height = w->content.bottom - w->content.top;
    if (x >= 0 && y >= 0 && x < width && y < height)
        return x < w->pixels->Width() && y < w->pixels->Height() ? w->pixels->At(x, y) & 0xFFFFFF : 0;
    // The border lies just outside the content: for 100 by 50 it is at x = -1 and 100 and at y =
    // -1 and 50.
    if (w->spec.kind == Kind::Normal && x >= -1 && y >= -1 && x <= width && y <= height)
        return 0;
    return kDesktop;
}

void OffscreenDisplay::SetCursor(WindowId window, PointerShape shape)
{
    if (Window* w = Find(window))
        w->cursorShape = int(shape);
}

void OffscreenDisplay::SetCursorImage(WindowId window, const CursorImage& image)
{
    if (Window* w = Find(window)) {
        w->cursorShape = -1;
        w->cursorImage = image;
    }
}

int OffscreenDisplay::GetPointerShape(WindowId window) const
{
    const Window* w = Find(window);
    return w ? w->cursorShape : 0;
}

const CursorImage* OffscreenDisplay::GetCursorImage(WindowId window) const
{
    const Window* w = Find(window);
    // Points into the window's own state: it ends with the window, and a later SetCursorImage
    // changes what it shows.
    return w && w->cursorShape == -1 ? &w->cursorImage : nullptr;
}

void OffscreenDisplay::GetPointer(std::int32_t& x, std::int32_t& y) const
{
    x = mPointerX;
    y = mPointerY;
}

Event OffscreenDisplay::Input(EventType type, WindowId window, std::int32_t x, std::int32_t y, unsigned modifiers)
{
    Event e;
    e.type = type;
    e.window = window;
    e.time = mTime;
    e.x = x;
    e.y = y;
    e.modifiers = modifiers;
    // The pointer moves at once, ahead of the event's delivery. With content at (100, 50), the
    // point (5, 7) puts it at (105, 57) on screen; an unknown window leaves it where it was.
    if (const Window* w = Find(window)) {
        mPointerX = w->content.left + x;
        mPointerY = w->content.top + y;
    }
    return e;
}

void OffscreenDisplay::KeyDown(WindowId window, std::uint16_t keyCode, char32_t character, unsigned modifiers,
                               std::uint32_t repeat)
{
    // The key goes to the window named, whichever has the focus.
    Event e;
    e.type = EventType::KeyDown;
    e.window = window;
    e.time = mTime;
    e.keyCode = keyCode;
    e.character = character;
    e.modifiers = modifiers;
    e.repeat = repeat;
    Queue(e);
}

void OffscreenDisplay::KeyUp(WindowId window, std::uint16_t keyCode, char32_t character, unsigned modifiers)
{
    Event e;
    e.type = EventType::KeyUp;
    e.window = window;
    e.time = mTime;
    e.keyCode = keyCode;
    e.character = character;
    e.modifiers = modifiers;
    Queue(e);
}

void OffscreenDisplay::Press(WindowId window, int button, std::int32_t x, std::int32_t y, unsigned modifiers)
{
    Event e = Input(EventType::ButtonDown, window, x, y, modifiers);
    e.button = button;
    // The button's state changes now, not when the event is delivered.
    if (button == 1)
        mButton1Down = true;
    Queue(e);
}

void OffscreenDisplay::Release(WindowId window, int button, std::int32_t x, std::int32_t y, unsigned modifiers)
{
    Event e = Input(EventType::ButtonUp, window, x, y, modifiers);
    e.button = button;
    if (button == 1)
        mButton1Down = false;
    Queue(e);
}

void OffscreenDisplay::Move(WindowId window, std::int32_t x, std::int32_t y, unsigned modifiers)
{
    Queue(Input(EventType::Motion, window, x, y, modifiers));
}

void OffscreenDisplay::Expose(WindowId window, const Rect& rect)
{
    Event e;
    e.type = EventType::Exposed;
    e.window = window;
    e.time = mTime;
    e.rect = rect;
    Queue(e);
}

void OffscreenDisplay::AskToClose(WindowId window)
{
    // Goes through the same message reading as a real window manager's request: the protocol
    // first, then the time.
    const long words[5] = {long(Atom("WM_DELETE_WINDOW")), long(mTime), 0, 0, 0};
    WindowManagerSends(window, Atom("WM_PROTOCOLS"), 32, words);
}

void OffscreenDisplay::WindowManagerSends(WindowId window, unsigned long messageType, int format, const long words[5])
{
    Window* w = Find(window);
    if (!w)
        return;
    const ProtocolAtoms atoms{Atom("WM_PROTOCOLS"), Atom("WM_DELETE_WINDOW"), Atom("WM_TAKE_FOCUS"), Atom("_NET_WM_PING")};
    // A delete request just queues CloseRequest and leaves the window in place. Focus is refused
    // for hidden windows and popups, and a ping is merely counted.
    const ProtocolMessage m = ReadProtocolMessage(messageType, format, words, window, atoms);
    if (m.kind == ProtocolMessage::Kind::Delete) {
        Event e;
        e.type = EventType::CloseRequest;
        e.window = window;
        e.time = mTime;
        Queue(e);
    } else if (m.kind == ProtocolMessage::Kind::TakeFocus && w->shown && w->spec.kind != Kind::Popup) {
        Focus(window);
    } else if (m.kind == ProtocolMessage::Kind::Ping) {
        ++mPongs;
    }
}

void OffscreenDisplay::UserActivates(WindowId window)
{
    const Window* w = Find(window);
    if (!w || !w->shown || w->spec.kind == Kind::Popup)
        return;
    Raise(window);
    Focus(window);
}

void OffscreenDisplay::UserMinimises(WindowId window)
{
    Minimise(window);
}

void OffscreenDisplay::UserMaximises(WindowId window)
{
    Window* w = Find(window);
    if (!w || !w->shown || w->maximised)
        return;
    // Saved before the content changes, or Restore would have nothing to go back to.
    w->restored = w->content;
    const Insets& in = mInsets[int(w->spec.kind)];
    // The frame has to fit in the work area too: an area of {0,0,1000,700} with insets {4,24,4,4}
    // leaves the content {4,24,996,696}.
    SetContentRect(window, {mWorkArea.left + in.left, mWorkArea.top + in.top, mWorkArea.right - in.right,
                            mWorkArea.bottom - in.bottom});
    w->maximised = true;
    Event e;
    e.type = EventType::Configured;
    e.window = window;
    e.time = mTime;
    e.rect = w->content;
    e.userMove = true;
    Queue(e);
    // The same event goes out again as StateChanged, after Configured, so the new rectangle is
    // known first.
    e.type = EventType::StateChanged;
    Queue(e);
}

void OffscreenDisplay::BeginUserMove(WindowId window)
{
    // The button counts as held until EndUserMove, but no ButtonDown is queued for the program.
    mButton1Down = true;
    UserActivates(window);
}

void OffscreenDisplay::UserMovesTo(WindowId window, std::int32_t left, std::int32_t top)
{
    Window* w = Find(window);
    if (!w)
        return;
    const std::int32_t width = w->content.right - w->content.left;
    const std::int32_t height = w->content.bottom - w->content.top;
    // Set directly rather than through SetContentRect: the size is unchanged, so the pixels stay
    // and nothing is exposed.
    w->content = {left, top, left + width, top + height};
    Event e;
    e.type = EventType::Configured;
    e.window = window;
    e.time = mTime;
    e.rect = w->content;
    e.userMove = true;
    Queue(e);
}

void OffscreenDisplay::EndUserMove(WindowId window)
{
    mButton1Down = false;
    Event e;
    e.type = EventType::MoveEnded;
    e.window = window;
    e.time = mTime;
    Queue(e);
}

void OffscreenDisplay::UserSizes(WindowId window, const Rect& asked)
{
    const Window* w = Find(window);
    if (!w)
        return;
    // The window manager keeps a resizable window within its limits.
    Rect content = asked;
    // The left and top edges hold and the others give way: 150 wide asked at left 10 with a
    // minimum of 200 puts right at 210. std::clamp needs minimums no larger than the maximums.
    if (w->spec.resizable) {
        content.right = content.left + std::clamp(asked.right - asked.left, w->minWidth, w->maxWidth);
        content.bottom = content.top + std::clamp(asked.bottom - asked.top, w->minHeight, w->maxHeight);
    }
    SetContentRect(window, content);
    Event e;
    e.type = EventType::Configured;
    e.window = window;
    e.time = mTime;
    e.rect = content;
    e.userMove = true;
    Queue(e);
}

void OffscreenDisplay::OtherProgramTakesFocus()
{
    mOtherOnTop = true;
    mOtherFocused = true;
    Focus(0);
}

void OffscreenDisplay::UserFocusesDesktop()
{
    // The focus leaves the program as in OtherProgramTakesFocus, but no other program gets it and
    // the stacking stays.
    mOtherFocused = false;
    Focus(0);
}

void OffscreenDisplay::OwnSelection(Selection which, const std::string& utf8, const std::string& latin1)
{
    Owned& s = mSelections[int(which)];
    s.ours = true;
    s.text = SelectionText{SelectionText::Encoding::UTF8, utf8};
    s.latin1 = latin1;
}

std::optional<SelectionText> OffscreenDisplay::ReadSelection(Selection which, std::uint32_t)
{
    const Owned& s = mSelections[int(which)];
    if (!s.text)
        return std::nullopt;
    // The program's own text comes back directly. Another program's goes through Transferred,
    // which may yield nothing; there is no waiting, so the timeout is unused.
    if (s.ours)
        return s.text;
    auto bytes = Transferred(s.text->bytes);
    if (!bytes)
        return std::nullopt;
    return SelectionText{s.text->encoding, std::move(*bytes)};
}

bool OffscreenDisplay::OwnsSelection(Selection which) const
{
    return mSelections[int(which)].ours;
}

void OffscreenDisplay::OtherProgramOwns(Selection which, const SelectionText& text)
{
    Owned& s = mSelections[int(which)];
    s.ours = false;
    s.text = text;
}

std::optional<std::string> OffscreenDisplay::OtherProgramConverts(Selection which, const std::string& target)
{
    const Owned& s = mSelections[int(which)];
    // The order matters, because the answer names an offer by its index in this list.
    const std::vector<std::uint64_t> offered{Atom("UTF8_STRING"), Atom("STRING"), Atom("TEXT")};
    const SelectionAnswer a = AnswerSelection({1 + std::uint64_t(which), Atom(target), Atom("MIROLAN_REPLY"), 1},
                                              s.ours && s.text, Atom("TARGETS"), offered);
    switch (a.kind) {
    case SelectionAnswer::Kind::Refuse: return std::nullopt;
    case SelectionAnswer::Kind::Targets: return std::string("TARGETS\nUTF8_STRING\nSTRING\nTEXT\n");
    case SelectionAnswer::Kind::Offer: break;
    }
    // STRING is answered in Latin-1; UTF8_STRING and TEXT get the UTF-8 bytes.
    return offered[a.offer] == Atom("STRING") ? s.latin1 : s.text->bytes;
}

void OffscreenDisplay::LoseConnection()
{
    Event e;
    e.type = EventType::DisplayLost;
    e.time = mTime;
    Queue(e);
    // Set after queueing, because Queue drops events once it is true. Events already waiting are
    // still delivered ahead of DisplayLost.
    mLost = true;
}

} // namespace platform::display

// The display's events turned into framework window messages: paints, keys
// and key commands, buttons and moves, closing, moves and sizes, focus and
// minimising; and the mouse capture.
#include "framework/ui/UWindowPrivate.h"

#include "framework/base/UApplication.h"
#include "framework/base/UDateTime.h"
#include "framework/base/UMacRoman.h"
#include "framework/base/UMessageQueue.h"
#include "framework/ui/CWindowSnapper.h"
#include "framework/ui/UCursor.h"
#include "framework/ui/UDragAndDrop.h"
#include "framework/ui/UKeyboard.h"
#include "framework/ui/UMouse.h"

#include <cstdlib>

using platform::display::Event;
using platform::display::EventType;
using namespace UWindowPrivate;

namespace {

constexpr Int32 kDoubleClickDistance = 4;

Uint16 ButtonCode(int button)
{
    switch (button) {
    case 1: return kMouseButtonPrimary;
    case 3: return kMouseButtonSecondary;
    case 2: return kMouseButtonMiddle;
    default: return 0;
    }
}

SMouseEvent MouseEvent(const Event& e)
{
    SMouseEvent m;
    m.time = e.time;
    m.x = e.x;
    m.y = e.y;
    m.button = ButtonCode(e.button);
    m.modifiers = Uint16(e.modifiers & (kModifierControl | kModifierAlt | kModifierShift));
    return m;
}

void HandleKey(SWindowRecord* record, const Event& e)
{
    if (!record->messageProc)
        return;
    SKeyEvent key;
    key.time = e.time;
    key.keyCode = e.keyCode;
    key.modifiers = Uint16(e.modifiers & (kModifierControl | kModifierAlt | kModifierCapsLock | kModifierShift));
    Uint8 byte = 0;
    if (e.character != 0 && UMacRoman::FromUnicode(e.character, byte))
        key.character = byte;
    Uint32 id = kMsgKeyUp;
    if (e.type == EventType::KeyDown)
        id = e.repeat > 1 ? kMsgKeyRepeat : kMsgKeyDown;
    SState& s = State();
    if (id == kMsgKeyDown && !UWindow::IsModalUp()) {
        const Uint32 command =
            UKeyboard::MatchKeyCommand(key, s.keyCommands.data(), Uint32(s.keyCommands.size()));
        if (command != 0) {
            SKeyCommandRecord rec;
            rec.command = command;
            rec.time = key.time;
            rec.character = key.character;
            rec.keyCode = key.keyCode;
            rec.modifiers = key.modifiers;
            UApplication::PostMessage(kMsgCommandKey, &rec, sizeof rec, 10, s.keyProc, s.keyObject, nullptr);
            return;
        }
    }
    Send(record, id, &key, sizeof key);
}

// The state changes still queued reach their windows now: a key that came
// in the same burst as its window's activation must find the views active
// already, or a container drops it.
void DeliverPendingStates()
{
    static const Uint32 kStateOnly[] = {kMsgStateChanged, 0};
    SMessageQueue* queue = UApplication::GetQueue();
    while (queue && UMessageQueue::Count(queue, kMsgStateChanged) > 0 &&
           UMessageQueue::DispatchNext(queue, kStateOnly)) {
    }
}

void HandleButtonDown(SWindowRecord* record, const Event& e)
{
    SState& s = State();
    auto& display = Display();
    // A click beside the front modal brings the modal forward and goes no further.
    SWindowRecord* modal = UWindow::GetFrontModal();
    if (modal && modal != record && record->layer != kLayerPopup) {
        if (display.GetActiveWindow() != modal->window)
            display.Activate(modal->window);
        return;
    }
    if (record->state == kStateHidden || record->state == kStateBlocked)
        return;
    SMouseEvent m = MouseEvent(e);
    const bool isDouble = !s.lastClickWasDouble && s.lastClickWindow == record && s.lastClickButton == e.button &&
                          e.time - s.lastClickTime <= UMouse::GetDoubleClickTime() &&
                          std::abs(e.x - s.lastClickX) <= kDoubleClickDistance &&
                          std::abs(e.y - s.lastClickY) <= kDoubleClickDistance;
    s.lastClickWindow = record;
    s.lastClickButton = e.button;
    s.lastClickTime = e.time;
    s.lastClickX = e.x;
    s.lastClickY = e.y;
    s.lastClickWasDouble = isDouble;
    s.pressed = record;
    if (isDouble) {
        m.modifiers |= kModifierDoubleClick;
    } else if (record->layer != kLayerPopup && display.GetActiveWindow() != record->window) {
        display.Activate(record->window);
    }
    Send(record, kMsgMouseDown, &m, sizeof m);
}

void HandleMotion(SWindowRecord* record, const Event& e)
{
    if (record->state == kStateHidden || record->state == kStateBlocked)
        return;
    SState& s = State();
    SMouseEvent m = MouseEvent(e);
    m.button = 0;
    if (record == s.mouseWindow || record == s.captureHolder) {
        Send(record, kMsgMouseMove, &m, sizeof m);
        return;
    }
    UCursor::Set(0);
    Display().SetCursor(record->window, platform::display::PointerShape::Arrow);
    SWindowRecord* previous = s.mouseWindow;
    s.mouseWindow = record;
    if (previous)
        Send(previous, kMsgMouseLeave, &m, sizeof m);
    Send(record, kMsgMouseEnter, &m, sizeof m);
}

// The pointer went to the frame, the desktop or another program's window:
// hover states and tips end there, unless the window holds the capture.
void HandlePointerLeft(SWindowRecord* record, const Event& e)
{
    SState& s = State();
    if (record != s.mouseWindow || record == s.captureHolder)
        return;
    s.mouseWindow = nullptr;
    SMouseEvent m = MouseEvent(e);
    m.button = 0;
    Send(record, kMsgMouseLeave, &m, sizeof m);
}

void HandleConfigured(SWindowRecord* record, const Event& e)
{
    const SRect now{e.rect.left, e.rect.top, e.rect.right, e.rect.bottom};
    ReadInsets(record);
    if (e.userMove)
        CWindowSnapper::Get().UserMoved(record, Display().IsButton1Down());
    if (record->bounds == now)
        return;
    record->bounds = now;
    Send(record, kMsgBoundsChanged);
}

// The movie player sees input before the views do: its controller bar takes
// the clicks that land on it.
void SendMovieEvent(SWindowRecord* record, const Event& e)
{
    SMovieEvent m;
    switch (e.type) {
    case EventType::ButtonDown: m.what = kMsgMouseDown; break;
    case EventType::ButtonUp: m.what = kMsgMouseUp; break;
    case EventType::Motion: m.what = kMsgMouseMove; break;
    case EventType::KeyDown: m.what = e.repeat > 1 ? kMsgKeyRepeat : kMsgKeyDown; break;
    case EventType::KeyUp: m.what = kMsgKeyUp; break;
    default: return;
    }
    if (record->state == kStateHidden || record->state == kStateBlocked)
        return;
    m.time = e.time;
    m.x = e.x;
    m.y = e.y;
    m.button = ButtonCode(e.button);
    m.modifiers = Uint16(e.modifiers & (kModifierControl | kModifierAlt | kModifierShift));
    m.keyCode = e.keyCode;
    Uint8 byte = 0;
    if (e.character != 0 && UMacRoman::FromUnicode(e.character, byte))
        m.character = byte;
    UWindow::PostMovieEvent(record, m);
}

} // namespace

void UWindow::AttachMovie(SWindowRecord* record)
{
    if (record)
        record->movieAttached = true;
}

void UWindow::DetachMovie(SWindowRecord* record)
{
    if (record)
        record->movieAttached = false;
}

bool UWindow::IsMovieAttached(SWindowRecord* record)
{
    return record && record->movieAttached;
}

bool UWindow::PostMovieEvent(SWindowRecord* record, const SMovieEvent& event)
{
    if (!record || !record->movieAttached || !IsVisible(record) || IsCollapsed(record))
        return false;
    Send(record, kMsgMovieEvent, &event, sizeof event);
    return true;
}

namespace {
std::function<bool(const Event&)> gInputFilter;
}

void UWindow::SetInputFilter(std::function<bool(const Event&)> filter)
{
    gInputFilter = std::move(filter);
}

void UWindow::HandleEvent(const Event& e)
{
    if (gInputFilter && gInputFilter(e))
        return;
    if (e.type == EventType::DragEnter || e.type == EventType::DragMove || e.type == EventType::DragLeave ||
        e.type == EventType::Drop) {
        UDragAndDrop::HandleDesktopDrag(e);
        return;
    }
    if (e.type == EventType::DisplayLost) {
        State().displayLost = true;
        UApplication::PostMessage(kMsgQuitRequest, nullptr, 0, 0);
        return;
    }
    if (e.type == EventType::FocusChanged) {
        State().activationAsked = false;
        // The window manager activated a window: it goes to the front of its layer.
        if (SWindowRecord* active = GetActive()) {
            // The window manager let the user focus a window a modal blocks:
            // the modal takes the focus back, as a click there would give it.
            SWindowRecord* modal = GetFrontModal();
            if (modal && active != modal && active->layer > kLayerModal) {
                Display().Activate(modal->window);
                return;
            }
            Unlink(active);
            LinkAtFront(active);
            Restack(active);
        }
        UpdateStates();
        return;
    }
    if (e.type == EventType::SettingsChanged)
        return;
    SWindowRecord* record = FindRecord(e.window);
    if (!record || record->state == kStateDisposed)
        return;
    try {
        switch (e.type) {
        case EventType::Exposed: {
            // What was invalidated and not yet painted goes with it: one
            // paint (a window shown again is both).
            SRect rect{e.rect.left, e.rect.top, e.rect.right, e.rect.bottom};
            if (!record->invalid.IsEmpty()) {
                URect::Union(rect, record->invalid);
                record->invalid = {};
            }
            Paint(record, rect);
            break;
        }
        case EventType::Configured:
            HandleConfigured(record, e);
            break;
        case EventType::MoveEnded:
            CWindowSnapper::Get().UserMoveEnded(record);
            break;
        case EventType::CloseRequest:
            // The frame's close is the only one a framed modal has: the
            // front modal hears it too, a window it blocks does not.
            if (!IsModalUp() || (record == GetFrontModal() && !State().suspended)) {
                SMouseEvent m;
                m.time = e.time;
                Send(record, kMsgClose, &m, sizeof m);
            }
            break;
        case EventType::StateChanged:
            // A minimise under a modal cannot be refused; its owner hears of it.
            ReplaceStateMessage(record);
            UpdateStates();
            break;
        default:
            break;
        }
        if (record->movieAttached) {
            SendMovieEvent(record, e);
            record = FindRecord(e.window); // the movie's handling may have closed it
            if (!record || record->state == kStateDisposed)
                return;
        }
        switch (e.type) {
        case EventType::KeyDown:
        case EventType::KeyUp:
            DeliverPendingStates();
            record = FindRecord(e.window); // a state's handler may have closed it
            if (record && record->state != kStateDisposed)
                HandleKey(record, e);
            break;
        case EventType::ButtonDown:
            HandleButtonDown(record, e);
            break;
        case EventType::ButtonUp: {
            if (State().pressed == record)
                State().pressed = nullptr;
            SMouseEvent m = MouseEvent(e);
            Send(record, kMsgMouseUp, &m, sizeof m);
            break;
        }
        case EventType::Motion:
            HandleMotion(record, e);
            break;
        case EventType::PointerLeft:
            HandlePointerLeft(record, e);
            break;
        default:
            break;
        }
    } catch (...) {
        // Nothing escapes into the display's dispatch.
    }
}

void UWindow::SetKeyCommands(const SKeyCommand* entries, Uint32 count, TMessageProc proc, void* object)
{
    SState& s = State();
    s.keyCommands.assign(entries, entries + (entries ? count : 0));
    s.keyProc = proc;
    s.keyObject = object;
}

void UWindow::SetCapture(SWindowRecord* record)
{
    Check(record);
    SState& s = State();
    if (s.captureHolder)
        Send(s.captureHolder, kMsgCaptureLost);
    Display().GrabPointer(record->window);
    s.captureHolder = record;
}

void UWindow::ReleaseCapture(SWindowRecord* record)
{
    SState& s = State();
    if (!record || record != s.captureHolder)
        return;
    Send(record, kMsgCaptureLost);
    Display().UngrabPointer();
    s.captureHolder = nullptr;
}

SWindowRecord* UWindow::GetCaptureHolder()
{
    return State().captureHolder;
}

SWindowRecord* UWindow::GetMouseWindow()
{
    return State().mouseWindow;
}

void UWindow::CancelTracking()
{
    SState& s = State();
    SWindowRecord* record = s.captureHolder ? s.captureHolder : s.pressed;
    if (!record)
        return;
    s.pressed = nullptr;
    SMouseEvent m;
    m.time = UDateTime::GetMilliseconds();
    Display().GetPointer(m.x, m.y);
    const auto content = Display().GetContentRect(record->window);
    m.x -= content.left;
    m.y -= content.top;
    m.button = kMouseButtonPrimary;
    if (!s.captureHolder)
        Display().UngrabPointer();
    Send(record, kMsgMouseUp, &m, sizeof m);
}

void UWindow::PostDragMessage(SWindowRecord* record, void* dragRecord, Uint32 id, Uint16 modifiers, Int32 screenX,
                              Int32 screenY)
{
    Check(record);
    SMouseEvent m;
    m.time = UDateTime::GetMilliseconds();
    const auto content = Display().GetContentRect(record->window);
    m.x = screenX - content.left;
    m.y = screenY - content.top;
    m.modifiers = Uint16(modifiers & (kModifierControl | kModifierAlt | kModifierShift));
    m.extra = reinterpret_cast<std::uintptr_t>(dragRecord);
    PostMessage(record, id, &m, sizeof m, 10);
    // The drop target runs inside a loop of its own, where the main loop does
    // not. Only what is queued runs here: reading the display now would hand
    // the next drag step to the drop target while it still handles this one.
    static const Uint32 kIds[] = {kMsgDraw, kMsgDragEnter, kMsgDragMove, kMsgDragLeave, kMsgDrop, 0};
    if (SMessageQueue* queue = UApplication::GetQueue())
        while (UMessageQueue::DispatchNext(queue, kIds)) {
        }
}

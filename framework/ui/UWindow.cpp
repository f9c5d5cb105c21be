#include "framework/ui/UWindowPrivate.h"

#include "framework/base/CPtrList.h"
#include "framework/base/UApplication.h"
#include "framework/base/UDateTime.h"
#include "framework/base/UError.h"
#include "framework/base/UMacRoman.h"
#include "framework/base/UTimer.h"
#include "framework/ui/UIcon.h"

#include <algorithm>
#include <cstring>

using platform::display::Kind;

namespace UWindowPrivate {

SState& State()
{
    static SState state;
    return state;
}

platform::display::Display& Display()
{
    auto* d = State().display;
    if (!d)
        Fail(kErrorClassGeneral, kErrorWrongState);
    return *d;
}

void Check(const SWindowRecord* record)
{
    if (!record)
        Fail(kErrorClassGeneral, kErrorNilArgument);
}

void Unlink(SWindowRecord* record)
{
    SState& s = State();
    if (record->prev)
        record->prev->next = record->next;
    else if (s.head == record)
        s.head = record->next;
    else
        return; // not in the list
    if (record->next)
        record->next->prev = record->prev;
    else
        s.tail = record->prev;
    record->next = record->prev = nullptr;
}

void LinkAfter(SWindowRecord* record, SWindowRecord* before)
{
    SState& s = State();
    SWindowRecord* after = before ? before->next : s.head;
    record->prev = before;
    record->next = after;
    if (before)
        before->next = record;
    else
        s.head = record;
    if (after)
        after->prev = record;
    else
        s.tail = record;
}

void LinkAtFront(SWindowRecord* record)
{
    // In front of the first record of the same or a higher layer number.
    SWindowRecord* before = nullptr;
    for (SWindowRecord* r = State().head; r && r->layer < record->layer; r = r->next)
        before = r;
    LinkAfter(record, before);
}

void LinkAtBack(SWindowRecord* record)
{
    // Behind the last record of the same or a lower layer number, found from
    // the back: only the layers behind it are passed.
    SWindowRecord* before = State().tail;
    while (before && before->layer > record->layer)
        before = before->prev;
    LinkAfter(record, before);
}

void Restack(SWindowRecord* moved)
{
    // Only the window that moved. Brought to the front of its layer, it
    // comes up and the few shown windows of the upper layers over it again:
    // a burst of windows costs the same for each, whatever the number shown.
    // Sent behind a window of its layer, it goes directly under the nearest
    // shown one ahead of it: one request on a bare server; under a window
    // manager a raise for it and for each shown window ahead (StackUnder).
    auto& display = Display();
    if (!display.IsShown(moved->window))
        return;
    std::vector<platform::display::WindowId> ahead;
    const SWindowRecord* nearest = nullptr;
    for (SWindowRecord* r = State().head; r && r != moved; r = r->next)
        if (display.IsShown(r->window)) {
            ahead.push_back(r->window);
            nearest = r;
        }
    if (nearest && nearest->layer == moved->layer)
        display.StackUnder(moved->window, ahead);
    else
        display.StackBelow(moved->window, ahead);
}

void Send(SWindowRecord* record, Uint32 id, const void* data, Uint32 size)
{
    if (record && record->messageProc)
        UApplication::SendMessage(id, data, size, 0, record->messageProc, record->messageObject, record);
}

void ReplaceStateMessage(SWindowRecord* record)
{
    if (record && record->messageProc)
        UApplication::ReplaceMessage(kMsgStateChanged, nullptr, 0, 12, record->messageProc, record->messageObject,
                                     record);
}

void ReadInsets(SWindowRecord* record)
{
    const platform::display::Insets in = Display().GetFrameInsets(record->window);
    auto byte = [](Int32 v) { return Uint8(std::clamp(v, 0, 255)); };
    record->leftInset = byte(in.left);
    record->topInset = byte(in.top);
    record->rightInset = byte(in.right);
    record->bottomInset = byte(in.bottom);
}

SRect Outer(const SWindowRecord* record, const SRect& content)
{
    return {content.left - record->leftInset, content.top - record->topInset, content.right + record->rightInset,
            content.bottom + record->bottomInset};
}

} // namespace UWindowPrivate

using namespace UWindowPrivate;

namespace {

void QuitProc()
{
    UWindow::EndFrame();
}

Kind KindOfLayer(Uint16 layer)
{
    switch (layer) {
    case kLayerPopup: return Kind::Popup;
    case kLayerModal: return Kind::Dialog;
    case kLayerFloating: return Kind::Utility;
    default: return Kind::Normal;
    }
}

// The frame's buttons each layer's frame has (a resizable one also has a
// sizing frame): a modal dialog without the resizable bit has a caption
// only; a floating window of style 1 and a fixed-size document window have
// a close and a minimise box; any other floating window has a caption only
// unless resizable, when it is framed as a document window is.
void SetFrameButtons(platform::display::WindowSpec& spec, Uint16 layer, Uint16 options, Int16 style)
{
    const bool resizable = (options & kWindowResizable) != 0;
    bool close = true, minimise = true, maximise = resizable;
    switch (layer) {
    case kLayerModal:
        close = minimise = resizable;
        break;
    case kLayerFloating:
        if (style == 1)
            maximise = false;
        else if (!resizable)
            close = minimise = false;
        break;
    default:
        break;
    }
    spec.resizable = resizable;
    spec.closeBox = close;
    spec.minimiseBox = minimise;
    spec.maximiseBox = maximise;
}

platform::display::Rect ToDisplay(const SRect& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

SRect FromDisplay(const platform::display::Rect& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

} // namespace

void UWindow::SetDisplay(platform::display::Display* display)
{
    State().display = display;
    State().displayLost = false;
    if (display)
        display->SetEventHandler([](const platform::display::Event& e) { UWindow::HandleEvent(e); });
}

platform::display::Display* UWindow::GetDisplay()
{
    return State().display;
}

bool UWindow::IsDisplayLost()
{
    return State().displayLost;
}

void UWindow::InitFrame()
{
    SState& s = State();
    if (!s.display)
        SetDisplay(platform::display::Current());
    if (s.framed)
        return;
    s.framed = true;
    s.background = false;
    s.activationAsked = false;
    s.suspended = false;
    s.stateTimer = UTimer::New(&StateTimerProc, nullptr);
    s.flashTimer = UTimer::New(&FlashTimerProc, nullptr);
    UApplication::AddQuitProc(&QuitProc);
}

void UWindow::EndFrame()
{
    SState& s = State();
    UTimer::Dispose(s.stateTimer);
    UTimer::Dispose(s.flashTimer);
    s.stateTimer = s.flashTimer = nullptr;
    s.framed = false;
    s.main = nullptr;
    s.keyCommands.clear();
    s.keyProc = nullptr;
    s.keyObject = nullptr;
}

void UWindow::SetAllWindowsProc(TAllWindowsProc proc)
{
    State().allWindows = std::move(proc);
}

std::vector<SWindowRecord*> UWindow::GetAllWindows()
{
    return State().allWindows ? State().allWindows() : std::vector<SWindowRecord*>{};
}

SWindowRecord* UWindow::GetFirst()
{
    return State().head;
}

SWindowRecord* UWindow::FindRecord(platform::display::WindowId window)
{
    if (window == 0)
        return nullptr;
    const auto& byWindow = State().byWindow;
    const auto it = byWindow.find(window);
    return it == byWindow.end() ? nullptr : it->second;
}

SWindowRecord* UWindow::New(const SRect& content, Uint16 layer, Uint16 options, Int16 style, SWindowRecord* parent)
{
    auto& display = Display();
    auto record = std::make_unique<SWindowRecord>();
    record->options = options;
    record->style = style;
    record->layer = Uint8(layer);
    record->state = kStateHidden;
    record->owner = parent;
    if (!parent && layer == kLayerModal)
        record->owner = State().main;
    platform::display::WindowSpec spec;
    spec.kind = KindOfLayer(layer);
    spec.content = ToDisplay(content);
    spec.owner = record->owner ? record->owner->window : 0;
    SetFrameButtons(spec, layer, options, style);
    record->window = display.CreateWindow(spec);
    if (!record->window)
        Fail(kErrorClassMemory, 101);
    ReadInsets(record.get());
    record->bounds = content;
    try {
        State().byWindow.insert_or_assign(record->window, record.get());
    } catch (...) {
        display.DestroyWindow(record->window);
        throw;
    }
    SWindowRecord* r = record.release();
    if (r->owner)
        r->owner->owns++;
    LinkAtFront(r);
    try {
        SetIcon(r, 101);
    } catch (...) {
    }
    return r;
}

void UWindow::Dispose(SWindowRecord* record)
{
    if (!record)
        return;
    SState& s = State();
    const bool shown = s.display && s.display->IsShown(record->window);
    // A shown modal window blocked the others: they are unblocked with it.
    const bool wasBlocking = record->layer == kLayerModal && shown;
    record->state = kStateDisposed;
    s.restate.erase(std::remove(s.restate.begin(), s.restate.end(), record), s.restate.end());
    AbortDraw(record);
    if (s.display)
        s.display->DestroyWindow(record->window);
    Unlink(record);
    if (const auto it = s.byWindow.find(record->window); it != s.byWindow.end() && it->second == record)
        s.byWindow.erase(it);
    // As after hiding: without a window manager nobody else tells the
    // windows a modal blocked that it is gone.
    if (shown && s.stateTimer)
        UTimer::Start(s.stateTimer, 300, false);
    if (record->messageProc && UApplication::GetQueue())
        UApplication::FlushMessages(record->messageProc, record->messageObject, record);
    if (s.main == record)
        s.main = nullptr;
    if (s.mouseWindow == record)
        s.mouseWindow = nullptr;
    if (s.captureHolder == record)
        s.captureHolder = nullptr;
    if (s.pressed == record)
        s.pressed = nullptr;
    if (s.lastClickWindow == record)
        s.lastClickWindow = nullptr;
    // An owned modal stays above the main window, as one made without an
    // owner does; the desktop hears of the change.
    if (record->owner)
        record->owner->owns--;
    for (SWindowRecord* r = s.head; r && record->owns; r = r->next)
        if (r->owner == record) {
            record->owns--;
            r->owner = r->layer == kLayerModal ? s.main : nullptr;
            if (r->owner)
                r->owner->owns++;
            if (s.display)
                s.display->SetOwner(r->window, r->owner ? r->owner->window : 0);
        }
    delete record;
    // What it blocked is released now; the focus and the foreground are
    // looked at again once the window manager has moved the focus.
    if (wasBlocking) {
        ApplyStateRules();
        if (s.stateTimer)
            UTimer::Start(s.stateTimer, 300, false);
    }
}

void UWindow::SetTitle(SWindowRecord* record, CPstr title)
{
    Check(record);
    FailNil(title);
    std::memcpy(record->title, title, Uint32(title[0]) + 1);
    // The title is Mac Roman inside; the window manager reads UTF-8.
    Display().SetTitle(record->window, UMacRoman::ToUTF8(title + 1, title[0]));
}

Uint32 UWindow::GetTitle(SWindowRecord* record, void* buffer, Uint32 capacity)
{
    Check(record);
    const Uint32 n = std::min<Uint32>(record->title[0], capacity);
    if (buffer && n)
        std::memcpy(buffer, record->title + 1, n);
    return n;
}

void UWindow::SetRef(SWindowRecord* record, void* ref)
{
    Check(record);
    record->ref = ref;
}

void* UWindow::GetRef(SWindowRecord* record)
{
    Check(record);
    return record->ref;
}

void UWindow::SetMessageProc(SWindowRecord* record, TMessageProc proc, void* object)
{
    Check(record);
    if (record->messageProc)
        UApplication::FlushMessages(record->messageProc, record->messageObject, record);
    record->messageProc = proc;
    record->messageObject = object;
}

void UWindow::PostMessage(SWindowRecord* record, Uint32 id, const void* data, Uint32 size, Int16 priority)
{
    Check(record);
    if (record->messageProc)
        UApplication::PostMessage(id, data, size, priority, record->messageProc, record->messageObject, record);
}

namespace {

// The window manager answers an activation a moment later; until then the
// program still counts as coming to the front (a second window of the same
// start comes up too).
constexpr Uint32 kActivationAnswerMs = 2000;

bool AwaitingActivation()
{
    SState& s = State();
    return s.activationAsked && UDateTime::GetMilliseconds() - s.activationAskedAt < kActivationAnswerMs;
}

} // namespace

void UWindow::SetVisible(SWindowRecord* record, Int16 mode)
{
    Check(record);
    auto& display = Display();
    SState& s = State();
    const bool wasShown = display.IsShown(record->window);
    // Its state is looked at again; a long list is the same as all.
    if (s.restate.size() < 64)
        s.restate.push_back(record);
    else
        s.restateAll = true;
    if (mode == 0) {
        if (display.IsShown(record->window)) {
            display.Hide(record->window);
            // The window manager picks the next focus later; look again then.
            if (s.stateTimer)
                UTimer::Start(s.stateTimer, 300, false);
        }
    } else if (mode == 2) {
        // At the back of its layer, not activated.
        Unlink(record);
        LinkAtBack(record);
        // Under the nearest shown window ahead of it: the window that moves
        // alone, whatever the number shown ahead.
        SWindowRecord* ahead = record->prev;
        while (ahead && !display.IsShown(ahead->window))
            ahead = ahead->prev;
        if (ahead) {
            display.ShowUnder(record->window, ahead->window);
        } else {
            display.Show(record->window, false);
            Restack(record);
        }
    } else if (s.background && !AwaitingActivation() && display.IsOtherProgramFocused()) {
        // Another program has the user: shown where it stands, without the
        // focus and without coming up over that program. With nobody's
        // focus to take, the window takes it.
        display.Show(record->window, false);
    } else {
        SWindowRecord* active = GetActive();
        const bool underModal = (record->layer == kLayerFloating || record->layer == kLayerDocument) && active &&
                                active->layer == kLayerModal && active != record;
        Unlink(record);
        LinkAtFront(record);
        const bool activate = !underModal && record->layer != kLayerPopup;
        if (activate) {
            s.activationAsked = true;
            s.activationAskedAt = UDateTime::GetMilliseconds();
        }
        display.Show(record->window, activate);
        Restack(record);
    }
    // What a hidden window was asked to draw was dropped (nothing to draw
    // on): shown again, it draws anew, not the pixels it was hidden with
    // (which the server's exposure would put back). Shown the first time,
    // its exposure paints it.
    if (mode != 0 && !wasShown && display.IsShown(record->window)) {
        if (record->shownBefore)
            Invalidate(record);
        record->shownBefore = true;
    }
    UpdateStates();
}

bool UWindow::IsVisible(SWindowRecord* record)
{
    Check(record);
    return Display().IsShown(record->window);
}

bool UWindow::GetOwnedWindows(SWindowRecord* record, CPtrList& list)
{
    Check(record);
    for (SWindowRecord* r = State().head; r; r = r->next)
        if (r->owner == record && r->ref)
            list.AddItem(r->ref);
    return list.GetCount() > 0;
}

void UWindow::SetBackColor(SWindowRecord* record, const SColor& color)
{
    Check(record);
    record->hasBackColor = true;
    record->backColor = color;
}

Uint8 UWindow::GetLayer(SWindowRecord* record)
{
    Check(record);
    return record->layer;
}

Uint8 UWindow::GetState(SWindowRecord* record)
{
    Check(record);
    return record->state;
}

void UWindow::SetBounds(SWindowRecord* record, const SRect& content)
{
    Check(record);
    State().programmaticMove = true;
    try {
        Display().SetContentRect(record->window, ToDisplay(content));
    } catch (...) {
        State().programmaticMove = false;
        throw;
    }
    State().programmaticMove = false;
    if (record->bounds != content) {
        record->bounds = content;
        Send(record, kMsgBoundsChanged);
    }
}

void UWindow::GetBounds(SWindowRecord* record, SRect& out)
{
    Check(record);
    out = FromDisplay(Display().GetContentRect(record->window));
}

void UWindow::GetNormalBounds(SWindowRecord* record, SRect& out)
{
    SRect content;
    GetBounds(record, content);
    out = Outer(record, content);
}

void UWindow::SetLocation(SWindowRecord* record, const SPoint& topLeft, SWindowRecord* behind)
{
    Check(record);
    SRect content;
    GetBounds(record, content);
    const Int32 dx = topLeft.x + record->leftInset - content.left;
    const Int32 dy = topLeft.y + record->topInset - content.top;
    URect::Offset(content, dx, dy);
    State().programmaticMove = true;
    Display().SetContentRect(record->window, ToDisplay(content));
    State().programmaticMove = false;
    record->bounds = content;
    if (behind && behind != record && behind->layer == record->layer) {
        Unlink(record);
        LinkAfter(record, behind);
        Restack(record);
    }
}

void UWindow::SetSizeLimits(SWindowRecord* record, Int32 minWidth, Int32 minHeight, Int32 maxWidth, Int32 maxHeight)
{
    Check(record);
    minWidth = std::clamp(minWidth, 15, 30000);
    minHeight = std::clamp(minHeight, 15, 30000);
    maxWidth = std::min(maxWidth, 30000);
    maxHeight = std::min(maxHeight, 30000);
    if (maxWidth < minWidth)
        maxWidth = minWidth;
    if (maxHeight < minHeight)
        maxHeight = minHeight;
    record->minWidth = Int16(minWidth);
    record->minHeight = Int16(minHeight);
    record->maxWidth = Int16(maxWidth);
    record->maxHeight = Int16(maxHeight);
    if (record->options & kWindowResizable)
        Display().SetSizeLimits(record->window, minWidth, minHeight, maxWidth, maxHeight);
}

void UWindow::SetMainWindow(SWindowRecord* record)
{
    SState& s = State();
    s.main = record;
    if (s.display)
        s.display->SetMainWindow(record ? record->window : 0);
    // Modal windows made before there was a main window belong to it now.
    if (!record || !s.display)
        return;
    for (SWindowRecord* r = s.head; r; r = r->next)
        if (r != record && r->layer == kLayerModal && !r->owner && r->state != kStateDisposed) {
            r->owner = record;
            record->owns++;
            s.display->SetOwner(r->window, record->window);
        }
}

SWindowRecord* UWindow::GetMainWindow()
{
    return State().main;
}

SWindowRecord* UWindow::GetFrontOfLayer(Uint16 layer)
{
    if (layer == 0 || layer > 3)
        layer = kLayerDocument;
    for (SWindowRecord* r = State().head; r; r = r->next)
        if (r->layer == layer)
            return r;
    return nullptr;
}

bool UWindow::BringToFront(SWindowRecord* record, bool activate)
{
    Check(record);
    auto& display = Display();
    SWindowRecord* top = nullptr;
    for (SWindowRecord* r = State().head; r && !top; r = r->next)
        if (display.IsShown(r->window))
            top = r;
    // In front of our own windows is not yet in front: another program's
    // window may lie above it.
    if (top == record && display.IsAtFront(record->window))
        return false;
    Unlink(record);
    LinkAtFront(record);
    Restack(record);
    if (activate)
        display.Activate(record->window);
    return true;
}

bool UWindow::SendBehind(SWindowRecord* record, SWindowRecord* behind, bool activate)
{
    Check(record);
    if (!behind || behind == record)
        return false;
    Unlink(record);
    if (behind->layer == record->layer) {
        LinkAfter(record, behind);
    } else {
        LinkAtFront(record);
    }
    Restack(record);
    if (activate)
        Display().Activate(record->window);
    return true;
}

void UWindow::Restore(SWindowRecord* record)
{
    Check(record);
    Display().Restore(record->window);
}

bool UWindow::IsCollapsed(SWindowRecord* record)
{
    Check(record);
    return Display().IsMinimised(record->window);
}

bool UWindow::IsZoomed(SWindowRecord* record)
{
    Check(record);
    return Display().IsMaximised(record->window);
}

void UWindow::SetIcon(SWindowRecord* record, Uint16 iconId)
{
    Check(record);
    if (iconId == 0)
        Fail(kErrorClassGeneral, kErrorNilArgument);
    // Each window of a burst is given the default first: not written twice.
    if (record->iconId == iconId)
        return;
    constexpr Int32 kSide = 32;
    const std::vector<std::uint32_t> argb = UIcon::ToArgb(iconId, kSide);
    if (argb.empty())
        return;
    Display().SetIcon(record->window, kSide, kSide, argb);
    record->iconId = iconId;
}

void UWindow::CheckRef(const void* ref)
{
    if (!ref)
        Fail(kErrorClassGeneral, kErrorNilArgument);
}

bool UWindow::IsFloatingHidden()
{
    return false;
}

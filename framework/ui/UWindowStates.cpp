// Window states (hidden, blocked by a modal window, inactive, active), the
// program entering and leaving the foreground, suspension around dialogs of
// the desktop, and flashing the main window for attention.
#include "framework/ui/UWindowPrivate.h"

#include "framework/base/UApplication.h"
#include "framework/base/UTimer.h"

#include <algorithm>

using namespace UWindowPrivate;

namespace {

constexpr Uint32 kFlashMs = 700;

// The early return keeps repeated passes over the rules quiet: a state message goes out only for a
// real change.
void SetState(SWindowRecord* record, Uint8 state)
{
    if (record->state == state)
        return;
    record->state = state;
    ReplaceStateMessage(record);
}

// The rule without a modal: shown and focus alone decide. It never yields kStateBlocked, so
// applying it is also what unblocks a window once the modal is gone. A disposed record must keep
// its state.
void ApplyRule(SWindowRecord* record, platform::display::WindowId active)
{
    if (record->state == kStateDisposed)
        return;
    if (Display().IsShown(record->window))
        SetState(record, record->window == active ? kStateActive : kStateInactive);
    else
        SetState(record, kStateHidden);
}

void EnterForeground()
{
    SState& s = State();
    UApplication::PostMessage(kMsgAppForeground, nullptr, 0, 0);
    if (s.flashTimer && UTimer::IsRunning(s.flashTimer)) {
        UTimer::Stop(s.flashTimer);
    }
    if (s.main)
        Display().SetUrgent(s.main->window, false);
}

} // namespace

void UWindowPrivate::StateTimerProc(void*, void*, Uint32, const void*, Uint32)
{
    UWindow::UpdateStates();
}

// Starts its own timer again on each tick while the program is in the background, so the urgent
// mark is renewed until the foreground returns.
void UWindowPrivate::FlashTimerProc(void*, void*, Uint32, const void*, Uint32)
{
    SState& s = State();
    if (!s.main || !s.display)
        return;
    if (s.background) {
        Display().SetUrgent(s.main->window, true);
        UTimer::Start(s.flashTimer, kFlashMs, false);
    } else {
        Display().SetUrgent(s.main->window, false);
    }
}

bool UWindow::IsInBackground()
{
    return State().background;
}

void UWindow::UpdateStates()
{
    SState& s = State();
    if (s.suspended || !s.display)
        return;
    const auto active = Display().GetActiveWindow();
    const bool foreground = FindRecord(active) != nullptr;
    // Equal flags mean the stored one is out of date: both true, the program has just come
    // forward; both false, it has just lost the focus. The messages are therefore posted once per
    // change, not on each call.
    if (foreground == s.background) {
        s.background = !foreground;
        if (s.background)
            UApplication::PostMessage(kMsgAppBackground, nullptr, 0, 0);
        else
            EnterForeground();
    }
    UWindowPrivate::ApplyStateRules();
}

void UWindowPrivate::ApplyStateRules()
{
    SState& s = State();
    if (s.suspended || !s.display)
        return;
    const auto active = Display().GetActiveWindow();
    SWindowRecord* modal = UWindow::GetFrontModal();
    const bool all = modal || s.restateAll;
    const auto before = s.statedActive;
    s.statedActive = active;
    // Stays set while a modal is up, so the first pass after it closes still walks every record
    // and releases the blocked ones.
    s.restateAll = modal != nullptr;
    if (!all) {
        // In the order a walk from the front mostly meets them: the window
        // that took the focus has come to the front.
        std::vector<SWindowRecord*> changed;
        // The swap empties the shared list before the rules run. A record that is listed twice
        // does no harm, since SetState ignores an unchanged state.
        changed.swap(s.restate);
        if (before != active) {
            if (SWindowRecord* r = UWindow::FindRecord(active))
                changed.insert(changed.begin(), r);
            if (SWindowRecord* r = UWindow::FindRecord(before))
                changed.push_back(r);
        }
        for (SWindowRecord* r : changed)
            ApplyRule(r, active);
        return;
    }
    s.restate.clear();
    SWindowRecord* r = s.head;
    if (modal) {
        // Records in front of the modal (popups, hidden modals) keep the plain rule.
        for (; r != modal; r = r->next)
            ApplyRule(r, active);
        ApplyRule(modal, active);
        // Windows behind the modal turn blocked only from inactive or active; hidden ones and
        // other modals keep their state.
        for (r = modal->next; r; r = r->next)
            if (r->layer != kLayerModal && (r->state == kStateInactive || r->state == kStateActive))
                SetState(r, kStateBlocked);
        return;
    }
    for (; r; r = r->next)
        ApplyRule(r, active);
}

// Mode 1 suspends, mode 2 resumes, and any other value just reports. Calls do not nest: one resume
// ends several suspends.
bool UWindow::Suspend(Int16 mode)
{
    SState& s = State();
    if (mode == 1) {
        // Set before the handlers run, so a call to UpdateStates from one of them returns at once
        // instead of undoing the blocking. Here modals are blocked as well, and Send is used
        // directly rather than ReplaceStateMessage.
        s.suspended = true;
        s.restateAll = true;
        for (SWindowRecord* r = s.head; r; r = r->next)
            if (r->state == kStateInactive || r->state == kStateActive) {
                r->state = kStateBlocked;
                Send(r, kMsgStateChanged);
            }
    } else if (mode == 2) {
        // Must be cleared first, as UpdateStates does nothing while it is set. The restateAll left
        // by mode 1 then makes it look at all records.
        s.suspended = false;
        UpdateStates();
    }
    return s.suspended;
}

bool UWindow::IsModalUp()
{
    return State().suspended || GetFrontModal() != nullptr;
}

SWindowRecord* UWindow::GetFrontModal()
{
    // Only a visible modal window blocks; popups (tooltips) never do.
    if (!State().display)
        return nullptr;
    // The walk can stop at the first layer beyond kLayerModal because the list is kept in layer
    // order, lower values in front.
    for (SWindowRecord* r = State().head; r && r->layer <= kLayerModal; r = r->next)
        if (r->layer == kLayerModal && r->state != kStateDisposed && Display().IsShown(r->window))
            return r;
    return nullptr;
}

platform::display::WindowId UWindow::GetDialogOwner()
{
    if (SWindowRecord* modal = GetFrontModal())
        return modal->window;
    return State().main ? State().main->window : 0;
}

// Null also when the focus is in a window that has no record here, such as another program's.
SWindowRecord* UWindow::GetActive()
{
    if (!State().display)
        return nullptr;
    return FindRecord(Display().GetActiveWindow());
}

// Does nothing in the foreground. Without a timer the urgent mark is set once; with one,
// FlashTimerProc carries on, and a call during a running flash does not restart it.
void UWindow::FlashMain()
{
    SState& s = State();
    if (!s.main || !s.background || !s.display)
        return;
    if (!s.flashTimer) {
        Display().SetUrgent(s.main->window, true);
        return;
    }
    if (UTimer::IsRunning(s.flashTimer))
        return;
    Display().SetUrgent(s.main->window, true);
    UTimer::Start(s.flashTimer, kFlashMs, false);
}

bool UWindow::ActivateNext()
{
    SState& s = State();
    if (s.suspended || GetFrontModal())
        return false;
    SWindowRecord* active = GetActive();
    if (!active)
        return false;
    const auto all = GetAllWindows();
    const auto at = std::find(all.begin(), all.end(), active);
    if (at == all.end())
        return false;
    const std::size_t start = std::size_t(at - all.begin());
    // Goes round the list from the active window and stops short of it: with four windows and the
    // active one at index 2, it tries 3, 0 and 1.
    for (std::size_t step = 1; step < all.size(); ++step) {
        SWindowRecord* r = all[(start + step) % all.size()];
        if (r && Display().IsShown(r->window)) {
            Display().Activate(r->window);
            return true;
        }
    }
    return false;
}

void UWindow::SendAppBehind()
{
    SState& s = State();
    // Acts only while the main window itself has the focus, not another of the program's windows.
    if (!s.main || !s.display || Display().GetActiveWindow() != s.main->window)
        return;
    // The program's windows keep their order beneath every other program's,
    // and the next other program's window takes the focus.
    Display().SendProgramBehind();
}

/*
 * Runs one tip window through the states kept in gTip. Show places the window and then shows it at
 * once or starts the show timer; Hide removes a shown tip and starts the hide timer, during which
 * the next tip needs no delay. TimerProc makes the timed changes. Init must come first, as Show
 * and Hide do nothing without the window, and WindowGone takes the timers down with it.
 */
#include "framework/ui/UToolTip.h"

#include "framework/base/UApplication.h"
#include "framework/base/UTimer.h"
#include "framework/ui/CView.h"
#include "framework/ui/TTCToolTipView.h"
#include "framework/ui/TTCToolTipWin.h"
#include "framework/ui/UGraphics.h"
#include "framework/ui/UToolTipPrivate.h"
#include "framework/ui/UWindow.h"

namespace {

constexpr Uint32 kDelayMs = 1000;
// Between the anchor and the tip, and the tip's padding.
constexpr Int32 kGap = 3;
constexpr Int32 kExtraWidth = 7;
constexpr Int32 kExtraHeight = 3;

struct SState {
    TTCToolTipWin* window = nullptr;
    STimer* showTimer = nullptr;
    // Ends the quick-show time after Hide; the tip itself is already hidden by then.
    STimer* hideTimer = nullptr;
    Uint16 state = kToolTipIdle;
};

SState gTip;

void TimerProc(void*, void* ref, Uint32, const void*, Uint32);

// Timer messages already queued would undo the change being made.
void StopTimers()
{
    UTimer::Stop(gTip.showTimer);
    UTimer::Stop(gTip.hideTimer);
    if (UApplication::GetQueue())
        UApplication::FlushMessages(&TimerProc, nullptr, nullptr);
}

void SetShown(bool shown)
{
    UWindow::SetVisible(gTip.window->GetRecord(), shown ? 1 : 0);
}

void TimerProc(void*, void* ref, Uint32, const void*, Uint32)
{
    // Without the window both timers are null, and a null ref must not match them.
    if (!gTip.window)
        return;
    if (ref == gTip.showTimer) {
        SetShown(true);
        gTip.state = kToolTipShown;
    } else if (ref == gTip.hideTimer) {
        SetShown(false);
        gTip.state = kToolTipIdle;
    }
}

// Centred under the anchor, kept inside the work area's sides, and above
// the anchor when it would reach below the work area's bottom.
void Place(TTCToolTipWin& window)
{
    TTCToolTipView& view = *window.GetTipView();
    SGraphicsContext* screen = UGraphics::GetScreenContext();
    // The width and height below are measured with the font set here, so it must be the view's
    // own.
    UGraphics::SetFontDesc(screen, view.GetFont());
    CPstr text = view.GetText();
    // The first byte of the text is its length, the characters follow.
    const Int32 width = UGraphics::GetTextWidth(screen, text + 1, text[0]) + kExtraWidth;
    const Int32 fontHeight = UGraphics::GetFontHeight(screen);
    const SRect& anchor = window.anchor;

    SRect work;
    UWindow::GetWorkArea(work);
    SRect r;
    // An anchor at 100..140 and a width of 60 give 90..150.
    r.left = anchor.left + (anchor.Width() - width) / 2;
    r.right = r.left + width;
    if (r.right > work.right) {
        r.left -= r.right - work.right;
        r.right = work.right;
    }
    // Checked after the right side, so a tip wider than the work area keeps its start visible.
    if (r.left < work.left) {
        r.right += work.left - r.left;
        r.left = work.left;
    }
    r.top = anchor.bottom + kGap;
    r.bottom = r.top + fontHeight + kExtraHeight;
    // With an anchor at 1000..1020, font height 12 and a work area ending at 1030, the tip would
    // span 1023..1038, so it moves to 982..997.
    if (r.bottom > work.bottom) {
        r.bottom = anchor.top - kGap;
        r.top = r.bottom - fontHeight - kExtraHeight;
    }
    window.SetWindowBounds(r);
    UWindow::Invalidate(window.GetRecord());
}

} // namespace

void UToolTip::Init()
{
    if (gTip.window)
        return;
    gTip.showTimer = UTimer::New(&TimerProc, nullptr);
    gTip.hideTimer = UTimer::New(&TimerProc, nullptr);
    try {
        gTip.window = new TTCToolTipWin;
    } catch (...) {
        // Undoes the timers, so that a later Init can start afresh.
        UTimer::Dispose(gTip.showTimer);
        UTimer::Dispose(gTip.hideTimer);
        gTip.showTimer = gTip.hideTimer = nullptr;
        throw;
    }
}

void UToolTip::Show(CView* view, CPstr text)
{
    if (!gTip.window || gTip.state == kToolTipOff || !view || !text || text[0] == 0)
        return;
    TTCToolTipWin& window = *gTip.window;
    SRect visible;
    view->GetVisibleRect(visible);
    Int32 h = 0, v = 0;
    view->GetScreenOrigin(h, v);
    // The anchor is the visible part of the view, moved to the screen coordinates that Place
    // compares with the work area.
    window.anchor = {visible.left + h, visible.top + v, visible.right + h, visible.bottom + v};
    window.GetTipView()->SetText(text);
    // Place reads the anchor and the text, so both must be set before it.
    Place(window);
    StopTimers();
    // StopTimers leaves the state alone, so it still tells whether a tip was just hidden.
    if (gTip.state == kToolTipShown || gTip.state == kToolTipJustHidden) {
        SetShown(true);
        gTip.state = kToolTipShown;
    } else {
        // Another Show while pending starts the full delay again.
        gTip.state = kToolTipPending;
        UTimer::Start(gTip.showTimer, kDelayMs, false);
    }
}

void UToolTip::Hide()
{
    if (!gTip.window)
        return;
    // Must precede the hiding, or a queued show message could bring the tip back.
    StopTimers();
    SetShown(false);
    if (gTip.state == kToolTipShown) {
        gTip.state = kToolTipJustHidden;
        UTimer::Start(gTip.hideTimer, kDelayMs, false);
    } else if (gTip.state == kToolTipPending) {
        // A tip that never appeared earns no quick show; the next one waits the full delay.
        gTip.state = kToolTipIdle;
    }
}

Uint16 UToolTip::GetState() { return gTip.state; }

bool UToolTip::IsEnabled() { return gTip.state != kToolTipOff; }

void UToolTip::SetEnabled(bool on)
{
    if (on) {
        // Enabling changes only the off state, so a shown or pending tip is undisturbed.
        if (gTip.state == kToolTipOff)
            gTip.state = kToolTipIdle;
        return;
    }
    if (gTip.window) {
        StopTimers();
        SetShown(false);
    }
    // Set even without a window; Init keeps it, so tips can be disabled beforehand.
    gTip.state = kToolTipOff;
}

void UToolTipPrivate::WindowGone(TTCToolTipWin* window)
{
    if (window != gTip.window)
        return;
    // Stopped and flushed before disposal, so that no queued message still refers to a deleted
    // timer.
    StopTimers();
    UTimer::Dispose(gTip.showTimer);
    UTimer::Dispose(gTip.hideTimer);
    gTip.showTimer = gTip.hideTimer = nullptr;
    // Clearing this lets Init build a new window.
    gTip.window = nullptr;
    // Nothing is shown or pending any more.
    if (gTip.state != kToolTipOff)
        gTip.state = kToolTipIdle;
}

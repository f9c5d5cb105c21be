/*
 * Shows a row of tabs above one page at a time, where each tab can own a child view. Tab numbers
 * run from 1, and 0 in mCurrent, mPressed or mCaptureTab means none. Pages have their own
 * coordinates starting at ContentOrigin, so ToPage shifts events on the way in and RefreshView
 * shifts rectangles on the way out. A press on a tab only marks it, and MouseUp does the switch
 * through SelectTab. Most other input goes to the current page alone.
 */
#include "framework/views/CTabbedView.h"

#include "framework/base/UError.h"
#include "framework/ui/UWindow.h"
#include "framework/views/UChildViews.h"

#include <algorithm>
#include <new>

namespace {

constexpr Uint8 kButtons = kViewPrimaryDown | kViewSecondaryDown | kViewMiddleDown;

bool Inside(const SRect& r, Int32 x, Int32 y) { return URect::ContainsPoint(r, {x, y}); }

} // namespace

CTabbedView::CTabbedView(CViewHandler* owner, const SRect& bounds) : CView(owner, bounds) { SetCanFocus(true); }

CTabbedView::~CTabbedView() { UFont::Dispose(mFont); }

void CTabbedView::CheckTab(Uint16 tab) const
{
    // Callers index mTabs with tab - 1, so 0 has to be refused as well as numbers past the count.
    if (tab < 1 || tab > mTabs.size())
        Fail(kErrorClassGeneral, 2);
}

CView* CTabbedView::GetTabView(Uint16 tab) const
{
    CheckTab(tab);
    return mTabs[tab - 1].view;
}

Int32 CTabbedView::GetTabWidth(Uint16 tab) const
{
    CheckTab(tab);
    return mTabs[tab - 1].width;
}

// The test for 0 comes first because GetTabView fails when there is no current tab.
CView* CTabbedView::CurrentView() const { return mCurrent ? GetTabView(mCurrent) : nullptr; }

SRect CTabbedView::GetContentRect() const
{
    const SRect& b = GetBounds();
    return {b.left + 3, b.top + kTabHeight + 3, b.right - 3, b.bottom - 3};
}

SPoint CTabbedView::ContentOrigin() const
{
    const SRect& b = GetBounds();
    // Must match the top left corner of GetContentRect, or the pages' hit tests and repaints drift
    // apart.
    return {b.left + 3, b.top + kTabHeight + 3};
}

SMouseEvent CTabbedView::ToPage(const SMouseEvent& event) const
{
    // Changes a copy, so the caller's event keeps its coordinates. With bounds starting at 10, an
    // x of 50 becomes 37 on the page.
    SMouseEvent e = event;
    const SPoint o = ContentOrigin();
    e.x -= o.x;
    e.y -= o.y;
    return e;
}

// The point is in the content rectangle and, in page coordinates, on the view.
bool CTabbedView::InPage(CView* view, const SMouseEvent& event) const
{
    const SMouseEvent e = ToPage(event);
    return Inside(GetContentRect(), event.x, event.y) && Inside(view->GetBounds(), e.x, e.y);
}

void CTabbedView::InsertTab(Uint16 position, const void* title, Uint32 length)
{
    STab tab;
    try {
        tab.title.assign(static_cast<const Uint8*>(title), length);
    } catch (const std::bad_alloc&) {
        Fail(kErrorClassMemory, 101);
    }
    // The width is measured once, with the font set at that moment, so the font has to be set
    // before the tabs are added.
    tab.width = MeasureTabTitle(title, length);
    const Uint16 count = GetTabCount();
    Uint16 at = position;
    if (position == 0xFFFF || position > count)
        at = Uint16(count + 1);
    // Position 0 appends, as do 0xFFFF and numbers past the count. With three tabs, position 2
    // gives index 1, and 0 or 9 gives index 3.
    const size_t index = (position == 0 || at > count) ? count : size_t(at - 1);
    try {
        mTabs.insert(mTabs.begin() + std::ptrdiff_t(index), std::move(tab));
    } catch (const std::bad_alloc&) {
        Fail(kErrorClassMemory, 101);
    }
    // The numbers at or after the new tab move with their tabs, so an insert
    // never switches the page or the input target.
    if (count > 0) {
        const Uint16 inserted = Uint16(index + 1);
        // Inserting at 2 turns a current tab 2 into 3 and leaves 1 alone. A value of 0 stays 0,
        // since inserted is at least 1.
        for (Uint16* n : {&mCurrent, &mPressed, &mCaptureTab})
            if (*n >= inserted)
                ++*n;
    }
    // The tabs after the new one shift right, so the repaint runs from it to the end of the row.
    // RefreshTabs cuts 0xFFFF down to the tab count.
    RefreshTabs(count == 0 ? 1 : position == 0 ? 0 : at, 0xFFFF);
}

void CTabbedView::AddTab(CPstr title) { InsertTab(0xFFFF, title + 1, title[0]); }

void CTabbedView::SetFont(SFontDesc* font)
{
    // Setting the same font again must stop here, or the font would be disposed while still in
    // use. The view owns the font it is given.
    if (font == mFont)
        return;
    UFont::Dispose(mFont);
    mFont = font;
}

Int32 CTabbedView::MeasureTabTitle(const void* title, Uint32 length)
{
    SGraphicsContext* screen = UGraphics::GetScreenContext();
    UGraphics::SetFontDesc(screen, mFont);
    return UGraphics::GetTextWidth(screen, title, length) + 32;
}

Int32 CTabbedView::GetTabLeft(Uint16 tab)
{
    CheckTab(tab);
    Int32 x = GetBounds().left;
    for (Uint16 i = 1; i < tab; ++i)
        x += mTabs[i - 1].width - 1;
    return x;
}

Int32 CTabbedView::GetTabRight(Uint16 tab) { return GetTabLeft(tab) + mTabs[tab - 1].width; }

void CTabbedView::GetTabRect(Uint16 tab, SRect& out)
{
    const Int32 left = GetTabLeft(tab);
    out = {left, GetBounds().top, left + mTabs[tab - 1].width, GetBounds().top + kTabHeight};
}

Uint16 CTabbedView::TabFromPoint(const SPoint& p, SRect* rect)
{
    Int32 x = GetBounds().left;
    const Int32 top = GetBounds().top;
    for (size_t i = 0; i < mTabs.size(); ++i) {
        // Repeats the layout of GetTabLeft in a single pass. On the shared pixel the tab with the
        // lower number wins, and rect is written only on a hit.
        const SRect r{x, top, x + mTabs[i].width, top + kTabHeight};
        if (URect::ContainsPoint(r, p)) {
            if (rect)
                *rect = r;
            return Uint16(i + 1);
        }
        x += mTabs[i].width - 1;
    }
    return 0;
}

void CTabbedView::RefreshPage() { Refresh(GetContentRect()); }

void CTabbedView::RefreshTabs(Uint16 from, Uint16 to)
{
    // Without tabs, GetTabRight would be asked for tab 0 and fail.
    if (mTabs.empty())
        return;
    const Int32 left = from < 1 ? GetBounds().left : GetTabLeft(from);
    const Int32 right = GetTabRight(std::min<Uint16>(to, GetTabCount()));
    Refresh({left, GetBounds().top, right, GetBounds().top + kTabHeight});
}

void CTabbedView::RefreshTab(Uint16 tab)
{
    SRect r;
    GetTabRect(tab, r);
    Refresh(r);
}

void CTabbedView::SetTabView(Uint16 tab, CView* view)
{
    CheckTab(tab);
    STab& record = mTabs[tab - 1];
    if (record.view == view)
        return;
    if (CView* old = record.view) {
        // The tab owns its view. The pointer is cleared before the delete, so the record never
        // names a view that is being destroyed.
        record.view = nullptr;
        delete old;
    }
    if (view) {
        view->SetHandler(this);
        mTabs[tab - 1].view = view;
        view->SetVisible(tab == mCurrent);
    }
    if (tab == mCurrent)
        RefreshPage();
}

void CTabbedView::SelectTab(Uint16 tab)
{
    // This test precedes CheckTab, so selecting 0 is harmless while no tab is current. Once one
    // is, 0 fails.
    if (tab == mCurrent)
        return;
    CheckTab(tab);
    // The old page is hidden before mCurrent changes, because CurrentView reads mCurrent. The new
    // page then takes over this view's state, which it did not receive while another page was
    // current.
    if (CView* old = CurrentView())
        old->SetState(kViewHidden);
    mCurrent = tab;
    if (CView* page = CurrentView()) {
        page->SetState(GetState());
        page->SetVisible(true);
    }
    Refresh(GetBounds());
}

void CTabbedView::UpdateDimmed()
{
    const bool dimmed = !IsEnabled() || GetState() == kViewBlocked;
    if (dimmed == mDimmed)
        return;
    mDimmed = dimmed;
    Refresh(GetBounds());
}

bool CTabbedView::SetEnabled(bool enabled)
{
    if (!CView::SetEnabled(enabled))
        return false;
    UpdateDimmed();
    return true;
}

bool CTabbedView::SetState(Uint16 state)
{
    if (!CView::SetState(state))
        return false;
    UpdateDimmed();
    // Only the current page hears of the change. SelectTab brings another page up to date when it
    // is shown.
    UChildViews::PassState(CurrentView(), state);
    return true;
}

bool CTabbedView::SetBounds(const SRect& bounds)
{
    // Copied before the base call replaces the bounds, since the size difference below needs the
    // old ones.
    const SRect old = GetBounds();
    if (!CView::SetBounds(bounds))
        return false;
    const Int32 dw = bounds.Width() - old.Width(), dh = bounds.Height() - old.Height();
    if (dw || dh) {
        CView* child = nullptr;
        for (Uint32 i = 0; GetNextView(child, i);)
            UChildViews::Resize(*child, dw, dh);
        // Movies sit in window coordinates: placed again whether or not they moved.
        child = nullptr;
        for (Uint32 i = 0; GetNextView(child, i);)
            child->UpdateMovieBounds();
    }
    return true;
}

void CTabbedView::MouseDown(const SMouseEvent& event)
{
    CView::MouseDown(event);
    mTrackFlags &= Uint8(~kTracking);
    // While a page holds the mouse the tabs are not tested, so the press goes to the page even
    // over the tab row's columns.
    if (!mCaptureTab) {
        SRect r;
        const Uint16 tab = TabFromPoint({event.x, event.y}, &r);
        if (tab && tab == mCurrent)
            return;
        if (tab) {
            mPressed = tab;
            mTrackFlags |= kTracking;
            Refresh(r);
            return;
        }
    }
    CView* page = CurrentView();
    if (!page || !Inside(GetContentRect(), event.x, event.y))
        return;
    const SMouseEvent e = ToPage(event);
    // Inside the content rectangle, a point beyond the page's own bounds reaches the page only
    // during a capture.
    if (!Inside(page->GetBounds(), e.x, e.y) && !mCaptureTab)
        return;
    // The page is told of the pointer's arrival before the press, so it does not see a button go
    // down without an enter.
    if (!(page->GetFlags() & kViewMouseInside))
        page->MouseEnter(e);
    page->MouseDown(e);
}

void CTabbedView::MouseMove(const SMouseEvent& event)
{
    CView::MouseMove(event);
    if ((GetFlags() & kButtons) && (mTrackFlags & kTracking)) {
        const Uint16 tab = TabFromPoint({event.x, event.y}, nullptr);
        // Sliding off a tab releases its pressed look, and sliding onto another that is not
        // current presses that one. Pressing 2 and letting go on 3 therefore selects 3.
        if (tab != mPressed) {
            if (mPressed) {
                const Uint16 old = mPressed;
                mPressed = 0;
                RefreshTab(old);
            }
            if (tab && tab != mCurrent) {
                mPressed = tab;
                RefreshTab(tab);
            }
        }
    }
    CView* page = CurrentView();
    if (!page)
        return;
    UChildViews::TrackPointer(*page, InPage(page, event), ToPage(event));
}

void CTabbedView::MouseEnter(const SMouseEvent& event)
{
    CView::MouseEnter(event);
    CTabbedView::MouseMove(event);
}

void CTabbedView::MouseLeave(const SMouseEvent& event)
{
    CView::MouseLeave(event);
    // kTracking stays set, so coming back with the button still down can press a tab again.
    if (mPressed) {
        const Uint16 old = mPressed;
        mPressed = 0;
        RefreshTab(old);
    }
    UChildViews::LeavePointer(CurrentView(), ToPage(event));
}

void CTabbedView::MouseUp(const SMouseEvent& event)
{
    CView::MouseUp(event);
    CView* page = CurrentView();
    if (mPressed) {
        const Uint16 pressed = mPressed;
        mPressed = 0;
        if (TabFromPoint({event.x, event.y}, nullptr) == pressed && pressed != mCurrent) {
            // The old page gets its release and leave before the switch, or it would stay marked
            // with a button down or the pointer inside.
            if (page && (page->GetFlags() & kButtons))
                page->MouseUp(ToPage(event));
            if (page && (page->GetFlags() & kViewMouseInside))
                page->MouseLeave(ToPage(event));
            SelectTab(pressed);
        } else {
            RefreshTab(pressed);
        }
        return;
    }
    // A page that saw the press also gets the release, wherever the pointer is by then.
    if (page && (page->GetFlags() & kButtons))
        page->MouseUp(ToPage(event));
}

void CTabbedView::CaptureLost()
{
    CView::CaptureLost();
    // With 0 here, MouseDown tests the tabs again.
    mCaptureTab = 0;
    UChildViews::LoseCapture(mCaptureView);
}

bool CTabbedView::KeyDown(const SKeyEvent& event)
{
    CView* page = CurrentView();
    return page && page->KeyDown(event);
}

bool CTabbedView::KeyRepeat(const SKeyEvent& event)
{
    CView* page = CurrentView();
    return page && page->KeyRepeat(event);
}

void CTabbedView::KeyUp(const SKeyEvent& event)
{
    if (CView* page = CurrentView())
        page->KeyUp(event);
}

void CTabbedView::DragEnter(const SMouseEvent& event)
{
    CView::DragEnter(event);
    CTabbedView::DragMove(event);
}

void CTabbedView::DragMove(const SMouseEvent& event)
{
    CView::DragMove(event);
    CView* page = CurrentView();
    if (!page)
        return;
    // The page's own flag decides between enter, move and leave, so it gets an enter before its
    // first move and a leave only after an enter.
    const bool over = page->GetFlags() & kViewDragInside;
    if (InPage(page, event)) {
        if (over)
            page->DragMove(ToPage(event));
        else
            page->DragEnter(ToPage(event));
    } else if (over) {
        page->DragLeave(ToPage(event));
    }
}

void CTabbedView::DragLeave(const SMouseEvent& event)
{
    CView::DragLeave(event);
    CView* page = CurrentView();
    if (page && (page->GetFlags() & kViewDragInside))
        page->DragLeave(ToPage(event));
}

bool CTabbedView::Drop(const SMouseEvent& event)
{
    CView* page = CurrentView();
    // Only a page the drag has entered can take the drop. Otherwise the answer is false.
    return page && (page->GetFlags() & kViewDragInside) && page->Drop(ToPage(event));
}

void CTabbedView::AfterDraw()
{
    CView* child = nullptr;
    for (Uint32 i = 0; GetNextView(child, i);)
        UChildViews::AfterDraw(child);
}

void CTabbedView::MovieEvent(const void* event)
{
    CView* child = nullptr;
    for (Uint32 i = 0; GetNextView(child, i);)
        UChildViews::MovieEvent(child, event);
}

// The tabbed view holds the focus exactly while its current page does. One
// without a current tab has nothing to focus.
bool CTabbedView::PassFocus(bool next)
{
    if (!CanFocus() || !IsVisible() || !IsEnabled() || !mCurrent)
        return false;
    // While the page can step its focus, an inactive view becomes active. When it cannot, an
    // active view becomes inactive and false is returned.
    if (UChildViews::StepFocus(CurrentView(), next)) {
        if (GetState() == kViewInactive)
            SetState(kViewActive);
        return true;
    }
    if (GetState() == kViewActive)
        SetState(kViewInactive);
    return false;
}

bool CTabbedView::TabFocusNext() { return PassFocus(true); }
bool CTabbedView::TabFocusPrev() { return PassFocus(false); }

void CTabbedView::RemoveView(CView* view)
{
    CMultiViewContainer::RemoveView(view);
    // The tab itself stays, only without a page. Clearing the pointers keeps later events from
    // reaching a removed view.
    for (STab& tab : mTabs)
        if (tab.view == view)
            tab.view = nullptr;
    if (view && view == mCaptureView) {
        mCaptureView = nullptr;
        mCaptureTab = 0;
    }
}

void CTabbedView::RefreshView(CView* view, const SRect& rect)
{
    // Repaints asked for by pages that are not showing are dropped, since their area belongs to
    // the current page.
    if (!mCurrent || !view || view != CurrentView())
        return;
    SRect r = rect;
    const SPoint o = ContentOrigin();
    // The reverse of ToPage: with bounds starting at 10, a page x of 37 becomes 50.
    URect::Offset(r, o.x, o.y);
    Refresh(r);
}

void CTabbedView::HandleViewHit(CView* view, const SHitRecord* hit)
{
    UChildViews::PassHit(*this, view, hit);
}

void CTabbedView::GetViewOrigin(CView*, Int32& h, Int32& v)
{
    UChildViews::GetOrigin(*this, ContentOrigin(), h, v);
}

void CTabbedView::GetViewVisibleBounds(CView*, SRect& out)
{
    const SRect content = GetContentRect();
    UChildViews::GetVisibleBounds(*this, &content, ContentOrigin(), out);
}

void CTabbedView::CaptureMouse(CView* view)
{
    for (size_t i = 0; i < mTabs.size(); ++i) {
        // Only a view that is some tab's page can take the mouse. This view records it and then
        // asks its own owner for the capture, so the request climbs the chain of handlers.
        if (view && mTabs[i].view == view) {
            mCaptureTab = Uint16(i + 1);
            mCaptureView = view;
            if (CViewHandler* owner = GetHandler())
                owner->CaptureMouse(this);
            return;
        }
    }
}

void CTabbedView::ReleaseMouse(CView* view)
{
    // A release by a view that does not hold the capture is ignored. mCaptureTab is not reset here
    // but in CaptureLost.
    if (view && view == mCaptureView)
        if (CViewHandler* owner = GetHandler())
            owner->ReleaseMouse(this);
}

void CTabbedView::GetWindowOffset(SPoint& out)
{
    UChildViews::GetWindowOffset(*this, ContentOrigin(), out);
}

CView* CTabbedView::GetMouseCaptureView() { return mCaptureView; }

CWindow* CTabbedView::GetHostWindow() { return CView::GetHostWindow(); }

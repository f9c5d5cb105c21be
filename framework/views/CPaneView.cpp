#include "framework/views/CPaneView.h"

#include "framework/base/UError.h"
#include "framework/ui/UCursor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Sets a flag for one block, clearing it however the block ends.
class StFlag {
public:
    explicit StFlag(bool& flag) : mFlag(flag) { mFlag = true; }
    ~StFlag() { mFlag = false; }
    StFlag(const StFlag&) = delete;
    StFlag& operator=(const StFlag&) = delete;

private:
    bool& mFlag;
};

} // namespace

CPaneView::CPaneView(CViewHandler* owner, const SRect& bounds) : CContainerView(owner, bounds) {}

CView* CPaneView::Pane(Uint32 n) const
{
    return n <= GetViews().GetCount() ? static_cast<CView*>(GetViews().GetItem(n)) : nullptr;
}

void CPaneView::InstallView(CView* child)
{
    if (GetViews().GetCount() >= 2)
        Fail(kErrorClassGeneral, 3); // two panes at most
    CContainerView::InstallView(child);
    UpdateSplitBar();
}

void CPaneView::ViewBoundsChanged(CView* child, const SRect& newBounds)
{
    CContainerView::ViewBoundsChanged(child, newBounds);
    if (!mLayingOut)
        UpdateSplitBar();
}

void CPaneView::UpdateSplitBar()
{
    if (!HasBothPanes())
        return;
    const SRect r1 = Pane(1)->GetBounds(), r2 = Pane(2)->GetBounds();
    const Int64 dL = std::llabs(Int64(r1.left) - r2.left), dR = std::llabs(Int64(r1.right) - r2.right);
    const Int64 dT = std::llabs(Int64(r1.top) - r2.top), dB = std::llabs(Int64(r1.bottom) - r2.bottom);
    if (dT + dB < dL + dR) {
        if (r1.left < r2.left && r1.right < r2.right) {
            mBar.left = r1.right;
            mBar.right = r2.left;
            mOrientation = kPaneFirstLeft;
        } else {
            mBar.left = r2.right;
            mBar.right = r1.left;
            mOrientation = kPaneFirstRight;
        }
        mBar.top = std::min(r1.top, r2.top);
        mBar.bottom = std::max(r1.bottom, r2.bottom);
    } else {
        if (r1.top < r2.top && r1.bottom < r2.bottom) {
            mBar.top = r1.bottom;
            mBar.bottom = r2.top;
            mOrientation = kPaneFirstAbove;
        } else {
            mBar.top = r2.bottom;
            mBar.bottom = r1.top;
            mOrientation = kPaneFirstBelow;
        }
        mBar.left = std::min(r1.left, r2.left);
        mBar.right = std::max(r1.right, r2.right);
    }
    URect::Offset(mBar, GetBounds().left, GetBounds().top);
}

void CPaneView::SetPaneLimits(CView* pane, Int32 minWidth, Int32 minHeight)
{
    if (!pane)
        return;
    if (pane == Pane(1)) {
        mMin1W = minWidth;
        mMin1H = minHeight;
    } else if (pane == Pane(2)) {
        mMin2W = minWidth;
        mMin2H = minHeight;
    }
}

void CPaneView::PlacePanes(const SRect& r1, const SRect& r2)
{
    StFlag laying(mLayingOut);
    Pane(1)->SetBounds(r1);
    Pane(2)->SetBounds(r2);
}

bool CPaneView::SetBounds(const SRect& bounds)
{
    if (!HasBothPanes())
        return CContainerView::SetBounds(bounds);
    {
        StFlag laying(mLayingOut);
        if (!CContainerView::SetBounds(bounds))
            return false;
    }
    SRect r1 = Pane(1)->GetBounds(), r2 = Pane(2)->GetBounds();
    KeepMinimums(r1, r2);
    PlacePanes(r1, r2);
    UpdateSplitBar();
    return true;
}

void CPaneView::KeepMinimums(SRect& r1, SRect& r2) const
{
    if (mOrientation == kPaneNone)
        return;
    // The shared edges move together: towards the second pane (dir) to give
    // the first its minimum, then back to give the second its own.
    const bool h = Horizontal();
    const bool firstBefore = mOrientation == kPaneFirstLeft || mOrientation == kPaneFirstAbove;
    Int32& edge1 = h ? (firstBefore ? r1.right : r1.left) : (firstBefore ? r1.bottom : r1.top);
    Int32& edge2 = h ? (firstBefore ? r2.left : r2.right) : (firstBefore ? r2.top : r2.bottom);
    const Int32 dir = firstBefore ? 1 : -1;
    auto size = [h](const SRect& r) { return h ? r.Width() : r.Height(); };
    auto shift = [&](Int32 by) {
        edge1 += by;
        edge2 += by;
    };
    if (Int32 lack = (h ? mMin1W : mMin1H) - size(r1); lack > 0)
        shift(dir * lack);
    if (Int32 lack = (h ? mMin2W : mMin2H) - size(r2); lack > 0)
        shift(-dir * lack);
}

Int32 CPaneView::ClampShift(Int32 d, const SRect& first, const SRect& second) const
{
    const bool h = Horizontal();
    const Int32 s1 = h ? first.Width() : first.Height(), s2 = h ? second.Width() : second.Height();
    const Int32 min1 = h ? mMin1W : mMin1H, min2 = h ? mMin2W : mMin2H;
    if (mOrientation == kPaneFirstLeft || mOrientation == kPaneFirstAbove) {
        if (d < 0 && s1 + d < min1)
            d = min1 - s1;
        if (d > 0 && s2 - d < min2)
            d = s2 - min2;
    } else {
        if (d < 0 && s2 + d < min2)
            d = min2 - s2;
        if (d > 0 && s1 - d < min1)
            d = s1 - min1;
    }
    return d;
}

void CPaneView::ShiftedPanes(Int32 d, const SRect& first, const SRect& second, SRect& r1, SRect& r2) const
{
    r1 = Pane(1)->GetBounds();
    r2 = Pane(2)->GetBounds();
    switch (mOrientation) {
    case kPaneFirstLeft:
        r1.right = first.right + d;
        r2.left = second.left + d;
        break;
    case kPaneFirstRight:
        r1.left = first.left + d;
        r2.right = second.right + d;
        break;
    case kPaneFirstAbove:
        r1.bottom = first.bottom + d;
        r2.top = second.top + d;
        break;
    case kPaneFirstBelow:
        r1.top = first.top + d;
        r2.bottom = second.bottom + d;
        break;
    default: break;
    }
}

void CPaneView::ShowSplitCursor() const
{
    UCursor::Set(Horizontal() ? kCursorSplitLeftRight : kCursorSplitUpDown);
}

void CPaneView::MouseDown(const SMouseEvent& event)
{
    if (!mDragging && HasBothPanes() && URect::ContainsPoint(mBar, {event.x, event.y})) {
        mBarAtStart = mBar;
        mFirstAtStart = Pane(1)->GetBounds();
        mSecondAtStart = Pane(2)->GetBounds();
        mDragStart = {event.x, event.y};
        TakeCapture();
        ShowSplitCursor();
        mDragging = true;
    }
    if (!mDragging)
        CContainerView::MouseDown(event);
}

void CPaneView::MouseMove(const SMouseEvent& event)
{
    if (mDragging) {
        if (!HasBothPanes())
            return;
        const bool h = Horizontal();
        const Int32 d = ClampShift(h ? event.x - mDragStart.x : event.y - mDragStart.y, mFirstAtStart, mSecondAtStart);
        SRect r1, r2;
        ShiftedPanes(d, mFirstAtStart, mSecondAtStart, r1, r2);
        if (r1 == Pane(1)->GetBounds() && r2 == Pane(2)->GetBounds())
            return;
        mBar = mBarAtStart;
        URect::Offset(mBar, h ? d : 0, h ? 0 : d);
        PlacePanes(r1, r2);
        return;
    }
    if (GetMouseCaptureView()) {
        CContainerView::MouseMove(event);
        return;
    }
    if (HasBothPanes() && URect::ContainsPoint(mBar, {event.x, event.y})) {
        ShowSplitCursor();
        return;
    }
    UCursor::Set(0);
    CContainerView::MouseMove(event);
}

void CPaneView::MouseUp(const SMouseEvent& event)
{
    if (!mDragging) {
        CContainerView::MouseUp(event);
        return;
    }
    DropCapture();
    UCursor::Set(0);
    mDragging = false;
}

void CPaneView::MouseLeave(const SMouseEvent& event)
{
    UCursor::Set(0);
    CContainerView::MouseLeave(event);
}

void CPaneView::SetSplitPercent(Uint8 percent)
{
    if (percent == 0 || !HasBothPanes())
        return;
    if (mOrientation < kPaneFirstLeft || mOrientation > kPaneFirstBelow)
        return;
    percent = std::min<Uint8>(percent, 100);
    const bool h = Horizontal();
    const SRect first = Pane(1)->GetBounds(), second = Pane(2)->GetBounds();
    const Int32 whole = h ? GetBounds().Width() : GetBounds().Height();
    const Int32 s1 = h ? first.Width() : first.Height();
    const double t = double(whole) * percent / 100.0 + 0.5;
    const bool growsForward = mOrientation == kPaneFirstLeft || mOrientation == kPaneFirstAbove;
    Int32 d = Int32(std::trunc(growsForward ? t - s1 : s1 - t));
    d = ClampShift(d, first, second);
    if (d == 0)
        return;
    SRect r1, r2;
    ShiftedPanes(d, first, second, r1, r2);
    URect::Offset(mBar, h ? d : 0, h ? 0 : d);
    PlacePanes(r1, r2);
}

Uint8 CPaneView::GetSplitPercent()
{
    CView* first = Pane(1);
    if (!first || mOrientation == kPaneNone)
        return 0;
    const bool h = Horizontal();
    const Int32 whole = h ? GetBounds().Width() : GetBounds().Height();
    if (whole <= 0)
        return 0;
    const Int32 s1 = h ? first->GetBounds().Width() : first->GetBounds().Height();
    return Uint8(std::trunc(double(s1) * 100.0 / whole + 0.5));
}

/*
 * Forwards pointer, state and geometry from a holder view to a child without keeping any state.
 * Whether the pointer is inside comes from the child's own kViewMouseInside flag, which decides
 * between enter, move and leave. Origins are added on the way from child to holder or screen, and
 * subtracted when a visible area is turned into child coordinates.
 */
#include "framework/views/UChildViews.h"

#include "framework/ui/CViewHandler.h"

void UChildViews::TrackPointer(CView& child, bool inside, const SMouseEvent& local)
{
    const bool over = child.GetFlags() & kViewMouseInside;
    if (inside) {
        if (over)
            child.MouseMove(local);
        else
            child.MouseEnter(local);
    } else if (over) {
        child.MouseLeave(local);
    }
}

void UChildViews::LeavePointer(CView* child, const SMouseEvent& local)
{
    if (child && (child->GetFlags() & kViewMouseInside))
        child->MouseLeave(local);
}

void UChildViews::LoseCapture(CView*& captured)
{
    // Cleared before the call, so that code run by CaptureLost already finds no capture and can't
    // report the loss twice.
    if (CView* child = captured) {
        captured = nullptr;
        child->CaptureLost();
    }
}

// Each edge moves on its own. For a child from 10 to 50 and dw 20, the right flag alone widens it
// to 10..70, and left and right together shift it to 30..70.
SRect UChildViews::Resized(const CView& child, Int32 dw, Int32 dh)
{
    const Uint8 sizing = child.GetSizing();
    SRect r = child.GetBounds();
    if (sizing & kSizeLeftFollowsRight)
        r.left += dw;
    if (sizing & kSizeRightFollowsRight)
        r.right += dw;
    if (sizing & kSizeTopFollowsBottom)
        r.top += dh;
    if (sizing & kSizeBottomFollowsBottom)
        r.bottom += dh;
    return r;
}

void UChildViews::Resize(CView& child, Int32 dw, Int32 dh)
{
    if (child.GetSizing())
        child.SetBounds(Resized(child, dw, dh));
}

void UChildViews::PassHit(CView& holder, CView* child, const SHitRecord* hit)
{
    if (CViewHandler* owner = holder.GetHandler())
        owner->HandleViewHit(child, hit);
}

void UChildViews::GetOrigin(CView& holder, const SPoint& origin, Int32& h, Int32& v)
{
    holder.GetScreenOrigin(h, v);
    h += origin.x;
    v += origin.y;
}

void UChildViews::GetWindowOffset(CView& holder, const SPoint& origin, SPoint& out)
{
    // Without an owner the offset is just the origin.
    out = kZeroPoint;
    if (CViewHandler* owner = holder.GetHandler())
        owner->GetWindowOffset(out);
    out.x += origin.x;
    out.y += origin.y;
}

void UChildViews::GetVisibleBounds(CView& holder, const SRect* area, const SPoint& origin, SRect& out)
{
    SRect visible;
    holder.GetVisibleRect(visible);
    if (area)
        URect::Intersect(visible, *area, out);
    else
        out = visible;
    // From holder to child coordinates: with origin.x 30, a visible 0..100 becomes -30..70.
    URect::Offset(out, -origin.x, -origin.y);
}

void UChildViews::PassState(CView* child, Uint16 state)
{
    if (child)
        child->SetState(state);
}

void UChildViews::PassEnabled(CView* child, bool enabled)
{
    if (child)
        child->SetEnabled(enabled);
}

bool UChildViews::StepFocus(CView* child, bool next)
{
    return child && (next ? child->TabFocusNext() : child->TabFocusPrev());
}

void UChildViews::AfterDraw(CView* child)
{
    if (child && child->IsVisible())
        child->AfterDraw();
}

void UChildViews::MovieEvent(CView* child, const void* event)
{
    if (child && child->IsVisible())
        child->MovieEvent(event);
}

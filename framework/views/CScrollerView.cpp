#include "framework/views/CScrollerView.h"

#include "framework/base/UError.h"
#include "framework/base/UTimer.h"
#include "framework/ui/UAppearance.h"
#include "framework/ui/UDragAndDrop.h"
#include "framework/ui/UKeyboard.h"
#include "framework/ui/UWindow.h"
#include "framework/views/UChildViews.h"

#include <algorithm>

namespace {

// CalcLayout also has a literal 14 for where two bars stop before the corner; it depends on this
// thickness and has to change with it.
constexpr Int32 kBar = 16;      // bar thickness
constexpr Int32 kArrowStep = 16; // a click on an arrow
// Used by timer ticks while an arrow is held: 32 pixels every 25 ms is about 1280 pixels a second
// if the ticks arrive on time.
constexpr Int32 kRepeatStep = 32;
constexpr Uint32 kArrowRepeatMs = 25;
constexpr Uint32 kPageRepeatMs = 100;

// Restores clip, origin and origin offset however the drawing ends.
class StDocumentDraw {
public:
    // The region is allocated here and owned by this object, which disposes of it after the clip
    // has been put back.
    explicit StDocumentDraw(SGraphicsContext& context) : mContext(context), mClip(URegion::New())
    {
        UGraphics::GetClip(&mContext, mClip);
        UGraphics::GetOrigin(&mContext, mOrigin);
        UGraphics::GetOriginOffset(&mContext, mOffset);
    }
    // The clip is relative to the origin, so offset and origin go back first; restoring the clip
    // earlier would leave it shifted by the document's scroll.
    ~StDocumentDraw()
    {
        UGraphics::SetOriginOffset(&mContext, mOffset);
        UGraphics::SetOrigin(&mContext, mOrigin);
        UGraphics::SetClip(&mContext, mClip);
        URegion::Dispose(mClip);
    }
    // A copy would dispose of the same region a second time and restore the context twice.
    StDocumentDraw(const StDocumentDraw&) = delete;
    StDocumentDraw& operator=(const StDocumentDraw&) = delete;

private:
    SGraphicsContext& mContext;
    SRegion mClip;
    SPoint mOrigin;
    SPoint mOffset;
};

// The part of a shift that goes into the system origin; the rest goes into
// the origin offset.
Int32 SystemShift(Int32 shift)
{
    // The limit works in both directions: a shift of -20000 gives -14335 here, and DrawDocument
    // puts the remaining 5665 into the origin offset.
    return std::clamp(shift, -kScrollerMaxOriginShift, kScrollerMaxOriginShift);
}

// A range test, so the arrow part codes must form one run between these two constants. Part 0,
// stored when nothing is pressed, must stay outside it.
bool IsArrow(Uint16 part) { return part >= kScrollPartFirstArrow && part <= kScrollPartSecondFirstArrow; }
bool IsPage(Uint16 part) { return part == kScrollPartPageBefore || part == kScrollPartPageAfter; }
bool StepsBack(Uint16 part)
{
    return part == kScrollPartFirstArrow || part == kScrollPartSecondLastArrow || part == kScrollPartPageBefore;
}

// ScrollTo reads a negative position as the end, so a backward step has to stop at 0: from
// position 10, an arrow step of 16 gives -6, which would jump to the bottom. The sum is made in 64
// bits so that it cannot overflow before the clamp.
Int32 AtLeastZero(Int64 v) { return Int32(std::clamp<Int64>(v, 0, INT32_MAX)); }

} // namespace

CScrollerView::CScrollerView(CViewHandler* owner, const SRect& bounds)
    : CScrollerView(owner, bounds, kScrollerVerticalBar | kScrollerBevelFrame, 0)
{
}

// mScrollFlags starts at 0, so neither layout nor range counts as valid and both are worked out on
// first use.
CScrollerView::CScrollerView(CViewHandler* owner, const SRect& bounds, Uint16 options, Int16 margin)
    : CView(owner, bounds), mOptions(options), mMargin(margin)
{
}

// The scroller owns the installed view and deletes it here. The pointer is taken before
// ForgetView, and the container lets go of the view before it is destroyed. The timer goes first
// because its callback points at this object.
CScrollerView::~CScrollerView()
{
    UTimer::Dispose(mRepeatTimer);
    mRepeatTimer = nullptr;
    CView* view = GetView();
    ForgetView();
    delete view;
}

void CScrollerView::SetOptions(Uint16 options)
{
    if (options == mOptions)
        return;
    mOptions = options;
    Invalidate(kLayoutValid | kRangeValid);
    Refresh(GetBounds());
}

void CScrollerView::SetMargin(Int16 margin)
{
    if (margin == mMargin)
        return;
    mMargin = margin;
    Invalidate(kLayoutValid);
    Refresh(GetBounds());
}

void CScrollerView::SetCanFocus(bool canFocus)
{
    if (canFocus == CanFocus())
        return;
    CView::SetCanFocus(canFocus);
    Invalidate(kLayoutValid);
    Refresh(GetBounds());
}

void CScrollerView::SetBackColor(const SColor& color)
{
    if (color == mBackColor)
        return;
    mBackColor = color;
    Refresh(GetBounds());
}

// The pixel is reserved whether or not the ring is showing, so gaining or losing focus needs a
// repaint but no new layout.
bool CScrollerView::ReservesFocusPixel() const { return CanFocus() && !(mOptions & kScrollerNoFocusRing); }

// Gates new presses and pointer tracking. Releases, leaves and lost captures are handled without
// this test, so an interaction begun earlier can still end after the scroller is disabled.
bool CScrollerView::IsLive() const
{
    return IsEnabled() && (GetState() == kViewInactive || GetState() == kViewActive);
}

void CScrollerView::EnsureLayout()
{
    if (mScrollFlags & kLayoutValid)
        return;
    // CalcLayout is virtual and leaves the valid bit to this method, so an override need not set
    // it.
    CalcLayout();
    mScrollFlags |= kLayoutValid;
}

// Works inward from the bounds: focus pixel, frame, then margin. With a frame, a bar overlaps it
// by one pixel (f), so it takes 15 pixels from the visible area, not 16. For bounds 0,0,200,100
// with bevel, vertical bar, no focus and no margin, i is 2, mVisible becomes 2,2,183,98 and mVBar
// 183,1,199,99.
void CScrollerView::CalcLayout()
{
    const SRect& b = GetBounds();
    const Int32 m = mMargin;
    const Int32 f = (mOptions & (kScrollerBevelFrame | kScrollerPlainFrame)) ? 1 : 0;
    const Int32 k = (mOptions & kScrollerBevelFrame) ? 2 : (mOptions & kScrollerPlainFrame) ? 1 : 0;
    const Int32 i = k + (ReservesFocusPixel() ? 1 : 0);
    const bool hBar = mOptions & kScrollerHorizontalBar;
    const bool vBar = mOptions & kScrollerVerticalBar;
    // Must be read before mVisible is overwritten, because the scroll position is recovered from
    // the old corner further down.
    const SPoint oldCorner{mVisible.left, mVisible.top};

    mVisible = {b.left + i + m, b.top + i + m, b.right - i - m, b.bottom - i - m};
    if (vBar)
        mVisible.right -= kBar - f;
    if (hBar)
        mVisible.bottom -= kBar - f;
    // With both bars the two stop short of the corner square.
    if (vBar)
        mVBar = {b.right - i - kBar + f, b.top + i - f, b.right - i + f, hBar ? b.bottom - i - 14 : b.bottom - i + f};
    if (hBar)
        mHBar = {b.left + i - f, b.bottom - i - kBar + f, vBar ? b.right - i - 14 : b.right - i + f, b.bottom - i + f};

    // The scroll position survives a relayout.
    Int32 dx = 0, dy = 0;
    // A zero rectangle means there was no earlier layout and so no position to keep. Otherwise the
    // old distance is carried over: with the visible top at 2 and the content top at -38, dy is
    // -40, and a new visible top of 6 puts the content at -34.
    if (!(mContent == kZeroRect)) {
        dx = mContent.left - oldCorner.x;
        dy = mContent.top - oldCorner.y;
    }
    // Without a view the content is empty, which later gives a range of 0 and nothing to scroll.
    CView* view = GetView();
    const Int32 w = view ? view->GetBounds().Width() : 0;
    const Int32 h = view ? view->GetBounds().Height() : 0;
    mContent = {mVisible.left + dx, mVisible.top + dy, mVisible.left + dx + w, mVisible.top + dy + h};
}

// Reads mVisible and mContent as they stand, so the layout must be valid first. The position is
// derived, not stored separately: a visible top of 2 and a content top of -38 give mV 40.
void CScrollerView::CalcScrollRange()
{
    const Int32 contentH = mContent.Height(), visibleH = mVisible.Height();
    const Int32 contentW = mContent.Width(), visibleW = mVisible.Width();
    // Never negative: a document smaller than the view has nothing to scroll.
    mVMax = std::max(0, contentH - visibleH);
    mHMax = std::max(0, contentW - visibleW);
    mV = mVisible.top - mContent.top;
    mH = mVisible.left - mContent.left;
    // Both scroll bits are cleared before being set again, while the layout, capture and look bits
    // in the same byte are kept.
    mScrollFlags = Uint8((mScrollFlags & ~(kCanScrollH | kCanScrollV)) | (visibleH < contentH ? kCanScrollV : 0) |
                         (visibleW < contentW ? kCanScrollH : 0));
}

// Brings the range up to date without repainting the bars. After it has run, UpdateScrollBars
// finds the range valid and does nothing, so code that wants the bars repainted must clear
// kRangeValid and call UpdateScrollBars first.
void CScrollerView::EnsureScrollRange()
{
    if (mScrollFlags & kRangeValid)
        return;
    EnsureLayout();
    CalcScrollRange();
    // Set before the ScrollTo calls below, since ScrollTo calls this method again and would
    // otherwise recurse without end.
    mScrollFlags |= kRangeValid;
    // When the content now fits, a leftover scroll position is taken back to 0.
    if (!CanScrollVertically())
        ScrollTo(mH, 0);
    if (!CanScrollHorizontally())
        ScrollTo(0, mV);
}

// Recomputes a cleared range, repaints just the bars whose position, maximum or scrollability
// changed, then closes any gap at the end. If a document seen through 300 pixels shrinks from 1000
// to 400 while at position 600, its bottom lies above the visible bottom and it moves to 100.
void CScrollerView::UpdateScrollBars()
{
    if (mScrollFlags & kRangeValid)
        return;
    // The old values must be saved before CalcScrollRange overwrites them; comparing them is what
    // decides which bars to repaint.
    const Int32 oldH = mH, oldV = mV, oldHMax = mHMax, oldVMax = mVMax;
    const bool oldCanH = CanScrollHorizontally(), oldCanV = CanScrollVertically();
    EnsureLayout();
    CalcScrollRange();
    mScrollFlags |= kRangeValid;

    SRect dirty;
    if ((mOptions & kScrollerHorizontalBar) && (oldH != mH || oldHMax != mHMax || oldCanH != CanScrollHorizontally()))
        URect::Union(dirty, mHBar);
    if ((mOptions & kScrollerVerticalBar) && (oldV != mV || oldVMax != mVMax || oldCanV != CanScrollVertically()))
        URect::Union(dirty, mVBar);
    if (!dirty.IsEmpty())
        Refresh(dirty);

    // A shrinking document never leaves empty space at its end.
    if (mContent.bottom < mVisible.bottom)
        ScrollToBottom();
    if (mContent.right < mVisible.right)
        ScrollToRight();
}

// Positions are clamped per axis: an axis that cannot scroll gets 0, and a value outside 0 to the
// maximum gets the maximum. Callers stepping backwards therefore limit their result to 0
// themselves.
void CScrollerView::ScrollTo(Int32 h, Int32 v)
{
    EnsureScrollRange();
    if (!CanScrollHorizontally())
        h = 0;
    else if (h < 0 || h > mHMax)
        h = mHMax;
    if (!CanScrollVertically())
        v = 0;
    else if (v < 0 || v > mVMax)
        v = mVMax;
    const SRect content{mVisible.left - h, mVisible.top - v, mVisible.left - h + mContent.Width(),
                        mVisible.top - v + mContent.Height()};
    // This return also ends the recursion with UpdateScrollBars. A document shorter than the view
    // makes UpdateScrollBars ask for the bottom on each run, but the position is already 0, so
    // nothing moves.
    if (content == mContent)
        return;
    mContent = content;
    // UpdateScrollBars returns at once while this bit is set, so without clearing it mH, mV and
    // the bars would stay at the old position.
    Invalidate(kRangeValid);
    if (GetView())
        Refresh(mVisible);
    UpdateScrollBars();
}

void CScrollerView::ScrollToTop()
{
    EnsureScrollRange();
    ScrollTo(mH, 0);
}

// The range is ensured before mH is read, because the argument is evaluated before ScrollTo can do
// its own check. The -1 stands for the end.
void CScrollerView::ScrollToBottom()
{
    EnsureScrollRange();
    ScrollTo(mH, -1);
}

void CScrollerView::ScrollToRight()
{
    EnsureScrollRange();
    ScrollTo(-1, mV);
}

bool CScrollerView::IsScrolledToBottom() const { return mV >= mVMax; }

Int32 CScrollerView::GetVisibleWidth()
{
    EnsureLayout();
    return mVisible.Width();
}

Int32 CScrollerView::GetVisibleHeight()
{
    EnsureLayout();
    return mVisible.Height();
}

void CScrollerView::GetScrollPosition(Int32& h, Int32& v)
{
    EnsureScrollRange();
    h = mH;
    v = mV;
}

// Aligns a copy of rect inside the visible area, then scrolls so that rect lands where the copy
// did. If rect starts at 500 and its copy is placed 280 below the visible top, the new position is
// 220.
void CScrollerView::RevealRect(const SRect& rect, Uint16 options)
{
    EnsureScrollRange();
    SRect visible = mVisible;
    // Moves the visible area into document coordinates, where rect already is.
    URect::Offset(visible, -mContent.left, -mContent.top);
    if ((options & 0x200) && rect.left >= visible.left && rect.right <= visible.right && rect.top >= visible.top &&
        rect.bottom <= visible.bottom)
        return;
    SRect copy = rect;
    // 0x200 belongs to this method, not to Align, so it is removed from the options passed on.
    URect::Align(copy, Uint16((options & ~0x200) | kAlignInsideH | kAlignInsideV), visible);
    ScrollTo(rect.left - (copy.left - visible.left), rect.top - (copy.top - visible.top));
}

bool CScrollerView::SetBounds(const SRect& bounds)
{
    // A copy, because the base call changes the bounds and the size difference is needed
    // afterwards.
    const SRect old = GetBounds();
    if (!CView::SetBounds(bounds))
        return false;
    // Cleared before the view is resized, so a layout requested during the resize is computed from
    // the new bounds.
    Invalidate(kLayoutValid | kRangeValid);
    CView* view = GetView();
    const Int32 dw = bounds.Width() - old.Width(), dh = bounds.Height() - old.Height();
    if (view && (dw || dh) && view->GetSizing()) {
        const Uint8 sizing = view->GetSizing();
        SRect r = UChildViews::Resized(*view, dw, dh);
        // Twice: the full height can depend on the new width.
        for (int pass = 0; pass < 2; ++pass) {
            const bool followH = sizing & kSizeHeightFollowsContent, followW = sizing & kSizeWidthFollowsContent;
            if (followH && followW) {
                Int32 w = 0, h = 0;
                view->GetFullSize(w, h);
                r.right = r.left + w;
                r.bottom = r.top + h;
            } else if (followH) {
                r.bottom = r.top + view->GetFullHeight();
            } else if (followW) {
                r.right = r.left + view->GetFullWidth();
            }
            view->SetBounds(r);
            // A second pass helps only when an axis follows the content; a plain resize is
            // finished after one.
            if (!followH && !followW)
                break;
        }
    }
    // Done even when the size stayed the same, since moving the scroller moves the view in the
    // window too.
    if (view)
        view->UpdateMovieBounds();
    UpdateScrollBars();
    return true;
}

// The casts need non-negative values. ScrollTo keeps mV between 0 and mVMax, and CalcScrollRange
// never yields a negative maximum.
SScrollBarInfo CScrollerView::VerticalInfo() const
{
    return {Uint32(mV), Uint32(mVMax), Uint32(mVisible.Height()), Uint32(mContent.Height()), 0};
}

SScrollBarInfo CScrollerView::HorizontalInfo() const
{
    return {Uint32(mH), Uint32(mHMax), Uint32(mVisible.Width()), Uint32(mContent.Width()), 0};
}

// With the content top at -38, an event at y 10 becomes y 48 in the document. It uses mContent as
// it stands and does not ensure the layout.
SMouseEvent CScrollerView::ToDocument(const SMouseEvent& event) const
{
    SMouseEvent e = event;
    e.x -= mContent.left;
    e.y -= mContent.top;
    return e;
}

void CScrollerView::RefreshBarPart(bool vertical, Uint16 part)
{
    SRect r;
    if (vertical)
        UAppearance::GetScrollBarPart(mVBar, VerticalInfo(), part, r);
    else
        UAppearance::GetScrollBarPart(mHBar, HorizontalInfo(), part, r);
    Refresh(r);
}

// One step of a held part: arrows by arrowStep, page areas by a page.
void CScrollerView::StepBar(bool vertical, Uint16 part, Int32 arrowStep)
{
    Int32 step = 0;
    if (IsArrow(part))
        step = arrowStep;
    else if (IsPage(part))
        step = vertical ? mVisible.Height() : mVisible.Width();
    else
        return;
    if (StepsBack(part))
        step = -step;
    if (vertical)
        ScrollTo(mH, AtLeastZero(Int64(mV) + step));
    else
        ScrollTo(AtLeastZero(Int64(mH) + step), mV);
}

// An arrow scrolls 16 pixels at once and then repeats. A page area does not move yet: the first
// timer tick pages, or ReleaseBar does if the button comes up before a tick. The thumb needs no
// timer, because TrackPointer moves it.
void CScrollerView::PressBar(bool vertical, const SPoint& p)
{
    if (!(vertical ? CanScrollVertically() : CanScrollHorizontally()))
        return;
    const SRect& bar = vertical ? mVBar : mHBar;
    const SScrollBarInfo info = vertical ? VerticalInfo() : HorizontalInfo();
    const Uint16 part = Uint16(UAppearance::FindScrollBarPart(bar, info, p));
    Uint16& pressed = vertical ? mVPressed : mHPressed;
    // A further press on the part already held must not step again or restart the timer.
    if (part == pressed)
        return;
    pressed = part;
    if (IsArrow(part))
        StepBar(vertical, part, kArrowStep);
    else if (part == kScrollPartThumb)
        mGrabOffset = UAppearance::GetThumbOffset(bar, info, p);
    RefreshBarPart(vertical, part);
    if (IsArrow(part) || IsPage(part)) {
        if (!mRepeatTimer)
            mRepeatTimer = UTimer::New(&CView::TimerProc, static_cast<CView*>(this));
        // Cleared for each new page press, so ReleaseBar can tell whether this press has already
        // paged.
        if (IsPage(part))
            mScrollFlags &= Uint8(~kPageRepeated);
        UTimer::Start(mRepeatTimer, IsArrow(part) ? kArrowRepeatMs : kPageRepeatMs, true);
    }
}

// Expects the given bar to have a pressed part. For a page area the arrow step of 0 passed on
// below is never used.
void CScrollerView::ReleaseBar(bool vertical)
{
    Uint16& pressed = vertical ? mVPressed : mHPressed;
    const Uint16 part = pressed;
    if (IsArrow(part) || IsPage(part))
        UTimer::Stop(mRepeatTimer);
    // A quick click pages once.
    if (IsPage(part) && !(mScrollFlags & kPageRepeated))
        StepBar(vertical, part, 0);
    RefreshBarPart(vertical, part);
    pressed = 0;
}

void CScrollerView::MouseDown(const SMouseEvent& event)
{
    CView::MouseDown(event);
    EnsureScrollRange();
    if (!IsLive())
        return;
    const SPoint p{event.x, event.y};
    CView* view = GetView();
    // The visible area is tested first, then the bars. A press anywhere else, such as on the frame
    // or margin, reaches the view only while it holds the capture.
    if (URect::ContainsPoint(mVisible, p)) {
        if (view)
            view->MouseDown(ToDocument(event));
    } else if ((mOptions & kScrollerVerticalBar) && URect::ContainsPoint(mVBar, p)) {
        PressBar(true, p);
    } else if ((mOptions & kScrollerHorizontalBar) && URect::ContainsPoint(mHBar, p)) {
        PressBar(false, p);
    } else if (view && (mScrollFlags & kViewCaptured)) {
        view->MouseDown(ToDocument(event));
    }
}

// Ticks are skipped while the pointer is outside or no button is down, but the timer keeps
// running, so scrolling resumes when the pointer returns with the button held.
void CScrollerView::Timer(STimer*)
{
    const Uint8 buttons = kViewPrimaryDown | kViewSecondaryDown | kViewMiddleDown;
    if (!(GetFlags() & kViewMouseInside) || !(GetFlags() & buttons))
        return;
    const bool vertical = mVPressed != 0;
    const Uint16 part = vertical ? mVPressed : mHPressed;
    if (IsPage(part))
        mScrollFlags |= kPageRepeated;
    StepBar(vertical, part, kRepeatStep);
}

// Runs without the IsLive test, so a bar pressed before the scroller was disabled still lets go
// and stops its timer.
void CScrollerView::MouseUp(const SMouseEvent& event)
{
    CView::MouseUp(event);
    EnsureScrollRange();
    if (mVPressed)
        ReleaseBar(true);
    else if (mHPressed)
        ReleaseBar(false);
    CView* view = GetView();
    // The view gets a release only if its own flags show a button down, so a press that began on a
    // bar does not send it a stray one.
    if (view && (view->GetFlags() & (kViewPrimaryDown | kViewSecondaryDown | kViewMiddleDown)))
        view->MouseUp(ToDocument(event));
}

// A thumb drag takes the pointer for itself and returns before the view hears of the move.
// Otherwise the pointer counts as over the view when it is in the visible area or the view has the
// capture.
void CScrollerView::TrackPointer(const SMouseEvent& event)
{
    EnsureScrollRange();
    const SPoint p{event.x, event.y};
    if (mVPressed == kScrollPartThumb) {
        ScrollTo(mH, Int32(UAppearance::GetThumbValue(mVBar, VerticalInfo(), p, mGrabOffset)));
        return;
    }
    if (mHPressed == kScrollPartThumb) {
        ScrollTo(Int32(UAppearance::GetThumbValue(mHBar, HorizontalInfo(), p, mGrabOffset)), mV);
        return;
    }
    CView* view = GetView();
    if (!view)
        return;
    UChildViews::TrackPointer(*view, URect::ContainsPoint(mVisible, p) || (mScrollFlags & kViewCaptured),
                              ToDocument(event));
}

void CScrollerView::MouseMove(const SMouseEvent& event)
{
    CView::MouseMove(event);
    if (IsLive())
        TrackPointer(event);
}

void CScrollerView::MouseEnter(const SMouseEvent& event)
{
    CView::MouseEnter(event);
    if (IsLive())
        TrackPointer(event);
}

void CScrollerView::MouseLeave(const SMouseEvent& event)
{
    CView::MouseLeave(event);
    UChildViews::LeavePointer(GetView(), ToDocument(event));
}

void CScrollerView::CaptureLost()
{
    CView::CaptureLost();
    if (mScrollFlags & kViewCaptured) {
        // Cleared before the view is told, because CaptureMouse ignores requests while this bit is
        // set and the view may want to capture again.
        mScrollFlags &= Uint8(~kViewCaptured);
        CView* view = GetView();
        UChildViews::LoseCapture(view);
    }
}

// Page Up needs the limit at 0: from position 50 with 300 pixels visible the result is -250, which
// ScrollTo would take as the end. End uses that same meaning on purpose with -1. The four keys
// count as handled even when nothing moves.
bool CScrollerView::ScrollKey(Uint16 keyCode)
{
    EnsureScrollRange();
    switch (keyCode) {
    case kKeyCodeHome: ScrollTo(mH, 0); return true;
    case kKeyCodeEnd: ScrollTo(mH, -1); return true;
    case kKeyCodePageUp: ScrollTo(mH, AtLeastZero(Int64(mV) - mVisible.Height())); return true;
    case kKeyCodePageDown: ScrollTo(mH, AtLeastZero(Int64(mV) + mVisible.Height())); return true;
    default: return false;
    }
}

// A range test, so the codes of End and Page Up must lie between those of Home and Page Down.
static bool IsScrollKey(Uint16 keyCode) { return keyCode >= kKeyCodeHome && keyCode <= kKeyCodePageDown; }

bool CScrollerView::KeyDown(const SKeyEvent& event)
{
    if (IsScrollKey(event.keyCode))
        return ScrollKey(event.keyCode);
    CView* view = GetView();
    return view && view->KeyDown(event);
}

bool CScrollerView::KeyRepeat(const SKeyEvent& event)
{
    if (IsScrollKey(event.keyCode))
        return ScrollKey(event.keyCode);
    CView* view = GetView();
    return view && view->KeyRepeat(event);
}

void CScrollerView::KeyUp(const SKeyEvent& event)
{
    // The view was not given the press of a scroll key, so it is not given the release either.
    if (IsScrollKey(event.keyCode))
        return;
    if (CView* view = GetView())
        view->KeyUp(event);
}

// The visible area plus the margin around it. Draw fills this with the background, so the margin
// is painted even though the document never covers it.
SRect CScrollerView::HighlightRect() const
{
    SRect r = mVisible;
    URect::Inset(r, -mMargin, -mMargin);
    return r;
}

// Turns the scroller's own enter and move events into enter, move or leave for the view, by
// comparing the pointer's place with the view's kViewDragInside flag. A drag that crosses from a
// bar into the document thus starts with DragEnter.
void CScrollerView::DragOver(const SMouseEvent& event)
{
    CView* view = GetView();
    if (!view)
        return;
    EnsureLayout();
    const SMouseEvent e = ToDocument(event);
    const bool over = view->GetFlags() & kViewDragInside;
    if (!URect::ContainsPoint(mVisible, {event.x, event.y})) {
        if (over)
            view->DragLeave(e);
    } else if (over) {
        view->DragMove(e);
    } else {
        view->DragEnter(e);
        // A drop the view would take, from anywhere but itself, lights the frame.
        SDragRecord* drag = GetDragRecord(event);
        // The action is read after DragEnter, which gives the view its chance to accept the drag
        // first.
        if (!view->IsDragSource(drag) && UDragAndDrop::GetDragAction(drag) != kDragActionNone) {
            SetFlag(kViewSubclassFlag, true);
            Refresh(HighlightRect());
        }
    }
}

void CScrollerView::DragEnter(const SMouseEvent& event)
{
    CView::DragEnter(event);
    DragOver(event);
}

void CScrollerView::DragMove(const SMouseEvent& event)
{
    CView::DragMove(event);
    DragOver(event);
}

void CScrollerView::DragLeave(const SMouseEvent& event)
{
    CView::DragLeave(event);
    if (IsDropHighlighted()) {
        SetFlag(kViewSubclassFlag, false);
        Refresh(HighlightRect());
    }
    CView* view = GetView();
    // The view may already have been left when the pointer moved onto a bar, so it is told only if
    // it still counts the drag as inside.
    if (view && (view->GetFlags() & kViewDragInside))
        view->DragLeave(ToDocument(event));
}

bool CScrollerView::Drop(const SMouseEvent& event)
{
    CView* view = GetView();
    return view && view->Drop(ToDocument(event));
}

void CScrollerView::AfterDraw()
{
    UChildViews::AfterDraw(GetView());
}

void CScrollerView::MovieEvent(const void* event)
{
    UChildViews::MovieEvent(GetView(), event);
}

// Clips to the part of the update inside the visible area, then moves the origin so that the
// view's 0,0 falls on mContent's corner. The saved state is restored when the method returns.
void CScrollerView::DrawDocument(SGraphicsContext& context, const SRect& update, Uint32 depth)
{
    CView* view = GetView();
    SRect part;
    if (!view || !URect::Intersect(update, mVisible, part))
        return;
    StDocumentDraw saved(context);
    SPoint offset;
    UGraphics::GetOriginOffset(&context, offset);
    // Clip and origin are logical: without the origin offset.
    UGraphics::ClipRect(&context, {part.left - offset.x, part.top - offset.y, part.right - offset.x,
                                   part.bottom - offset.y});
    // The incoming offset is subtracted because an enclosing scroller may already have set one;
    // the new shift replaces it and must include it.
    const Int32 shiftX = mContent.left - offset.x, shiftY = mContent.top - offset.y;
    const Int32 systemX = SystemShift(shiftX), systemY = SystemShift(shiftY);
    // Moving the origin would carry the clip along, so it is shifted the other way to stay on the
    // same pixels.
    UGraphics::OffsetClip(&context, -systemX, -systemY);
    UGraphics::OffsetOrigin(&context, systemX, systemY);
    // For a shift of -20000 the origin takes -14335 and the offset becomes 5665, so document row
    // 20000 is row 14335 without the offset and lands at 0.
    UGraphics::SetOriginOffset(&context, {systemX - shiftX, systemY - shiftY});
    URect::Offset(part, -mContent.left, -mContent.top);
    view->Draw(context, part, depth);
}

void CScrollerView::Draw(SGraphicsContext& context, const SRect& update, Uint32 depth)
{
    // Both calls are needed: a margin change clears only the layout bit, and EnsureScrollRange
    // returns early while the range bit is set.
    EnsureLayout();
    EnsureScrollRange();
    const bool framed = mOptions & (kScrollerBevelFrame | kScrollerPlainFrame);
    if (framed && !(mOptions & kScrollerNoBackground)) {
        SRect fill;
        if (URect::Intersect(HighlightRect(), update, fill)) {
            UGraphics::SetColor(&context, mBackColor);
            UGraphics::FillRect(&context, fill);
        }
    }
    DrawDocument(context, update, depth);
    // Drawn after the document, which would otherwise paint over it.
    if (IsDropHighlighted())
        UDragAndDrop::DrawHilite(&context, HighlightRect());
    // An update wholly inside the visible area, as ScrollTo asks for, cannot touch the frame or
    // bars, so they are skipped.
    if (update.left >= mVisible.left && update.top >= mVisible.top && update.right <= mVisible.right &&
        update.bottom <= mVisible.bottom)
        return;

    if (mOptions & kScrollerBevelFrame) {
        UAppearance::DrawBevelBox(&context, GetBounds(), nullptr, !IsEnabled(), ReservesFocusPixel(),
                                  IsFocusRingShown() && IsEnabled());
    } else if (mOptions & kScrollerPlainFrame) {
        SRect frame = GetBounds();
        if (ReservesFocusPixel())
            URect::Inset(frame, 1, 1);
        UGraphics::ResetPen(&context);
        UGraphics::SetColor(&context, kColorBlack);
        UGraphics::FrameRect(&context, frame);
    }
    const bool inactive = mScrollFlags & kBarsInactive;
    if ((mOptions & kScrollerVerticalBar) && URect::Intersects(mVBar, update)) {
        if (!CanScrollVertically() || inactive)
            UAppearance::DrawScrollBarDisabled(&context, mVBar, VerticalInfo());
        else
            UAppearance::DrawScrollBar(&context, mVBar, VerticalInfo(), mVPressed);
    }
    if ((mOptions & kScrollerHorizontalBar) && URect::Intersects(mHBar, update)) {
        if (!CanScrollHorizontally() || inactive)
            UAppearance::DrawScrollBarDisabled(&context, mHBar, HorizontalInfo());
        else
            UAppearance::DrawScrollBar(&context, mHBar, HorizontalInfo(), mHPressed);
    }
}

// A change of the focus ring repaints the whole scroller, since the ring runs around its edge. If
// only the bars' look changed, just those that can scroll are repainted; the others are drawn
// disabled either way.
void CScrollerView::UpdateActiveLook()
{
    const bool inactive = !IsEnabled() || GetState() == kViewBlocked;
    const bool ring = !inactive && CanFocus() && GetState() == kViewActive && (mOptions & kScrollerBevelFrame) &&
                      !(mOptions & kScrollerNoFocusRing);
    const bool wasInactive = mScrollFlags & kBarsInactive;
    const bool hadRing = mScrollFlags & kFocusRing;
    if (ring != hadRing) {
        mScrollFlags = Uint8((mScrollFlags & ~(kBarsInactive | kFocusRing)) | (inactive ? kBarsInactive : 0) |
                             (ring ? kFocusRing : 0));
        Refresh(GetBounds());
    } else if (inactive != wasInactive) {
        mScrollFlags = Uint8((mScrollFlags & ~kBarsInactive) | (inactive ? kBarsInactive : 0));
        if ((mOptions & kScrollerVerticalBar) && CanScrollVertically())
            Refresh(mVBar);
        if ((mOptions & kScrollerHorizontalBar) && CanScrollHorizontally())
            Refresh(mHBar);
    }
}

bool CScrollerView::SetEnabled(bool enabled)
{
    if (!CView::SetEnabled(enabled))
        return false;
    UChildViews::PassEnabled(GetView(), enabled);
    UpdateActiveLook();
    return true;
}

bool CScrollerView::SetState(Uint16 state)
{
    if (!CView::SetState(state))
        return false;
    UpdateActiveLook();
    UChildViews::PassState(GetView(), state);
    return true;
}

// Focus first tries to move inside the scrolled view, even when the scroller is not active; the
// step ends the search only when it is. Otherwise the base class carries on from here.
bool CScrollerView::TabFocusNext()
{
    if (UChildViews::StepFocus(GetView(), true) && GetState() == kViewActive)
        return true;
    return CView::TabFocusNext();
}

bool CScrollerView::TabFocusPrev()
{
    if (UChildViews::StepFocus(GetView(), false) && GetState() == kViewActive)
        return true;
    return CView::TabFocusPrev();
}

void CScrollerView::InstallView(CView* view)
{
    if (view == GetView())
        return;
    // The new view takes over the scroller's state before it is installed, so it does not start
    // out of step with it.
    if (view)
        view->SetState(GetState());
    CSingleViewContainer::InstallView(view);
    Invalidate(kLayoutValid | kRangeValid);
    Refresh(GetBounds());
}

// Lets go of the view without deleting it, so the caller is responsible for it afterwards. A view
// that is not the installed one is ignored.
void CScrollerView::RemoveView(CView* view)
{
    if (!view || view != GetView())
        return;
    ForgetView();
    Invalidate(kLayoutValid | kRangeValid);
    mScrollFlags &= Uint8(~kViewCaptured);
    Refresh(GetBounds());
}

// The arguments are not needed: CalcLayout reads the view's size again, and UpdateScrollBars pulls
// the document back if it now ends too early.
void CScrollerView::ViewBoundsChanged(CView*, const SRect&)
{
    Invalidate(kLayoutValid | kRangeValid);
    UpdateScrollBars();
}

// rect comes in document coordinates. Pinning it to the visible area keeps changes in scrolled-out
// parts from repainting the bars and frame.
void CScrollerView::RefreshView(CView*, const SRect& rect)
{
    EnsureLayout();
    SRect r = rect;
    URect::Offset(r, mContent.left, mContent.top);
    URect::Pin(r, mVisible);
    Refresh(r);
}

void CScrollerView::HandleViewHit(CView* view, const SHitRecord* hit)
{
    UChildViews::PassHit(*this, view, hit);
}

// The origin is mContent's corner, so it already includes the scroll position and changes with
// each scroll.
void CScrollerView::GetViewOrigin(CView*, Int32& h, Int32& v)
{
    EnsureLayout();
    UChildViews::GetOrigin(*this, {mContent.left, mContent.top}, h, v);
}

void CScrollerView::GetWindowOffset(SPoint& out)
{
    EnsureLayout();
    UChildViews::GetWindowOffset(*this, {mContent.left, mContent.top}, out);
}

void CScrollerView::GetViewVisibleBounds(CView*, SRect& out)
{
    EnsureLayout();
    UChildViews::GetVisibleBounds(*this, &mVisible, {mContent.left, mContent.top}, out);
}

void CScrollerView::RevealViewRect(const SRect& rect, Uint16 options) { RevealRect(rect, options); }

// The view may hold the capture once; a repeated request or one from another view is ignored.
void CScrollerView::CaptureMouse(CView* view)
{
    if (!view || view != GetView() || (mScrollFlags & kViewCaptured))
        return;
    mScrollFlags |= kViewCaptured;
    TakeCapture();
}

void CScrollerView::ReleaseMouse(CView* view)
{
    if (!(mScrollFlags & kViewCaptured) || !view || view != GetView())
        return;
    // kViewCaptured is left set here. CaptureLost clears it and passes the loss on to the view.
    DropCapture();
}

CView* CScrollerView::GetMouseCaptureView() { return (mScrollFlags & kViewCaptured) ? GetView() : nullptr; }

// The call names CView because an unqualified one would call this same method again.
CWindow* CScrollerView::GetHostWindow() { return CView::GetHostWindow(); }

#include "framework/ui/CView.h"

#include "framework/base/UApplication.h"
#include "framework/base/UError.h"
#include "framework/ui/UDragAndDrop.h"
#include "framework/ui/UToolTip.h"
#include "framework/ui/UWindow.h"

#include <cstring>
#include <unordered_map>

namespace {

Uint64 gNextSerial = 1;

std::unordered_map<const CView*, Uint64>& LiveViews()
{
    static std::unordered_map<const CView*, Uint64> views;
    return views;
}

std::unique_ptr<Uint8[]> CopyText(CPstr text)
{
    if (!text || text[0] == 0)
        return nullptr;
    std::unique_ptr<Uint8[]> copy(new Uint8[text[0] + 1]);
    std::memcpy(copy.get(), text, text[0] + 1);
    return copy;
}

// A tip is pending or shown.
bool TipBusy()
{
    const Uint16 state = UToolTip::GetState();
    return state == kToolTipPending || state == kToolTipShown;
}

} // namespace

void CViewHandler::GetViewVisibleBounds(CView* view, SRect& out)
{
    out = view ? view->GetBounds() : kZeroRect;
}

CView::CView(CViewHandler* owner, const SRect& bounds) : mBounds(bounds), mSerial(gNextSerial++)
{
    LiveViews()[this] = mSerial;
    if (owner) {
        try {
            owner->InstallView(this);
        } catch (...) {
            LiveViews().erase(this);
            throw;
        }
        mHandler = owner;
    }
}

CView::~CView()
{
    if (UApplication::GetQueue())
        UApplication::FlushMessages(&CView::TimerProc, this, nullptr);
    LiveViews().erase(this);
    if (mHandler) {
        if (mOptions & kViewHasCapture)
            mHandler->ReleaseMouse(this);
        mHandler->RemoveView(this);
    }
}

bool CView::IsLive(const CView* view, Uint64 serial)
{
    auto it = LiveViews().find(view);
    return it != LiveViews().end() && it->second == serial;
}

void CView::SetHandler(CViewHandler* owner)
{
    if (owner == mHandler)
        return;
    if (mHandler) {
        Refresh(mBounds);
        mHandler->RemoveView(this);
        mHandler = nullptr;
    }
    if (owner) {
        owner->InstallView(this);
        mHandler = owner;
        Refresh(mBounds);
    }
}

bool CView::SetBounds(const SRect& bounds)
{
    if (bounds == mBounds)
        return false;
    SRect old = mBounds;
    SRect both = old;
    URect::Union(both, bounds);
    mBounds = bounds;
    try {
        Refresh(both);
        if (mHandler)
            mHandler->ViewBoundsChanged(this, bounds);
    } catch (...) {
        mBounds = old;
        throw;
    }
    return true;
}

bool CView::SetVisible(bool visible)
{
    if (visible == IsVisible())
        return false;
    Uint8 oldFlags = mFlags;
    // Visible for the refresh, so the area is invalidated both ways.
    SetFlag(kViewVisible, true);
    try {
        Refresh(mBounds);
        if (mHandler)
            mHandler->ViewVisibilityChanged(this, visible);
    } catch (...) {
        mFlags = oldFlags;
        throw;
    }
    SetFlag(kViewVisible, visible);
    return true;
}

bool CView::SetEnabled(bool enabled)
{
    if (enabled == IsEnabled())
        return false;
    SetFlag(kViewEnabled, enabled);
    return true;
}

void CView::SetCanFocus(bool canFocus) { SetOptionBit(kViewCanFocus, canFocus); }

void CView::Draw(SGraphicsContext&, const SRect&, Uint32) {}

static Uint8 ButtonFlag(Uint16 button)
{
    switch (button) {
    case kMouseButtonPrimary: return kViewPrimaryDown;
    case kMouseButtonSecondary: return kViewSecondaryDown;
    case kMouseButtonMiddle: return kViewMiddleDown;
    default: return 0;
    }
}

void CView::MouseDown(const SMouseEvent& event)
{
    if (Uint8 flag = ButtonFlag(event.button))
        SetFlag(flag, true);
}

void CView::MouseUp(const SMouseEvent& event)
{
    if (Uint8 flag = ButtonFlag(event.button))
        SetFlag(flag, false);
    if (TipBusy()) {
        UToolTip::Hide();
        DropCapture();
    }
}

void CView::MouseEnter(const SMouseEvent& event)
{
    SetFlag(kViewMouseInside, true);
    if (!UToolTip::IsEnabled())
        return;
    CPstr text = (event.modifiers & kModifierControl) ? GetAlternateTooltipText() : GetTooltipText();
    if (!text)
        return;
    UToolTip::Show(this, text);
    // The capture keeps the moves coming after the pointer left the view;
    // without a tip under way nothing would give it back.
    if (TipBusy())
        TakeCapture();
}

void CView::MouseMove(const SMouseEvent& event)
{
    if (!PointIn({event.x, event.y}) && TipBusy()) {
        UToolTip::Hide();
        DropCapture();
    }
}

void CView::MouseLeave(const SMouseEvent&)
{
    SetFlag(kViewMouseInside, false);
    if (TipBusy()) {
        UToolTip::Hide();
        DropCapture();
    }
}

void CView::CaptureLost()
{
    if (TipBusy())
        UToolTip::Hide();
}
bool CView::KeyDown(const SKeyEvent&) { return false; }
void CView::KeyUp(const SKeyEvent&) {}
bool CView::KeyRepeat(const SKeyEvent&) { return false; }
bool CView::IsDragSource(const void*) { return false; }
// A view that does not take drops offers nothing while a drag is over it.
void CView::DragEnter(const SMouseEvent& event)
{
    UDragAndDrop::SetDragAction(GetDragRecord(event), kDragActionNone);
    SetFlag(kViewDragInside, true);
}
void CView::DragMove(const SMouseEvent& event) { UDragAndDrop::SetDragAction(GetDragRecord(event), kDragActionNone); }
void CView::DragLeave(const SMouseEvent&) { SetFlag(kViewDragInside, false); }
bool CView::Drop(const SMouseEvent&) { return false; }
void CView::AfterDraw() {}
void CView::MovieEvent(const void*) {}
void CView::Timer(STimer*) {}

void CView::GetFullSize(Int32& width, Int32& height)
{
    width = GetFullWidth();
    height = GetFullHeight();
}

Int32 CView::GetFullHeight() { return mBounds.Height(); }
Int32 CView::GetFullWidth() { return mBounds.Width(); }

bool CView::SetState(Uint16 state)
{
    if (state == mState)
        return false;
    mState = static_cast<Uint8>(state);
    // Releasing the capture sends message 36, whose handling hides the tip.
    if ((state == kViewHidden || state == kViewBlocked) && TipBusy())
        DropCapture();
    return true;
}

bool CView::TabFocusNext()
{
    if (!CanFocus() || !IsVisible() || !IsEnabled())
        return false;
    if (mState == kViewInactive) {
        SetState(kViewActive);
        return true;
    }
    if (mState == kViewActive)
        SetState(kViewInactive);
    return false;
}

bool CView::TabFocusPrev() { return CView::TabFocusNext(); }

void CView::SetOption2(bool changed) { SetOptionBit(kViewChanged, changed); }

bool CView::PointIn(const SPoint& p)
{
    return p.x >= mBounds.left && p.x < mBounds.right && p.y >= mBounds.top && p.y < mBounds.bottom;
}

void CView::GetRegion(SRegion region) { URegion::SetRect(region, mBounds); }

void CView::Refresh(const SRect& rect)
{
    if (!mHandler || !IsVisible() || mState == kViewHidden)
        return;
    SRect r = rect;
    URect::Pin(r, mBounds);
    if (!r.IsEmpty())
        mHandler->RefreshView(this, r);
}

void CView::Hit(Uint32 type, Uint32 part, Uint32 value, const void* data, Uint32 dataLength)
{
    if (!mHandler)
        return;
    if (dataLength > kHitDataMax)
        Fail(kErrorClassGeneral, 2); // hit data cannot exceed kHitDataMax bytes
    SHitRecord hit;
    hit.view = this;
    hit.id = mID;
    hit.tag = mTag;
    hit.type = type;
    hit.part = part;
    hit.value = value;
    hit.dataLength = static_cast<Uint16>(dataLength);
    if (data && dataLength)
        std::memcpy(hit.data, data, dataLength);
    mHandler->HandleViewHit(this, &hit);
}

void CView::TakeCapture()
{
    if (mHandler)
        mHandler->CaptureMouse(this);
    SetOptionBit(kViewHasCapture, true);
}

void CView::DropCapture()
{
    if (mHandler)
        mHandler->ReleaseMouse(this);
    SetOptionBit(kViewHasCapture, false);
}

void CView::SizeToFull()
{
    Int32 w = 0, h = 0;
    GetFullSize(w, h);
    SetBounds({mBounds.left, mBounds.top, mBounds.left + w, mBounds.top + h});
}

void CView::SizeToFullHeight()
{
    SetBounds({mBounds.left, mBounds.top, mBounds.right, mBounds.top + GetFullHeight()});
}

void CView::SizeToFullWidth()
{
    SetBounds({mBounds.left, mBounds.top, mBounds.left + GetFullWidth(), mBounds.bottom});
}

void CView::GetScreenOrigin(Int32& h, Int32& v)
{
    h = v = 0;
    if (mHandler)
        mHandler->GetViewOrigin(this, h, v);
}

void CView::RevealRect(const SRect& rect, Uint16 options)
{
    if (mHandler)
        mHandler->RevealViewRect(rect, options);
}

void CView::GetVisibleRect(SRect& out)
{
    if (!mHandler) {
        out = mBounds;
        return;
    }
    SRect visible;
    mHandler->GetViewVisibleBounds(this, visible);
    URect::Intersect(visible, mBounds, out);
}

void CView::SetTooltipText(CPstr text, CPstr alternate)
{
    mTooltip.reset();
    mAltTooltip.reset();
    mTooltip = CopyText(text);
    mAltTooltip = CopyText(alternate);
}

CWindow* CView::GetHostWindow() { return mHandler ? mHandler->GetHostWindow() : nullptr; }

void CView::TimerProc(void* object, void* ref, Uint32, const void*, Uint32)
{
    if (object)
        static_cast<CView*>(object)->Timer(static_cast<STimer*>(ref));
}

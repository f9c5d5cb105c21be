/*
 * Routes drawing, mouse, keys, drags, state and focus between an owner and a list of child views,
 * indexed from 1. Events arrive in the container's own coordinates, are shifted by its top left
 * and then handed to one child; refreshes travel the other way. Bare pointers remember which child
 * has the focus, hover, drag and capture, and two lists remember which child took each button or
 * key press, so that the release reaches the same child. Those pointers are emptied before the old
 * child is told it lost its role, so a call back into the container finds no stale one.
 */
#include "framework/views/CContainerView.h"

#include "framework/base/UError.h"
#include "framework/ui/CPressableView.h"
#include "framework/ui/UGraphics.h"
#include "framework/ui/UKeyboard.h"
#include "framework/views/UChildViews.h"

#include <algorithm>
#include <new>

namespace {

// A private mark that lets a repeat travel through KeyDown's routing. KeyRepeat sets it on a copy
// and PassKey strips it again, so children never see it from here.
constexpr Uint16 kModifierRepeat = 0x8000;
constexpr Uint16 kCharTab = 9;

bool CanTakeFocus(const CView* child)
{
    // A child in any other state, such as blocked, is passed over even if it is visible and
    // enabled.
    return child->CanFocus() && child->IsEnabled() && child->IsVisible() &&
           (child->GetState() == kViewInactive || child->GetState() == kViewActive);
}

bool IsLiveTarget(const CView* view) { return view && view->IsVisible() && view->IsEnabled(); }

// Restores the context's origin and clip however the drawing ends.
class StDrawState {
public:
    explicit StDrawState(SGraphicsContext& context) : mContext(context)
    {
        mClip = URegion::New();
        UGraphics::GetClip(&mContext, mClip);
        UGraphics::GetOrigin(&mContext, mOrigin);
    }
    ~StDrawState()
    {
        // The clip was read while this origin was in force, so the origin goes back before the
        // clip.
        UGraphics::SetOrigin(&mContext, mOrigin);
        UGraphics::SetClip(&mContext, mClip);
        URegion::Dispose(mClip);
    }
    // A copy would dispose of the same region a second time.
    StDrawState(const StDrawState&) = delete;
    StDrawState& operator=(const StDrawState&) = delete;

private:
    SGraphicsContext& mContext;
    SRegion mClip = nullptr;
    SPoint mOrigin;
};

// Owns a scratch region for one scope, so an early return or an exception still frees it.
class StRegion {
public:
    StRegion() : mRegion(URegion::New()) {}
    ~StRegion() { URegion::Dispose(mRegion); }
    StRegion(const StRegion&) = delete;
    StRegion& operator=(const StRegion&) = delete;
    SRegion Get() const { return mRegion; }

private:
    SRegion mRegion;
};

SRect Offset(const SRect& r, Int32 dx, Int32 dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

} // namespace

CContainerView::CContainerView(CViewHandler* owner, const SRect& bounds) : CView(owner, bounds)
{
    // TabWalk refuses a container that cannot take the focus, so without this Tab would never
    // reach the children.
    SetCanFocus(true);
}

// The children go with the container part, after this.
CContainerView::~CContainerView() = default;

void CContainerView::Remember(std::vector<SPressed>& list, Uint16 code, CView* child)
{
    try {
        list.push_back({code, child});
    } catch (const std::bad_alloc&) {
        // A failed allocation is reported as the framework's own memory error instead of the
        // library's exception.
        Fail(kErrorClassMemory, kErrorOutOfMemory);
    }
}

void CContainerView::ForgetFirst(std::vector<SPressed>& list, CView* child)
{
    auto it = std::find_if(list.begin(), list.end(), [child](const SPressed& p) { return p.child == child; });
    if (it != list.end())
        list.erase(it);
}

SPoint CContainerView::ChildOrigin() const
{
    return {GetBounds().left, GetBounds().top};
}

SMouseEvent CContainerView::Local(const SMouseEvent& event) const
{
    // For a container at (100, 50), an event at (130, 70) becomes (30, 20). A nested container
    // shifts the result again by its own corner.
    SMouseEvent local = event;
    local.x -= GetBounds().left;
    local.y -= GetBounds().top;
    return local;
}

CView* CContainerView::ChildAt(const SMouseEvent& local, bool useCapture)
{
    if (useCapture && mCapture)
        return mCapture;
    const SPoint p{local.x, local.y};
    // Draw paints from 1 upwards, so the last child lies on top and must be tried first. Disabled
    // children are found too and hide what lies under them.
    for (Uint32 i = Count(); i >= 1; --i) {
        CView* child = At(i);
        if (child->IsVisible() && child->PointIn(p))
            return child;
    }
    return nullptr;
}

void CContainerView::Hover(CView* target, const SMouseEvent& local, bool move)
{
    // With move false, as from MouseDown, a child that is already hovered hears nothing. A newly
    // hovered one gets MouseEnter alone, after the old one's MouseLeave.
    if (target == mHover) {
        if (target && move)
            target->MouseMove(local);
        return;
    }
    if (CView* old = mHover) {
        mHover = nullptr;
        old->MouseLeave(local);
    }
    if (target) {
        mHover = target;
        target->MouseEnter(local);
    }
}

bool CContainerView::SetBounds(const SRect& bounds)
{
    // The old size has to be read before the base call takes the new bounds. Widening from 200 to
    // 260 gives the children a dw of 60.
    const Int32 oldWidth = GetBounds().Width();
    const Int32 oldHeight = GetBounds().Height();
    if (!CView::SetBounds(bounds))
        return false;
    const Int32 dw = bounds.Width() - oldWidth;
    const Int32 dh = bounds.Height() - oldHeight;
    if (dw == 0 && dh == 0)
        return true;
    for (Uint32 i = 1; i <= Count(); ++i)
        UChildViews::Resize(*At(i), dw, dh);
    // Movies sit in window coordinates: placed again whether or not they moved.
    for (Uint32 i = 1; i <= Count(); ++i)
        At(i)->UpdateMovieBounds();
    return true;
}

void CContainerView::Draw(SGraphicsContext& context, const SRect& update, Uint32 depth)
{
    const Int32 left = GetBounds().left, top = GetBounds().top;
    const SRect localUpdate = Offset(update, -left, -top);
    StDrawState saved(context);
    // The clip moves against the origin so that it still covers the same pixels. With the
    // container at (100, 50), an update of {100, 50, 160, 90} becomes {0, 0, 60, 40} for the
    // children.
    UGraphics::OffsetClip(&context, -left, -top);
    UGraphics::OffsetOrigin(&context, left, top);
    if (Count() == 0)
        return;
    StRegion clip;
    // Each child's clip is cut from this saved one, not from the clip its predecessor left behind;
    // otherwise the drawable area would shrink from child to child.
    UGraphics::GetClip(&context, clip.Get());
    for (Uint32 i = 1; i <= Count(); ++i) {
        CView* child = At(i);
        SRect part;
        if (!child->IsVisible() || !URect::Intersect(localUpdate, child->GetBounds(), part))
            continue;
        try {
            UGraphics::SetClipRgnRect(&context, clip.Get(), child->GetBounds());
            child->Draw(context, part, depth);
        } catch (...) {
            // one child's failure spoils only its own area
        }
    }
}

void CContainerView::MouseDown(const SMouseEvent& event)
{
    CView::MouseDown(event);
    if (!IsEnabled() || (GetState() != kViewInactive && GetState() != kViewActive))
        return;
    const SMouseEvent local = Local(event);
    CView* target = ChildAt(local, true);
    // The hover is settled first, so a child gets its MouseEnter before the press. A disabled
    // child gets the hover but not the press.
    Hover(target, local, false);
    if (!target || !target->IsEnabled())
        return;
    // A click into a window that is still becoming active (the desktop answers
    // later) picks the focus too; the window's activation then lights it.
    if (target->CanFocus() && target != mFocus)
        SetFocusView(target);
    // Recorded before the call, so a release that arrives while the child is still handling the
    // press finds its entry.
    Remember(mPressedButtons, event.button, target);
    try {
        target->MouseDown(local);
    } catch (...) {
        // The entry is looked up afresh because the child's handler may have changed the list.
        // Dropping it keeps a failed press from being followed by a MouseUp.
        auto it = std::find_if(mPressedButtons.begin(), mPressedButtons.end(),
                               [&](const SPressed& p) { return p.child == target && p.code == event.button; });
        if (it != mPressedButtons.end())
            mPressedButtons.erase(it);
        throw;
    }
}

// Sends the release to the child that took the press, wherever the pointer is now: press on child
// 2, drag to child 3, let go, and child 2 gets MouseUp. This holds even if that child was disabled
// meanwhile.
void CContainerView::MouseUp(const SMouseEvent& event)
{
    CView::MouseUp(event);
    const SMouseEvent local = Local(event);
    for (;;) {
        auto it = std::find_if(mPressedButtons.begin(), mPressedButtons.end(),
                               [&](const SPressed& p) { return p.code == event.button; });
        if (it == mPressedButtons.end())
            return;
        CView* child = it->child;
        // Erased before the call, and searched from the start each time round, since the handler
        // may change the list and make the iterator invalid.
        mPressedButtons.erase(it);
        child->MouseUp(local);
    }
}

void CContainerView::MouseEnter(const SMouseEvent& event)
{
    CView::MouseEnter(event);
    // The child already under the pointer is entered at once, without waiting for the next move.
    MouseMove(event);
}

void CContainerView::MouseMove(const SMouseEvent& event)
{
    const SMouseEvent local = Local(event);
    Hover(ChildAt(local, true), local, true);
}

void CContainerView::MouseLeave(const SMouseEvent& event)
{
    CView::MouseLeave(event);
    CView* old = mHover;
    mHover = nullptr;
    if (old)
        old->MouseLeave(Local(event));
}

void CContainerView::CaptureLost()
{
    CView::CaptureLost();
    UChildViews::LoseCapture(mCapture);
}

bool CContainerView::PassKey(CView* child, const SKeyEvent& event)
{
    if (event.modifiers & kModifierRepeat) {
        SKeyEvent plain = event;
        plain.modifiers &= ~kModifierRepeat;
        // A repeat is not remembered: the first KeyDown already recorded who is owed the KeyUp.
        return child->KeyRepeat(plain);
    }
    if (!child->KeyDown(event))
        return false;
    // Only a child that accepted the key is recorded, so a refused key can go on to the default or
    // cancel button.
    Remember(mPressedKeys, event.keyCode, child);
    return true;
}

// The default and cancel buttons take their keys as if pressed by key
// while focused; a focused button itself takes only Return and Enter.
bool CContainerView::OfferKey(CView* button, const SKeyEvent& event)
{
    auto* pressable = dynamic_cast<CPressableView*>(button);
    if (!pressable || (event.modifiers & kModifierRepeat))
        return PassKey(button, event);
    if (!pressable->PressByKey(event))
        return false;
    Remember(mPressedKeys, event.keyCode, button);
    return true;
}

bool CContainerView::KeyDown(const SKeyEvent& event)
{
    if (!IsEnabled() || GetState() != kViewActive)
        return false;
    if (event.character == kCharTab) {
        const bool forward = !(event.modifiers & kModifierShift);
        // The first walk may run off the end, which clears the focus; the second then starts from
        // the other end, so Tab wraps. With the focus on the last of three children and no taker
        // there, the second walk begins at child 1.
        return TabWalk(forward) || TabWalk(forward);
    }
    // The focused child is asked before the default and cancel buttons, so it can keep Return or
    // Escape for itself.
    if (IsLiveTarget(mFocus) && PassKey(mFocus, event))
        return true;
    const bool isReturn = event.keyCode == kKeyCodeReturn || event.keyCode == kKeyCodeKeypadEnter;
    if (isReturn && IsLiveTarget(mDefault) && OfferKey(mDefault, event))
        return true;
    const bool isCancel =
        event.keyCode == kKeyCodeEscape || (event.character == '.' && (event.modifiers & kModifierCommand));
    if (isCancel && IsLiveTarget(mCancel) && OfferKey(mCancel, event))
        return true;
    return false;
}

bool CContainerView::KeyRepeat(const SKeyEvent& event)
{
    SKeyEvent repeat = event;
    repeat.modifiers |= kModifierRepeat;
    return KeyDown(repeat);
}

// The release follows the press, not the present focus, so a key that moved the focus still ends
// at the child that took it. A key nobody took, and Tab, which is never recorded, are dropped
// here.
void CContainerView::KeyUp(const SKeyEvent& event)
{
    auto it = std::find_if(mPressedKeys.begin(), mPressedKeys.end(),
                           [&](const SPressed& p) { return p.code == event.keyCode; });
    if (it == mPressedKeys.end())
        return;
    CView* child = it->child;
    mPressedKeys.erase(it);
    child->KeyUp(event);
}

void CContainerView::DragEnter(const SMouseEvent& event)
{
    CView::DragEnter(event);
    DragMove(event);
}

void CContainerView::DragMove(const SMouseEvent& event)
{
    CView::DragMove(event);
    const SMouseEvent local = Local(event);
    // Drags ignore the mouse capture and go purely by position.
    CView* target = ChildAt(local, false);
    if (target == mDragOver) {
        if (target)
            target->DragMove(local);
        return;
    }
    if (CView* old = mDragOver) {
        mDragOver = nullptr;
        old->DragLeave(local);
    }
    if (target) {
        mDragOver = target;
        target->DragEnter(local);
    }
}

void CContainerView::DragLeave(const SMouseEvent& event)
{
    CView::DragLeave(event);
    if (CView* old = mDragOver) {
        mDragOver = nullptr;
        old->DragLeave(Local(event));
    }
}

bool CContainerView::Drop(const SMouseEvent& event)
{
    // The drag-over child stays until the leave that follows every drop.
    return mDragOver && mDragOver->Drop(Local(event));
}

void CContainerView::AfterDraw()
{
    for (Uint32 i = 1; i <= Count(); ++i)
        UChildViews::AfterDraw(At(i));
}

void CContainerView::MovieEvent(const void* event)
{
    for (Uint32 i = 1; i <= Count(); ++i)
        UChildViews::MovieEvent(At(i), event);
}

bool CContainerView::SetState(Uint16 state)
{
    const Uint8 old = GetState();
    if (state == old)
        return false;
    // The container's own state changes first, so children that look at it during the calls below
    // see the new one.
    SetOwnState(static_cast<Uint8>(state));
    // Only the focus child is active; the others wait inactive.
    if (state == kViewActive && old == kViewInactive) {
        // The other children are already inactive, so just the focus child needs to change.
        UChildViews::PassState(mFocus, kViewActive);
    } else if (state == kViewActive) {
        // Coming from a state such as blocked, all the children have to be set again: with the
        // focus on child 2 of 3, child 2 becomes active and 1 and 3 inactive.
        for (Uint32 i = 1; i <= Count(); ++i)
            UChildViews::PassState(At(i), At(i) == mFocus ? kViewActive : kViewInactive);
    } else if (old == kViewActive && state == kViewInactive) {
        UChildViews::PassState(mFocus, kViewInactive);
    } else {
        for (Uint32 i = 1; i <= Count(); ++i)
            UChildViews::PassState(At(i), state);
    }
    return true;
}

bool CContainerView::TabWalk(bool forward)
{
    if (!CanFocus() || !IsVisible() || !IsEnabled())
        return false;
    const Uint32 count = Count();
    if (count == 0)
        return false;
    // Starts at the focused child itself, not after it, so a nested container can move the focus
    // on inside itself before its neighbours are asked.
    Uint32 pos = mFocus ? GetViews().GetItemIndex(mFocus) : (forward ? 1 : count);
    // Going backwards, pos steps from 1 to 0 and the first test ends the loop, so the unsigned
    // index never wraps.
    for (; pos >= 1 && pos <= count; forward ? ++pos : --pos) {
        CView* child = At(pos);
        if (!(forward ? child->TabFocusNext() : child->TabFocusPrev()))
            continue;
        // When the focus merely moved within a nested container, child is still mFocus and must
        // not be made inactive.
        if (child != mFocus && mFocus) {
            CView* old = mFocus;
            mFocus = nullptr;
            old->SetState(kViewInactive);
        }
        mFocus = child;
        // Sets the container's own state alone; SetState would pass the state on to children that
        // the walk has already settled.
        SetOwnState(kViewActive);
        return true;
    }
    // With no taker left the container gives up its focus and goes inactive. The false result lets
    // an enclosing container's walk go on to its next child.
    if (CView* old = mFocus) {
        mFocus = nullptr;
        old->SetState(kViewInactive);
    }
    SetOwnState(kViewInactive);
    return false;
}

bool CContainerView::TabFocusNext() { return TabWalk(true); }
bool CContainerView::TabFocusPrev() { return TabWalk(false); }

// A null view clears the focus. While the container is not active the choice is just stored, and
// SetState lights that child on activation.
bool CContainerView::SetFocusView(CView* view)
{
    if (view == mFocus || (view && !view->CanFocus()))
        return false;
    if (GetState() == kViewActive) {
        if (CView* old = mFocus) {
            mFocus = nullptr;
            old->SetState(kViewInactive);
        }
        mFocus = view;
        if (view)
            view->SetState(kViewActive);
    } else {
        mFocus = view;
    }
    return true;
}

CView* CContainerView::GetNextFocusView()
{
    const Uint32 count = Count();
    const Uint32 k = mFocus ? GetViews().GetItemIndex(mFocus) : 1;
    for (Uint32 i = k + 1; i <= count; ++i)
        if (CanTakeFocus(At(i)))
            return At(i);
    // The second pass covers the whole list, the focused child included, so that child is returned
    // if no other qualifies. With the focus on 3 of 4, the order is 4, 1, 2, 3.
    for (Uint32 i = 1; i <= count; ++i)
        if (CanTakeFocus(At(i)))
            return At(i);
    return nullptr;
}

CView* CContainerView::GetPrevFocusView()
{
    const Uint32 count = Count();
    const Uint32 k = mFocus ? GetViews().GetItemIndex(mFocus) : 1;
    // From child 1 this starts at 0 and the loop is skipped. The upper bound also stops an index
    // that wrapped to the largest Uint32, as k - 1 would if k were 0.
    for (Uint32 i = k - 1; i >= 1 && i <= count; --i)
        if (CanTakeFocus(At(i)))
            return At(i);
    for (Uint32 i = count; i >= 1; --i)
        if (CanTakeFocus(At(i)))
            return At(i);
    return nullptr;
}

void CContainerView::InstallView(CView* child)
{
    FailNil(child);
    child->SetVisible(false);
    // A state numbered below kViewInactive is handed on as it is and any other becomes
    // kViewInactive, so a new child does not take over the container's active state.
    child->SetState(std::min<Uint8>(GetState(), kViewInactive));
    CMultiViewContainer::InstallView(child);
}

void CContainerView::RemoveView(CView* child)
{
    if (!child)
        return;
    CMultiViewContainer::RemoveView(child);
    // One child can fill several of these roles, such as focus and default button, so the loop
    // checks all of them and does not stop at a match.
    for (CView** p : {&mFocus, &mDefault, &mCancel, &mHover, &mDragOver, &mCapture})
        if (*p == child)
            *p = nullptr;
    ForgetFirst(mPressedKeys, child);
    ForgetFirst(mPressedButtons, child);
}

void CContainerView::RefreshView(CView*, const SRect& rect)
{
    // The reverse of Local: with the container at (100, 50), a child's {10, 10, 30, 20} is
    // refreshed as {110, 60, 130, 70}.
    Refresh(Offset(rect, GetBounds().left, GetBounds().top));
}

void CContainerView::HandleViewHit(CView* child, const SHitRecord* hit)
{
    UChildViews::PassHit(*this, child, hit);
}

// Which child asks makes no difference, because all of them share one origin, the container's top
// left.
void CContainerView::GetViewOrigin(CView*, Int32& h, Int32& v)
{
    UChildViews::GetOrigin(*this, ChildOrigin(), h, v);
}

void CContainerView::GetViewVisibleBounds(CView*, SRect& out)
{
    UChildViews::GetVisibleBounds(*this, nullptr, ChildOrigin(), out);
}

void CContainerView::CaptureMouse(CView* child)
{
    // From here ChildAt answers presses and moves with this child, wherever the pointer is. A
    // later call by another child replaces it.
    mCapture = child;
    TakeCapture();
}

// Only the child that holds the capture can give it up; a call with null or another child does
// nothing.
void CContainerView::ReleaseMouse(CView* child)
{
    // The capture child stays until the loss of the capture is reported.
    if (child && child == mCapture)
        DropCapture();
}

void CContainerView::GetWindowOffset(SPoint& out)
{
    UChildViews::GetWindowOffset(*this, ChildOrigin(), out);
}

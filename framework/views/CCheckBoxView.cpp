/*
 * Runs a check box or radio button from mouse, keyboard and state changes to a new mark and a hit
 * for the owner. The mouse methods keep a pressed bit, and a release that still finds it set goes
 * on to ApplyChange, as Space does directly. ApplyChange treats a box with a next link as a radio
 * button and one without as a toggle; the style affects drawing alone. A list of all boxes lets
 * the destructor repair links.
 */
#include "framework/views/CCheckBoxView.h"

#include "framework/ui/UAppearance.h"
#include "framework/ui/UKeyboard.h"
#include "framework/ui/UWindow.h"

#include <algorithm>
#include <vector>

namespace {

// Every box, so a deleted one can be taken out of whatever links to it, even
// from a ring the owner linked wrongly.
std::vector<CCheckBoxView*>& AllBoxes()
{
    static std::vector<CCheckBoxView*> boxes;
    return boxes;
}

} // namespace

CCheckBoxView::CCheckBoxView(CViewHandler* owner, const SRect& bounds) : CView(owner, bounds)
{
    SetCanFocus(true);
    AllBoxes().push_back(this);
}

CCheckBoxView::~CCheckBoxView()
{
    auto& boxes = AllBoxes();
    boxes.erase(std::find(boxes.begin(), boxes.end(), this));
    // A box linked to itself has no successor to pass on. In a ring of A and B, deleting A links B
    // to itself, so B still acts as a radio button; null would turn it into a toggle.
    CCheckBoxView* after = mNext == this ? nullptr : mNext;
    for (CCheckBoxView* box : boxes)
        if (box->mNext == this)
            box->mNext = after;
    UFont::Dispose(mFont);
    UMemory::DisposeHandle(mTitle);
}

bool CCheckBoxView::IsLive() const
{
    return IsEnabled() && (GetState() == kViewInactive || GetState() == kViewActive);
}

void CCheckBoxView::SetTitle(const void* bytes, Uint32 length)
{
    if (!mTitle)
        mTitle = UMemory::NewHandleCopy(bytes, Int32(length));
    else
        UMemory::SetHandleData(mTitle, bytes, Int32(length));
    Refresh(GetBounds());
}

void CCheckBoxView::SetFont(SFontDesc* font)
{
    if (font != mFont) {
        UFont::Dispose(mFont);
        mFont = font;
    }
    Refresh(GetBounds());
}

void CCheckBoxView::SetStyle(Uint8 style)
{
    if (style == mStyle)
        return;
    mStyle = style;
    RefreshMark();
}

void CCheckBoxView::SetMark(Uint8 mark)
{
    if (mark == mMark)
        return;
    mMark = mark;
    // Sets the changed flag for each real change, whether it came from the user, the owner or the
    // clearing of a ring.
    SetOption2(true);
    RefreshMark();
}

void CCheckBoxView::RefreshMark()
{
    const SRect& b = GetBounds();
    const Int32 mid = b.top + b.Height() / 2;
    // A 12 x 12 square, 2 from the left and centred vertically: for bounds 20 high from 0 it
    // covers 4 to 16.
    Refresh({b.left + 2, mid - 6, b.left + 14, mid + 6});
}

void CCheckBoxView::UpdateLook()
{
    const Uint8 old = mLook;
    const bool focused = IsEnabled() && GetState() == kViewActive;
    if (focused != bool(mLook & kFocused)) {
        SetLookBit(kFocused, focused);
        if (focused)
            mLook &= Uint8(~(kPressed | kDimmed));
    }
    // Worked out after the focus, and a box that becomes dimmed also loses its press, so a later
    // release does nothing.
    const bool dimmed = !IsEnabled() || GetState() == kViewBlocked;
    if (dimmed != bool(mLook & kDimmed)) {
        SetLookBit(kDimmed, dimmed);
        if (dimmed)
            mLook &= Uint8(~kPressed);
    }
    // Compares with the look on entry, so bits that end up unchanged cause no redraw.
    if ((old ^ mLook) & (kFocused | kDimmed))
        Refresh(GetBounds());
}

bool CCheckBoxView::SetEnabled(bool enabled)
{
    if (!CView::SetEnabled(enabled))
        return false;
    UpdateLook();
    return true;
}

bool CCheckBoxView::SetState(Uint16 state)
{
    if (!CView::SetState(state))
        return false;
    UpdateLook();
    return true;
}

void CCheckBoxView::DrawLook(SGraphicsContext& context, const SCheckBoxInfo& info)
{
    if (mLook & kDimmed)
        UAppearance::DrawCheckBoxDisabled(&context, GetBounds(), info);
    else if (mLook & kPressed)
        UAppearance::DrawCheckBoxPressed(&context, GetBounds(), info);
    else if (mLook & kFocused)
        UAppearance::DrawCheckBoxFocused(&context, GetBounds(), info);
    else
        UAppearance::DrawCheckBox(&context, GetBounds(), info);
}

void CCheckBoxView::Draw(SGraphicsContext& context, const SRect&, Uint32)
{
    SCheckBoxInfo info;
    info.style = mStyle;
    info.value = mMark;
    UGraphics::SetFontDesc(&context, mFont);
    if (!mTitle) {
        DrawLook(context, info);
        return;
    }
    // info.title points into the handle, so the lock must last until DrawLook returns.
    StHandleLocker lock(mTitle);
    info.title = lock.Data();
    info.titleLength = UMemory::GetHandleSize(mTitle);
    DrawLook(context, info);
}

void CCheckBoxView::MouseDown(const SMouseEvent& event)
{
    CView::MouseDown(event);
    if (!IsLive())
        return;
    SetLookBit(kPressed, true);
    RefreshMark();
}

void CCheckBoxView::MouseLeave(const SMouseEvent& event)
{
    CView::MouseLeave(event);
    if (!IsPressed())
        return;
    // With the press dropped, a release outside changes nothing; MouseEnter sets it again if a
    // button is still down.
    SetLookBit(kPressed, false);
    RefreshMark();
}

void CCheckBoxView::MouseEnter(const SMouseEvent& event)
{
    CView::MouseEnter(event);
    const Uint8 buttons = kViewPrimaryDown | kViewSecondaryDown | kViewMiddleDown;
    if (IsPressed() || !(GetFlags() & buttons) || !IsLive())
        return;
    SetLookBit(kPressed, true);
    Refresh(GetBounds());
}

void CCheckBoxView::MouseUp(const SMouseEvent& event)
{
    CView::MouseUp(event);
    if (!IsPressed())
        return;
    SetLookBit(kPressed, false);
    RefreshMark();
    ApplyChange(true);
}

bool CCheckBoxView::KeyDown(const SKeyEvent& event)
{
    if (event.keyCode != kKeyCodeSpace || !IsLive())
        return false;
    ApplyChange(false);
    return true;
}

void CCheckBoxView::ApplyChange(bool byPointer)
{
    if (mNext) {
        // Choosing the radio button that is already marked neither changes it nor reports a hit.
        if (mMark != kMarkClear)
            return;
        // Stops at a box met before, so a wrongly linked ring cannot loop.
        std::vector<CCheckBoxView*> met{this};
        for (CCheckBoxView* box = mNext; box && std::find(met.begin(), met.end(), box) == met.end();
             box = box->mNext) {
            met.push_back(box);
            box->SetMark(kMarkClear);
        }
        SetMark(kMarkOn);
        Hit(kHitChanged, 1, 0);
        return;
    }
    if (!(mLook & kToggles))
        return;
    if (byPointer && !(GetFlags() & kViewMouseInside))
        return;
    // A mixed mark becomes clear, and the next change turns it on.
    SetMark(mMark == kMarkClear ? kMarkOn : kMarkClear);
    Hit(kHitChanged, 1, 0);
}

#include "framework/views/CIconButtonView.h"

#include "framework/base/UTimer.h"
#include "framework/ui/UAppearance.h"
#include "framework/ui/UIcon.h"
#include "framework/ui/UWindow.h"
#include "framework/views/CButtonView.h"

CIconButtonView::CIconButtonView(CViewHandler* owner, const SRect& bounds) : CView(owner, bounds) {}

CIconButtonView::CIconButtonView(CViewHandler* owner, const SRect& bounds, Uint32 value, CPstr title, Int32 iconID,
                                 Uint16 layout, SFontDesc* font)
    : CView(owner, bounds), mFont(font), mLayout(layout)
{
    SetTag(value);
    if (title)
        mTitle = UMemory::NewHandleCopy(title + 1, title[0]);
    URez::LoadItem(mIcon, kIconType, Uint32(iconID));
}

CIconButtonView::~CIconButtonView()
{
    UFont::Dispose(mFont);
    UMemory::DisposeHandle(mTitle);
    URez::ReleaseRef(mIcon);
    UTimer::Dispose(mFlashTimer);
}

bool CIconButtonView::IsLive() const
{
    return IsEnabled() && (GetState() == kViewInactive || GetState() == kViewActive);
}

void CIconButtonView::UpdateLook()
{
    const Uint8 before = mLook;
    const bool focused = IsEnabled() && GetState() == kViewActive;
    if (focused && !(mLook & kFocused))
        mLook &= ~(kFlashing | kPressed | kDimmed);
    mLook = focused ? (mLook | kFocused) : (mLook & ~kFocused);
    const bool dimmed = !IsEnabled() || GetState() == kViewBlocked;
    if (dimmed && !(mLook & kDimmed))
        mLook &= ~(kFlashing | kPressed);
    mLook = dimmed ? (mLook | kDimmed) : (mLook & ~kDimmed);
    if ((before ^ mLook) & (kFocused | kDimmed))
        Refresh(GetBounds());
}

bool CIconButtonView::SetEnabled(bool enabled)
{
    if (!CView::SetEnabled(enabled))
        return false;
    UpdateLook();
    return true;
}

bool CIconButtonView::SetState(Uint16 state)
{
    if (state == GetState())
        return false;
    CView::SetState(state);
    UpdateLook();
    return true;
}

void CIconButtonView::Draw(SGraphicsContext& context, const SRect&, Uint32)
{
    UGraphics::SetFontDesc(&context, mFont);
    SIconButtonInfo info;
    info.icon = mIcon.data;
    info.flags = mLayout;
    if (mTitle) {
        info.title = UMemory::Lock(mTitle);
        info.titleLength = UMemory::GetHandleSize(mTitle);
    }
    try {
        if (mLook & kDimmed)
            UAppearance::DrawIconButtonDisabled(&context, GetBounds(), info);
        else if (mLook & (kPressed | kFlashing))
            UAppearance::DrawIconButtonPressed(&context, GetBounds(), info);
        else if (mLook & kFocused)
            UAppearance::DrawIconButtonFocused(&context, GetBounds(), info);
        else
            UAppearance::DrawIconButton(&context, GetBounds(), info);
    } catch (...) {
        if (mTitle)
            UMemory::Unlock(mTitle);
        throw;
    }
    if (mTitle)
        UMemory::Unlock(mTitle);
}

void CIconButtonView::MouseDown(const SMouseEvent& event)
{
    CView::MouseDown(event);
    if (!IsLive())
        return;
    mLook |= kPressed; // a flash under way goes on
    Refresh(GetBounds());
}

void CIconButtonView::MouseLeave(const SMouseEvent& event)
{
    CView::MouseLeave(event);
    if (mLook & kPressed) {
        mLook &= ~kPressed;
        Refresh(GetBounds());
    }
}

void CIconButtonView::MouseEnter(const SMouseEvent& event)
{
    CView::MouseEnter(event);
    const bool held = GetFlags() & (kViewPrimaryDown | kViewSecondaryDown | kViewMiddleDown);
    if (!(mLook & kPressed) && held && IsLive()) {
        mLook |= kPressed;
        Refresh(GetBounds());
    }
}

void CIconButtonView::MouseUp(const SMouseEvent& event)
{
    CView::MouseUp(event);
    if (!(mLook & kPressed))
        return;
    mLook &= ~kPressed;
    Refresh(GetBounds());
    if (GetFlags() & kViewMouseInside)
        Hit(kHitAction, event.button, event.modifiers);
}

bool CIconButtonView::PressByKey(const SKeyEvent& event)
{
    if (!IsLive())
        return false;
    if (!(mLook & kFlashing)) {
        mLook = (event.modifiers & kModifierAlt) ? (mLook | kAlt) : (mLook & ~kAlt);
        Flash();
    }
    return true;
}

bool CIconButtonView::KeyDown(const SKeyEvent& event)
{
    if (event.keyCode != kKeyCodeReturn && event.keyCode != kKeyCodeEnter)
        return false;
    return PressByKey(event);
}

void CIconButtonView::Flash()
{
    if (mLook & kFlashing)
        return;
    UTimer::Dispose(mFlashTimer);
    mFlashTimer = UTimer::StartNew(&CView::TimerProc, this, 150, false);
    mLook |= kFlashing;
    if (!(mLook & kPressed))
        Refresh(GetBounds());
}

void CIconButtonView::Timer(STimer* timer)
{
    if (!timer || timer != mFlashTimer)
        return;
    UTimer::Dispose(mFlashTimer);
    mFlashTimer = nullptr;
    if (!(mLook & kFlashing))
        return;
    mLook &= ~kFlashing;
    Refresh(GetBounds());
    Hit((mLook & kAlt) ? kHitAltAction : kHitAction, 1, 0);
}

void CIconButtonView::SetTitle(const void* bytes, Uint32 length)
{
    if (!mTitle)
        mTitle = UMemory::NewHandleCopy(bytes, Int32(length));
    else
        UMemory::SetHandleData(mTitle, bytes, Int32(length));
    Refresh(GetBounds());
}

void CIconButtonView::SetFont(SFontDesc* font)
{
    if (font != mFont) {
        UFont::Dispose(mFont);
        mFont = font;
    }
    Refresh(GetBounds());
}

void CIconButtonView::SetLayoutOptions(Uint16 options)
{
    if (options == mLayout)
        return;
    mLayout = options;
    Refresh(GetBounds());
}

void CIconButtonView::SetIconID(Int32 id)
{
    URez::LoadItem(mIcon, kIconType, Uint32(id));
    Refresh(GetBounds());
}

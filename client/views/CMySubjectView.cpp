/*
 * Paints a labelled subject line that works as a push button. The mouse methods switch mPressed,
 * from which Draw chooses the raised or the filled look, and a release inside the pressed view
 * sends the hit. The text lives in a memory handle that the view owns: SetText creates or refills
 * it, and the destructor disposes of it.
 */
#include "client/views/CMySubjectView.h"

#include "framework/ui/UAppearance.h"
#include "framework/ui/UFont.h"
#include "framework/ui/UGraphics.h"
#include "framework/ui/UWindow.h"

namespace {
const Uint8 kLabel[] = "Subject:";
constexpr Int32 kSubjectOffset = 60;
} // namespace

CMySubjectView::CMySubjectView(CViewHandler* owner, const SRect& bounds) : CView(owner, bounds) {}

CMySubjectView::~CMySubjectView() { UMemory::DisposeHandle(mText); }

void CMySubjectView::SetText(const void* bytes, Uint32 length)
{
    // The first text creates the handle; later ones reuse it.
    if (!mText)
        mText = UMemory::NewHandleCopy(bytes, Int32(length));
    else
        UMemory::SetHandleData(mText, bytes, Int32(length));
    Refresh(GetBounds());
}

bool CMySubjectView::IsLive() const
{
    // A view in the inactive state still takes presses; a disabled one does not.
    return IsEnabled() && (GetState() == kViewInactive || GetState() == kViewActive);
}

void CMySubjectView::SetPressed(bool pressed)
{
    mPressed = pressed;
    Refresh(GetBounds());
}

void CMySubjectView::Draw(SGraphicsContext& context, const SRect&, Uint32)
{
    const SRect& b = GetBounds();
    SColor c;
    UGraphics::ResetPen(&context);
    UGraphics::GetSystemColor(kColorRoleDarkShadow, c);
    UGraphics::SetColor(&context, c);
    UGraphics::FrameRect(&context, b);

    const SRect inner = {b.left + 1, b.top + 1, b.right - 1, b.bottom - 1};
    SColor text;
    if (!mPressed) {
        UAppearance::DrawRaisedBox(&context, inner, nullptr);
        UGraphics::GetSystemColor(kColorRoleButtonText, text);
    } else {
        UGraphics::GetSystemColor(kColorRoleShadow, c);
        UGraphics::SetColor(&context, c);
        UGraphics::FillRect(&context, inner);
        text = {0xFFFF, 0xFFFF, 0xFFFF};
    }
    UGraphics::SetColor(&context, text);
    UGraphics::SetFont(&context, SFontFace(kFontDefault), 0, 9, kFontBold);
    SRect r = {inner.left + 10, b.top, inner.right - 1, inner.bottom};
    UGraphics::DrawTextLine(&context, r, kLabel, sizeof kLabel - 1, 0, kAlignLeft | kAlignCenterV);
    // Without a text only the box and its label are drawn.
    if (!mText)
        return;
    // With a left bound of 0 the label starts at 11 and the subject at 71.
    r.left += kSubjectOffset;
    const Uint32 length = UMemory::GetHandleSize(mText);
    const Uint8* bytes = UMemory::Lock(mText);
    // The handle must be unlocked on both ways out, so an exception from drawing is caught, the
    // lock undone and the exception passed on.
    try {
        UGraphics::DrawTruncText(&context, r, bytes, length, 0, kAlignLeft | kAlignCenterV);
    } catch (...) {
        UMemory::Unlock(mText);
        throw;
    }
    UMemory::Unlock(mText);
}

void CMySubjectView::MouseDown(const SMouseEvent& event)
{
    CView::MouseDown(event);
    if (IsLive())
        SetPressed(true);
}

void CMySubjectView::MouseEnter(const SMouseEvent& event)
{
    CView::MouseEnter(event);
    // Coming back with any of the three buttons still down presses the view again, which undoes
    // the release made by MouseLeave.
    const bool held = GetFlags() & (kViewPrimaryDown | kViewSecondaryDown | kViewMiddleDown);
    if (!mPressed && held && IsLive())
        SetPressed(true);
}

void CMySubjectView::MouseLeave(const SMouseEvent& event)
{
    CView::MouseLeave(event);
    if (mPressed)
        SetPressed(false);
}

void CMySubjectView::MouseUp(const SMouseEvent& event)
{
    CView::MouseUp(event);
    // After the pointer has left, mPressed is already false, so letting go outside sends no hit.
    if (!mPressed)
        return;
    SetPressed(false);
    // Holding Alt during the release selects the alternative hit.
    if (GetFlags() & kViewMouseInside)
        Hit((event.modifiers & kModifierAlt) ? kHitAltAction : kHitAction, 1, 0);
}

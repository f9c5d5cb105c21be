/*
 * Draws one of two stored Pascal strings, with mTimer as the switch: while it is set the task line
 * shows, otherwise the connection line. MouseDown merely raises a hit; the task line appears when
 * Click is called in answer, and Timer takes it away again.
 */
#include "client/views/CMyConnectedInfoView.h"

#include "framework/base/UMemory.h"
#include "framework/base/UTimer.h"
#include "framework/ui/UAppearance.h"
#include "framework/ui/UFont.h"
#include "framework/ui/UGraphics.h"

namespace {

constexpr Uint32 kTaskLineMs = 2000;

// The length byte is at most 255, so a line fits its 256-byte buffer. Null becomes an empty line.
void CopyLine(Uint8* out, CPstr text)
{
    out[0] = text ? text[0] : 0;
    if (out[0])
        UMemory::Copy(out + 1, text + 1, out[0]);
}

} // namespace

CMyConnectedInfoView::CMyConnectedInfoView(CViewHandler* owner, const SRect& bounds, CPstr text, SFontDesc* font)
    : CView(owner, bounds), mFont(font)
{
    if (text && text[0]) {
        CopyLine(mConnectionText, text);
        SetTooltipText(mConnectionText, nullptr);
    }
}

CMyConnectedInfoView::~CMyConnectedInfoView()
{
    UTimer::Dispose(mTimer);
    UFont::Dispose(mFont);
}

void CMyConnectedInfoView::SetConnectionText(CPstr text)
{
    CopyLine(mConnectionText, text);
    SetTooltipText(mConnectionText, nullptr);
    if (!mTimer)
        Refresh(GetBounds());
}

void CMyConnectedInfoView::SetTaskText(CPstr text) { CopyLine(mTaskText, text); }

void CMyConnectedInfoView::Click()
{
    if (!mTaskText[0])
        return;
    // A second click fires the running timer early instead of starting another.
    if (mTimer) {
        UTimer::Fire(mTimer);
        return;
    }
    mTimer = UTimer::StartNew(&CView::TimerProc, this, kTaskLineMs, false);
    Refresh(GetBounds());
}

void CMyConnectedInfoView::Timer(STimer* timer)
{
    if (!timer || timer != mTimer)
        return;
    UTimer::Dispose(mTimer);
    // Cleared before the refresh, since Draw picks the line by this pointer.
    mTimer = nullptr;
    Refresh(GetBounds());
}

void CMyConnectedInfoView::MouseDown(const SMouseEvent& event)
{
    CView::MouseDown(event);
    Hit(kHitAction, 1, 0);
}

void CMyConnectedInfoView::Draw(SGraphicsContext& context, const SRect& update, Uint32 depth)
{
    CView::Draw(context, update, depth);
    const SRect& b = GetBounds();
    UAppearance::DrawSunkenBox(&context, b, nullptr);
    UGraphics::SetFontDesc(&context, mFont);
    const Uint8* line = mTimer ? mTaskText : mConnectionText;
    if (!line[0])
        return;
    // A view without a font takes its alignment from the default font.
    const Int32 justification = UFont::GetAttribute(mFont ? mFont : UFont::GetDefault());
    UGraphics::DrawTextBox(&context, {b.left + 3, b.top + 1, b.right - 3, b.bottom - 1}, nullptr, line + 1, line[0],
                           0, Uint32(justification));
}

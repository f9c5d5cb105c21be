#include "framework/views/CButtonView.h"

#include "framework/ui/UAppearance.h"
#include "framework/ui/UWindow.h"

namespace {
constexpr CPressableView::SLookBits kLookBits = {
    kButtonFocused, kButtonPressed, kButtonFlashing, kButtonAlt, kButtonDimmed, true, true,
};
}

CButtonView::CButtonView(CViewHandler* owner, const SRect& bounds) : CPressableView(owner, bounds, kLookBits)
{
    SetCanFocus(true);
}

CButtonView::~CButtonView()
{
    UFont::Dispose(mFont);
    UMemory::DisposeHandle(mTitle);
}

void CButtonView::Draw(SGraphicsContext& context, const SRect&, Uint32)
{
    UGraphics::SetFontDesc(&context, mFont);
    SPushButtonInfo info;
    info.flags = (GetLook() & kButtonDefault) ? Uint32(kPushButtonDefault) : 0u;
    if (mTitle) {
        info.title = UMemory::Lock(mTitle);
        info.titleLength = UMemory::GetHandleSize(mTitle);
    }
    try {
        if (GetLook() & kButtonDimmed)
            UAppearance::DrawPushButtonDisabled(&context, GetBounds(), info);
        else if (GetLook() & (kButtonPressed | kButtonFlashing))
            UAppearance::DrawPushButtonPressed(&context, GetBounds(), info);
        else if (GetLook() & kButtonFocused)
            UAppearance::DrawPushButtonFocused(&context, GetBounds(), info);
        else
            UAppearance::DrawPushButton(&context, GetBounds(), info);
    } catch (...) {
        if (mTitle)
            UMemory::Unlock(mTitle);
        throw;
    }
    if (mTitle)
        UMemory::Unlock(mTitle);
}

void CButtonView::SetTitle(const void* bytes, Uint32 length)
{
    if (!mTitle)
        mTitle = UMemory::NewHandleCopy(bytes, Int32(length));
    else
        UMemory::SetHandleData(mTitle, bytes, Int32(length));
    Refresh(GetBounds());
}

void CButtonView::SetFont(SFontDesc* font)
{
    if (font != mFont) {
        UFont::Dispose(mFont);
        mFont = font;
    }
    Refresh(GetBounds());
}

void CButtonView::SetDefault(bool on)
{
    if (on == bool(GetLook() & kButtonDefault))
        return;
    SetLook(kButtonDefault, on);
    Refresh(GetBounds());
}

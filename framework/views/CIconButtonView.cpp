#include "framework/views/CIconButtonView.h"

#include "framework/ui/UAppearance.h"
#include "framework/ui/UIcon.h"
#include "framework/ui/UWindow.h"

namespace {
// A click never reports the alt action, and a click during a flash lets it go on.
using V = CIconButtonView;
constexpr CPressableView::SLookBits kLookBits = {V::kFocused, V::kPressed, V::kFlashing, V::kAlt, V::kDimmed, false, false};
}

CIconButtonView::CIconButtonView(CViewHandler* owner, const SRect& bounds) : CPressableView(owner, bounds, kLookBits)
{
}

CIconButtonView::CIconButtonView(CViewHandler* owner, const SRect& bounds, Uint32 value, CPstr title, Int32 iconID,
                                 Uint16 layout, SFontDesc* font)
    : CPressableView(owner, bounds, kLookBits), mFont(font), mLayout(layout)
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
        if (GetLook() & kDimmed)
            UAppearance::DrawIconButtonDisabled(&context, GetBounds(), info);
        else if (GetLook() & (kPressed | kFlashing))
            UAppearance::DrawIconButtonPressed(&context, GetBounds(), info);
        else if (GetLook() & kFocused)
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

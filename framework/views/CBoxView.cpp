/*
 * Draws one of several box styles around its bounds and owns the title handle and font that the
 * group box style uses. The setters replace these and ask for a redraw, and Draw picks the
 * appearance call from the style.
 */
#include "framework/views/CBoxView.h"

#include "framework/ui/UAppearance.h"

CBoxView::CBoxView(CViewHandler* owner, const SRect& bounds, Uint16 style, CPstr title, SFontDesc* font)
    : CView(owner, bounds), mFont(font), mStyle(style)
{
    // The first byte is the length and the text follows it.
    if (title)
        mTitle = UMemory::NewHandleCopy(title + 1, title[0]);
}

CBoxView::~CBoxView()
{
    UFont::Dispose(mFont);
    UMemory::DisposeHandle(mTitle);
}

void CBoxView::SetTitle(const void* bytes, Uint32 length)
{
    if (!mTitle)
        mTitle = UMemory::NewHandleCopy(bytes, Int32(length));
    else
        UMemory::SetHandleData(mTitle, bytes, Int32(length));
    Refresh(GetBounds());
}

void CBoxView::SetFont(SFontDesc* font)
{
    // Setting the font already held must not dispose it, as it stays in use.
    if (font != mFont) {
        UFont::Dispose(mFont);
        mFont = font;
    }
    Refresh(GetBounds());
}

void CBoxView::SetStyle(Uint16 style)
{
    if (style == mStyle)
        return;
    mStyle = style;
    Refresh(GetBounds());
}

void CBoxView::Draw(SGraphicsContext& context, const SRect&, Uint32)
{
    switch (mStyle) {
    case 1: UAppearance::DrawSunkenBox(&context, GetBounds(), nullptr); return;
    case 2:
    case 4: UAppearance::DrawRaisedBox(&context, GetBounds(), nullptr); return;
    case 3: UAppearance::DrawEtchedFrame(&context, GetBounds()); return;
    default: break;
    }
    if (!mTitle) {
        UAppearance::DrawGroupBox(&context, GetBounds(), nullptr, 0);
        return;
    }
    UGraphics::SetFontDesc(&context, mFont);
    const Uint8* title = UMemory::Lock(mTitle);
    // The title stays locked while it is drawn, and an exception must not leave it locked.
    try {
        UAppearance::DrawGroupBox(&context, GetBounds(), title, UMemory::GetHandleSize(mTitle));
    } catch (...) {
        UMemory::Unlock(mTitle);
        throw;
    }
    UMemory::Unlock(mTitle);
}

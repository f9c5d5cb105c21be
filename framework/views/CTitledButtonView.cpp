/*
 * Owns a button's title and font and redraws the button after each change to either.
 */
#include "framework/views/CTitledButtonView.h"

CTitledButtonView::CTitledButtonView(CViewHandler* owner, const SRect& bounds, const SLookBits& bits, CPstr title,
                                     SFontDesc* font)
    : CPressableView(owner, bounds, bits), mFont(font)
{
    // A null title leaves the handle null until SetTitle makes it.
    if (title)
        mTitle = UMemory::NewHandleCopy(title + 1, title[0]);
}

CTitledButtonView::~CTitledButtonView()
{
    UFont::Dispose(mFont);
    UMemory::DisposeHandle(mTitle);
}

void CTitledButtonView::SetTitle(const void* bytes, Uint32 length)
{
    if (!mTitle)
        mTitle = UMemory::NewHandleCopy(bytes, Int32(length));
    else
        UMemory::SetHandleData(mTitle, bytes, Int32(length));
    Refresh(GetBounds());
}

void CTitledButtonView::SetFont(SFontDesc* font)
{
    // Passing the font already held must not dispose it; the redraw still follows.
    if (font != mFont) {
        UFont::Dispose(mFont);
        mFont = font;
    }
    Refresh(GetBounds());
}

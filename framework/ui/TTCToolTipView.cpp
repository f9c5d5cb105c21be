/*
 * Draws the tip's text centred in its own font, which it creates and disposes of.
 */
#include "framework/ui/TTCToolTipView.h"

#include "framework/ui/UFont.h"
#include "framework/ui/UGraphics.h"

#include <cstring>

namespace {
// The small system face at 9 points.
constexpr Int32 kTipFace = -1;
constexpr Int32 kTipSize = 9;
} // namespace

TTCToolTipView::TTCToolTipView(CViewHandler* owner, const SRect& bounds) : CView(owner, bounds)
{
    mFont = UFont::New(kTipFace, kTipSize, 0);
    UFont::SetColor(mFont, kColorBlack);
    SetSizing(kSizeRightFollowsRight | kSizeBottomFollowsBottom);
}

TTCToolTipView::~TTCToolTipView()
{
    UFont::Dispose(mFont);
}

void TTCToolTipView::SetText(CPstr text)
{
    // The comparison includes the length byte, so a text and its longer continuation differ; an
    // unchanged text causes no redraw. A length of 255 plus that byte exactly fills mText.
    if (std::memcmp(mText, text, text[0] + 1) == 0)
        return;
    std::memcpy(mText, text, text[0] + 1);
    Refresh(GetBounds());
}

void TTCToolTipView::Draw(SGraphicsContext& context, const SRect&, Uint32)
{
    UGraphics::SetFontDesc(&context, mFont);
    UGraphics::DrawTextLine(&context, GetBounds(), mText + 1, mText[0], 0, kAlignCenterH | kAlignCenterV);
}

#include "client/windows/about/MyClickPicWindow.h"

#include "client/app/MyAppFonts.h"
#include "client/views/CMyClickPicView.h"
#include "framework/ui/CWindow.h"
#include "framework/ui/UFont.h"
#include "framework/ui/UGraphics.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CLabelView.h"

#include <memory>

CWindow* NewClickPicWindow(const SRect& bounds, Int32 pictureID, CPstr caption)
{
    auto window = std::make_unique<CWindow>(bounds, kWindowLayerModal, 0, 1, nullptr);
    const SRect whole = {0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top};
    if (!caption) {
        auto* picture = new CMyClickPicView(window.get(), whole, pictureID);
        picture->SetVisible(true);
        return window.release();
    }
    auto* container = new CContainerView(window.get(), whole);
    container->SetVisible(true);
    auto* picture = new CMyClickPicView(container, whole, pictureID);
    picture->SetVisible(true);
    SFontDesc* font = gAppFont1 ? UFont::Clone(gAppFont1) : UFont::New(SFontFace(kFontSans), 9, 0);
    UFont::SetLocked(font, false);
    UFont::SetColor(font, {0xFFFF, 0xFFFF, 0xFFFF});
    auto* label = new CLabelView(container, {2, 22, whole.right, 38}, caption, font);
    label->SetVisible(true);
    return window.release();
}

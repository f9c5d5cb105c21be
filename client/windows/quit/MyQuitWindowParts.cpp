#include "client/windows/quit/MyQuitWindowParts.h"

#include "client/views/CMyEscapeButton.h"
#include "framework/base/UPString.h"
#include "framework/base/UText.h"
#include "framework/ui/CWindow.h"
#include "framework/ui/UAlert.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CIconView.h"
#include "framework/views/CLabelView.h"

#include <cstring>

namespace MyQuitWindowParts {

namespace {

CContainerView* Root(CWindow* window)
{
    return static_cast<CContainerView*>(window->GetView());
}

} // namespace

CLabelView* Build(CWindow* window, CPstr title, Int32 width, Int32 height, const SRect& labelBounds,
                  const void* text, Uint32 length)
{
    window->SetTitle(title);
    window->SetAutoBounds(kPlaceCentre, 0);
    auto* root = new CContainerView(window, {0, 0, width, height});
    root->SetVisible(true);
    auto* icon = new CIconView(root, {10, 10, 42, 42});
    icon->SetIconID(kAlertIconCaution);
    icon->SetVisible(true);
    auto* label = new CLabelView(root, labelBounds);
    if (text)
        label->SetText(text, length);
    label->SetVisible(true);
    return label;
}

void AddButtons(CWindow* window, const SButton* buttons, Uint32 count)
{
    CContainerView* root = Root(window);
    for (Uint32 i = 0; i < count; ++i) {
        auto* b = new CMyEscapeButton(root, buttons[i].bounds);
        b->SetTitle(buttons[i].title, Uint32(std::strlen(buttons[i].title)));
        b->SetID(buttons[i].hit);
        b->SetVisible(true);
        if (buttons[i].hit == 2)
            root->SetCancelButton(b);
        if (buttons[i].hit == 1) {
            b->SetDefault(true);
            root->SetDefaultButton(b);
        }
    }
}

CPstr Plural(Uint32 count)
{
    return count > 1 ? "s"_pstr : ""_pstr;
}

} // namespace MyQuitWindowParts

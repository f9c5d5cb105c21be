/*
 * Builds a visible icon button in a container, with its id and tooltip set before it is returned.
 */
#include "client/views/MyIconButtons.h"

#include "framework/base/UPString.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CIconButtonView.h"

namespace MyIconButtons {

CIconButtonView* New(CContainerView* container, const SRect& bounds, Uint32 value, Uint32 id, Int32 icon,
                     const char* tip)
{
    auto* button = new CIconButtonView(container, bounds, value, nullptr, icon, 0, nullptr);
    button->SetID(id);
    // A Pascal string: the length byte leaves 63 for the tip.
    Uint8 text[64];
    UPString::FromCString(text, tip, sizeof(text));
    button->SetTooltipText(text, nullptr);
    button->SetVisible(true);
    return button;
}

} // namespace MyIconButtons

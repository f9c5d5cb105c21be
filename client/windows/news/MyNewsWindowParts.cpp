#include "client/windows/news/MyNewsWindowParts.h"

#include "client/windows/files/CMyItemsWin.h"
#include "framework/base/UPString.h"
#include "framework/ui/UWindow.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CIconButtonView.h"
#include "framework/views/CTabbedItemsView.h"

namespace MyNewsWindowParts {

CContainerView* MakeFrame(CMyItemsWin& window)
{
    window.SetIcon(231);
    window.SetTitle(reinterpret_cast<CPstr>("\x04News"));
    UWindow::SetSizeLimits(window.GetRecord(), 230, 150, 32767, 32767);
    return window.GetContainer();
}

CIconButtonView* NewButton(CContainerView* container, const SRect& bounds, Uint32 id, Int32 icon, const char* tip)
{
    auto* button = new CIconButtonView(container, bounds, id, nullptr, icon, 0, nullptr);
    button->SetID(id);
    Uint8 text[64];
    UPString::FromCString(text, tip, sizeof(text));
    button->SetTooltipText(text, nullptr);
    button->SetVisible(true);
    return button;
}

void SetButtonEnabled(CIconButtonView* button, bool enabled)
{
    if (button && button->IsEnabled() != enabled) {
        button->SetEnabled(enabled);
        button->Refresh(button->GetBounds());
    }
}

void SetButtonShown(CIconButtonView* button, bool shown)
{
    if (button && button->IsVisible() != shown) {
        button->SetVisible(shown);
        button->Refresh(button->GetBounds());
    }
}

void RestoreColumns(CTabbedItemsView& view, const Uint8 (&percents)[2])
{
    if (percents[0] == 0 && percents[1] == 0)
        return;
    Uint8 first = percents[0], second = percents[1];
    CPtrList list;
    list.AddItem(&first);
    list.AddItem(&second);
    view.SetTabPercents(list);
}

void SaveColumns(CTabbedItemsView& view, Uint8 (&percents)[2])
{
    percents[0] = view.GetTabPercent(1);
    percents[1] = view.GetTabPercent(2);
}

} // namespace MyNewsWindowParts

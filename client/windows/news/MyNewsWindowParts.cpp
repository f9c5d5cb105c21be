#include "client/windows/news/MyNewsWindowParts.h"

#include "client/views/MyIconButtons.h"
#include "client/windows/files/CMyItemsWin.h"
#include "framework/ui/UWindow.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CIconButtonView.h"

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
    return MyIconButtons::New(container, bounds, id, id, icon, tip);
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

} // namespace MyNewsWindowParts

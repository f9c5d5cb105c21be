#include "client/windows/news/MyNewsWindowParts.h"

#include "client/windows/files/CMyItemsWin.h"
#include "framework/ui/UWindow.h"

namespace MyNewsWindowParts {

CContainerView* MakeFrame(CMyItemsWin& window)
{
    window.SetIcon(231);
    window.SetTitle(reinterpret_cast<CPstr>("\x04News"));
    UWindow::SetSizeLimits(window.GetRecord(), 230, 150, 32767, 32767);
    return window.GetContainer();
}

} // namespace MyNewsWindowParts

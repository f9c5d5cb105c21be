#include "client/windows/news/MyNewsWindowParts.h"

#include "client/windows/files/CMyItemsWin.h"
#include "framework/ui/UWindow.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/CSelectableItemsView.h"

namespace MyNewsWindowParts {

namespace {
constexpr Uint16 kScrollerOptions = 0x36;
constexpr Uint16 kItemBehaviour = 0x61;
constexpr Uint16 kPlaceInWorkArea = 1;
} // namespace

CContainerView* MakeFrame(CMyItemsWin& window)
{
    window.SetIcon(231);
    window.SetTitle(reinterpret_cast<CPstr>("\x04News"));
    UWindow::SetSizeLimits(window.GetRecord(), 230, 150, 32767, 32767);
    return window.GetContainer();
}

CScrollerView* MakeScroller(CContainerView* container)
{
    auto* scroller = new CScrollerView(container, {-1, 30, 301, 301}, kScrollerOptions, 0);
    scroller->SetSizing(kSizeRightFollowsRight | kSizeBottomFollowsBottom);
    scroller->SetCanFocus(true);
    scroller->SetVisible(true);
    return scroller;
}

void SetUpView(CSelectableItemsView& view, Uint32 viewID)
{
    view.SetItemBehaviour(kItemBehaviour);
    view.SetSizing(kSizeRightFollowsRight | kSizeHeightFollowsContent);
    view.SetCanFocus(true);
    view.SetID(viewID);
    view.SetVisible(true);
}

void RestoreBounds(CWindow& window, const SRect& stored)
{
    if (stored.right > stored.left && stored.bottom > stored.top) {
        window.SetWindowBounds(stored);
        window.SetAutoBounds(kPlaceInWorkArea, 0);
    } else {
        window.SetAutoBounds(kPlaceCentre, 0);
    }
}

} // namespace MyNewsWindowParts

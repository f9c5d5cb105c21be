/*
 * Lays out a bar with two buttons above a scrolled task list and keeps the buttons in step with
 * the selected task. Window and list know each other: the list is given the window through
 * SetWindow, and the window asks the list for its selection, so the destructor has to cut that
 * tie. UpdateButtons sorts the selected task into kill only, transfer or neither.
 */
#include "client/windows/tasks/CMyTasksWin.h"

#include "client/app/MyClientIDs.h"
#include "client/tasks/CMyDummyTask.h"
#include "client/tasks/CMyGetBannerTask.h"
#include "client/tasks/CMyGetTrackServListTask.h"
#include "client/tasks/CMyTask.h"
#include "client/tasks/MyTaskKinds.h"
#include "client/views/CMyTaskListView.h"
#include "framework/base/UPString.h"
#include "framework/views/CBoxView.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CIconButtonView.h"
#include "framework/views/CScrollerView.h"

namespace {

constexpr Int32 kWidth = 250, kHeight = 120, kBarHeight = 30;

// The button starts disabled, as no task is selected yet; UpdateButtons decides later. hit becomes
// the view's ID.
CIconButtonView* NewButton(CContainerView* root, const SRect& r, Int32 icon, Uint32 hit, CPstr tooltip)
{
    auto* b = new CIconButtonView(root, r);
    b->SetIconID(icon);
    b->SetTooltipText(tooltip, nullptr);
    b->SetEnabled(false);
    b->SetVisible(true);
    b->SetID(hit);
    return b;
}

// Steps of the connection and the automatic fetches: they can be killed
// and have nothing to begin.
bool KillOnly(CMyTask* task)
{
    if (MyTaskKinds::IsConnectionStep(task) || dynamic_cast<CMyGetTrackServListTask*>(task))
        return true;
    // A banner fetch counts only when it is automatic, and a dummy task only while it waits for
    // the agreement.
    if (auto* banner = dynamic_cast<CMyGetBannerTask*>(task))
        return banner->IsAutomatic();
    if (auto* dummy = dynamic_cast<CMyDummyTask*>(task))
        return dummy->IsWaitingForAgreement();
    return false;
}

} // namespace

CMyTasksWin::CMyTasksWin(CWindow* parent) : CWindow({0, 0, kWidth, kHeight}, kWindowLayerDocument, 7, 0, parent)
{
    SetIcon(416);
    SetTitle("Tasks"_pstr);
    UWindow::SetSizeLimits(GetRecord(), 270, 100, 32767, 32767);
    auto* root = new CContainerView(this, {0, 0, kWidth, kHeight});
    root->SetVisible(true);
    mBar = new CBoxView(root, {0, 0, kWidth, kBarHeight});
    mBar->SetStyle(2);
    mBar->SetSizing(kSizeRightFollowsRight);
    mBar->SetVisible(true);
    mKill = NewButton(root, {3, 3, 27, 27}, 412, kCmdKillTask, "Kill Task"_pstr);
    mBegin = NewButton(root, {30, 3, 54, 27}, 216, kCmdBeginTask, "Begin Task"_pstr);
    // Reaches one pixel past the left, right and bottom edges, so a frame line on those sides
    // falls outside the content.
    mScroller = new CScrollerView(root, {-1, kBarHeight, kWidth + 1, kHeight + 1},
                                  kScrollerVerticalBar | 0x04 | kScrollerPlainFrame | kScrollerNoFocusRing |
                                      kScrollerNoBackground,
                                  0);
    mScroller->SetSizing(kSizeRightFollowsRight | kSizeBottomFollowsBottom);
    mScroller->SetCanFocus(true);
    mScroller->SetVisible(true);
    root->SetFocusView(mScroller);
    // The 10 by 10 bounds are temporary: the size to fill can be asked for only once the list sits
    // in the scroller.
    mList = new CMyTaskListView(mScroller, {0, 0, 10, 10});
    SRect visible;
    mScroller->GetViewVisibleBounds(mList, visible);
    mList->SetBounds({0, 0, visible.right - visible.left, visible.bottom - visible.top});
    mList->SetItemBehaviour(0x41);
    mList->SetCanFocus(true);
    mList->SetSizing(kSizeRightFollowsRight | kSizeHeightFollowsContent);
    mList->SetWindow(this);
    mList->SetVisible(true);
}

CMyTasksWin::~CMyTasksWin()
{
    // The list must not call back into a window that is going.
    if (mList)
        mList->SetWindow(nullptr);
}

CMyTask* CMyTasksWin::GetSelectedTask()
{
    return mList ? mList->GetSelectedTask() : nullptr;
}

void CMyTasksWin::UpdateButtons()
{
    CMyTask* task = GetSelectedTask();
    bool kill = false, begin = false;
    // KillOnly is asked first, so a task it accepts cannot be begun even if it also counts as a
    // transfer. With no selection, or a task of neither sort, both buttons end up disabled.
    if (task && KillOnly(task)) {
        kill = true;
    } else if (task && MyTaskKinds::IsTransfer(task)) {
        kill = true;
        // Only a transfer still at stage 0 can be begun; at a later stage Kill Task alone remains.
        begin = task->stage == 0;
    }
    mKill->SetEnabled(kill);
    mBegin->SetEnabled(begin);
}

void CMyTasksWin::HandleZoom()
{
    SRect r;
    GetBounds(r);
    // Keeps the present width and asks for the full height of the rows plus 31, the bar's 30 and
    // one pixel more: rows 200 high ask for 231.
    const SPoint ideal = {r.right - r.left, mList->GetFullHeight() + 31};
    SRect zoomed;
    // The window keeps its bounds when no zoomed ones are given.
    if (UWindow::GetZoomBounds(GetRecord(), ideal, zoomed))
        SetWindowBounds(zoomed);
}

/*
 * Builds the toolbar window with its command buttons and status line, and keeps it in step with
 * the connection, the user's access and its own window state. One table ties each button of the
 * row to its icon and command, and GetButton turns a command into its view for the show, enable
 * and query calls. FitToBanner sizes the window and then has Dock place the views.
 * WindowStateChanged calls it, and also hides or restores the program's other windows as this one
 * is minimised or brought back.
 */
#include "client/windows/toolbar/CMyBannerToolbarWin.h"

#include "client/app/CMyApplication.h"
#include "client/app/MyAppFonts.h"
#include "client/app/MyClientIDs.h"
#include "client/tasks/CMyTask.h"
#include "client/views/CMyConnectedInfoView.h"
#include "client/views/CMyUserListView.h"
#include "client/windows/chat/CMyUserListWin.h"
#include "framework/base/UPString.h"
#include "framework/base/UText.h"
#include "framework/net/UAccessBits.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CIconButtonView.h"

namespace {

struct SButtonRow {
    const char* tooltip;
    Int32 icon;
    Uint32 hit;
};

// The order here is the order on screen from left to right. The kIndex values below count into it,
// so a moved entry needs its index changed too.
constexpr SButtonRow kTable[CMyBannerToolbarWin::kTableButtons] = {
    {"Options", 419, kCmdOptions},      {"Servers", 233, kCmdServers},
    {"Users", 237, kCmdUsers},          {"Public Chat", 238, kCmdPublicChat},
    {"News", 236, kCmdNews},            {"Msg Board", 429, kCmdMsgBoard},
    {"Files", 235, kCmdFiles},          {"Tasks", 416, kCmdTasks},
    {"Broadcast", 239, kCmdBroadcast},  {"New Account", 234, kCmdNewAccount},
    {"Open Account", 418, kCmdOpenAccount}, {"Administer Accounts", 200, kCmdAdminAccounts},
};

// Positions in kTable, counted from 0. Broadcast to Administer Accounts must stay neighbours,
// because the constructor hides them as one range, 8 to 11.
enum : Uint32 {
    kIndexPublicChat = 3,
    kIndexBroadcast = 8,
    kIndexNewAccount = 9,
    kIndexOpenAccount = 10,
    kIndexAdminAccounts = 11,
};

constexpr Int32 kWidth = 430, kHeight = 46;

// One window, so the two flags of its state changes are the program's.
bool gWasActive = true;
bool gWasMinimised = false;

CIconButtonView* NewButton(CContainerView* root, const SRect& r, const char* tooltip, Int32 icon, Uint32 hit,
                           bool focusable)
{
    auto* b = new CIconButtonView(root, r);
    b->SetCanFocus(focusable);
    b->SetIconID(icon);
    Uint8 tip[64];
    UText::FormatPString(tip, sizeof(tip), "%s", tooltip);
    b->SetTooltipText(tip, nullptr);
    b->SetID(hit);
    return b;
}

bool ButtonsOnTop()
{
    return gApp && (gApp->options.opt & kOptToolbarButtonsOnTop) != 0;
}

} // namespace

// Gives the views their first places only; Dock moves them at the first layout.
CMyBannerToolbarWin::CMyBannerToolbarWin() : CWindow({0, 0, kWidth, kHeight}, kWindowLayerFloating, 1, 1, nullptr)
{
    SetIcon(210);
    SetTitle("Mirolan Connect"_pstr);
    mRoot = new CContainerView(this, {0, 0, kWidth, kHeight});
    mRoot->SetVisible(true);
    for (Uint32 i = 0; i < kTableButtons; ++i) {
        // Buttons are 24 wide in steps of 27: index 3 runs from 87 to 111.
        const Int32 left = 6 + 27 * Int32(i);
        mTable[i] = NewButton(mRoot, {left, 3, left + 24, 27}, kTable[i].tooltip, kTable[i].icon, kTable[i].hit, true);
        mTable[i]->SetVisible(true);
    }
    // UpdateButtons does not touch these three, so they stay disabled until enabled through
    // GetButton or SetButtonEnabled.
    GetButton(kCmdNews)->SetEnabled(false);
    GetButton(kCmdMsgBoard)->SetEnabled(false);
    GetButton(kCmdFiles)->SetEnabled(false);
    // These depend on the user's access and stay hidden until UpdateButtons finds the right for
    // them.
    for (Uint32 i = kIndexBroadcast; i <= kIndexAdminAccounts; ++i)
        mTable[i]->SetVisible(false);
    const Int32 w = kWidth;
    mQuit = NewButton(mRoot, {w - 29, 3, w - 5, 27}, "Quit", 213, kCmdQuit, true);
    mAbout = NewButton(mRoot, {w - 56, 3, w - 32, 27}, "About", 215, kCmdAbout, true);
    mDisconnect = NewButton(mRoot, {w - 110, 3, w - 86, 27}, "Disconnect", 412, kCmdDisconnect, true);
    mQuit->SetVisible(true);
    mAbout->SetVisible(true);
    // Above the content area until the first layout.
    mVoxmere = NewButton(mRoot, {w - 22, -18, w - 1, 3}, "Voxmere", 432, kCmdVoxmere, false);
    mIsp = NewButton(mRoot, {w - 22, -39, w - 1, -18}, "ISP", 433, kCmdISP, false);
    mQuillory = NewButton(mRoot, {w - 22, -60, w - 1, -39}, "Quillory", 434, kCmdQuillory, false);
    mVoxmere->SetVisible(true);
    mIsp->SetVisible(true);
    mQuillory->SetVisible(true);
    mStatus = new CMyConnectedInfoView(mRoot, {0, 31, kWidth, kHeight},
                                       "Not Connected"_pstr, gAppFont1);
    mStatus->SetID(kCmdStatusLine);
    mStatus->SetVisible(true);
}

CMyBannerToolbarWin::~CMyBannerToolbarWin() = default;

// Searches the table first, then the six buttons kept outside it. An unknown command gives null,
// which the two setters below ignore and IsButtonEnabled answers with false.
CIconButtonView* CMyBannerToolbarWin::GetButton(Uint32 command) const
{
    for (Uint32 i = 0; i < kTableButtons; ++i)
        if (kTable[i].hit == command)
            return mTable[i];
    switch (command) {
    case kCmdDisconnect: return mDisconnect;
    case kCmdQuit: return mQuit;
    case kCmdAbout: return mAbout;
    case kCmdVoxmere: return mVoxmere;
    case kCmdISP: return mIsp;
    case kCmdQuillory: return mQuillory;
    default: return nullptr;
    }
}

void CMyBannerToolbarWin::SetButtonVisible(Uint32 command, bool visible)
{
    if (CIconButtonView* b = GetButton(command))
        b->SetVisible(visible);
}

void CMyBannerToolbarWin::SetButtonEnabled(Uint32 command, bool enabled)
{
    if (CIconButtonView* b = GetButton(command))
        b->SetEnabled(enabled);
}

bool CMyBannerToolbarWin::IsButtonEnabled(Uint32 command) const
{
    CIconButtonView* b = GetButton(command);
    return b && b->IsEnabled();
}

// Builds two texts for the status view: the connection with the task counts, and the description
// of the first task.
void CMyBannerToolbarWin::SetStatusText()
{
    if (!gApp)
        return;
    // 255 characters at most, built in place without allocating.
    Uint8 text[256];
    // Characters go in from text + 1 on; the length byte is written last, when both parts are in.
    Uint32 n;
    if (gApp->IsConnected()) {
        Uint32 users = 0;
        if (gApp->userListWindow)
            if (CMyUserListView* list = gApp->userListWindow->GetUserList())
                users = list->GetItemCount();
        n = UText::Format(text + 1, 255, "Connected to: %#s   %lu %s Online    ", gApp->serverName, users,
                          users == 1 ? "User" : "Users");
    } else {
        n = UText::Format(text + 1, 255, "Not Connected    ");
    }
    // Must be cut before n serves as an offset: 255 - n is unsigned and would wrap for a larger n.
    // With 240 characters used, the second part has room for 15.
    if (n > 255)
        n = 255;
    n += UText::Format(text + 1 + n, 255 - n, "Tasks: %lu Active, %lu Queued    ", Uint32(gApp->activeTasks),
                       Uint32(gApp->queuedTasks));
    text[0] = Uint8(n > 255 ? 255 : n);
    mStatus->SetConnectionText(text);

    // Zero-filled, so without a task the view is handed an empty text and an earlier description
    // does not linger.
    Uint8 task[256] = {};
    if (gApp->tasks.GetCount() > 0) {
        auto* first = static_cast<CMyTask*>(gApp->tasks.GetItem(1));
        Uint32 length = first->GetDescription(reinterpret_cast<char*>(task + 1), 255);
        task[0] = Uint8(length > 255 ? 255 : length);
    }
    mStatus->SetTaskText(task);
}

void CMyBannerToolbarWin::UpdateButtons()
{
    if (!gApp)
        return;
    // Either right is enough to enable Public Chat.
    const bool chat = gApp->HasAccess(kAccessReadChat) || gApp->HasAccess(kAccessSendChat);
    mTable[kIndexPublicChat]->SetEnabled(chat);
    mTable[kIndexBroadcast]->SetVisible(gApp->HasAccess(kAccessBroadcast));
    const bool create = gApp->HasAccess(kAccessCreateAccounts);
    const bool read = gApp->HasAccess(kAccessReadAccounts);
    mTable[kIndexNewAccount]->SetVisible(create);
    mTable[kIndexOpenAccount]->SetVisible(read);
    // With neither account right the button is hidden; with one of them it is shown only if the
    // server's version has reached kServerVersionAdmin.
    if (!create && !read)
        mTable[kIndexAdminAccounts]->SetVisible(false);
    else if (gApp->serverVersion >= kServerVersionAdmin)
        mTable[kIndexAdminAccounts]->SetVisible(true);
}

// Dock runs again on state changes that move nothing, so views already in place are left alone.
void CMyBannerToolbarWin::SetIfDifferent(CIconButtonView* view, const SRect& r)
{
    if (view->GetBounds() != r)
        view->SetBounds(r);
}

// Places the button and moves ioRow on to the next slot: {6, 4, 30, 28} becomes {33, 4, 57, 28}.
// left has to be set first, as it needs the old right.
void CMyBannerToolbarWin::PlaceButton(CIconButtonView* button, SRect& ioRow)
{
    SetIfDifferent(button, ioRow);
    ioRow.left = ioRow.right + 3;
    ioRow.right = ioRow.right + 27;
}

void CMyBannerToolbarWin::Dock()
{
    SRect content;
    GetBounds(content);
    const Int32 w = content.right - content.left, h = content.bottom - content.top;
    // The toolbar shows no banner of its own: its banner area is empty.
    const Int32 bh = 0;
    Int32 top, bannerTop;
    if (ButtonsOnTop()) {
        top = 4;
        bannerTop = 31;
    } else {
        bannerTop = 0;
        top = bh + 4;
    }
    SRect row = {6, top, 30, top + 24};
    // Hidden buttons are placed as well, so each keeps its slot and showing one needs no new
    // layout.
    for (CIconButtonView* b : mTable)
        PlaceButton(b, row);
    // These hang on the right edge: at a width of 454 Quit starts at 425, About at 371 and
    // Disconnect at 344.
    SetIfDifferent(mQuit, {w - 29, top, w - 5, top + 24});
    SetIfDifferent(mAbout, {w - 83, top, w - 59, top + 24});
    SetIfDifferent(mDisconnect, {w - 110, top, w - 86, top + 24});
    // bb is the lower edge of the banner area, from which the three small buttons stack upwards in
    // steps of 20. With bb at 0 the lowest ends at -2, so all three lie above the content.
    const Int32 bb = bannerTop + bh;
    SetIfDifferent(mVoxmere, {w - 22, bb - 22, w - 1, bb - 2});
    SetIfDifferent(mIsp, {w - 22, bb - 42, w - 1, bb - 22});
    SetIfDifferent(mQuillory, {w - 22, bb - 62, w - 1, bb - 42});
    // Hangs on the bottom edge: in a window 50 high it runs from 31 to 47.
    const SRect status = {0, h - 19, w + 2, h - 3};
    if (mStatus->GetBounds() != status)
        mStatus->SetBounds(status);
}

// A null banner counts as 0 by 0. The height becomes the banner's plus 50; with the buttons on top
// the window's upper edge stays put and the lower one moves, otherwise the other way round.
void CMyBannerToolbarWin::FitToBanner(const SRect* banner)
{
    const SRect b = banner ? *banner : SRect{0, 0, 0, 0};
    const Int32 bw = b.right - b.left, bh = b.bottom - b.top;
    SRect w;
    GetBounds(w);
    SRect n = w;
    if (ButtonsOnTop())
        n.bottom = w.top + bh + 50;
    else
        n.top = w.bottom - bh - 50;
    // Without a banner the width comes to -2 here, is raised to 430 and ends at 454 with the 24
    // added below.
    n.right = w.left + bw - 2;
    if (n.right - w.left < kWidth)
        n.right = w.left + kWidth;
    n.right += 24;
    if (n != w)
        SetWindowBounds(n);
    // Dock reads the window's bounds afresh, so it must come after they are set.
    Dock();
    SetAutoBounds(kPlaceKeepInside, 0);
}

void CMyBannerToolbarWin::SetWindowBounds(const SRect& content)
{
    CWindow::SetWindowBounds(content);
}

// The base class goes first, so WindowStateChanged sees the state it leaves behind.
void CMyBannerToolbarWin::HandleStateChanged()
{
    CWindow::HandleStateChanged();
    WindowStateChanged();
}

void CMyBannerToolbarWin::WindowStateChanged()
{
    const Uint16 state = GetState();
    if (state == kStateHidden)
        SetVisible(1); // the main window cannot stay hidden
    // Asked for again instead of using state, which is out of date if SetVisible has just shown
    // the window.
    const bool active = GetState() == kStateActive;
    if (active != gWasActive) {
        // Stored before the windows are reordered, so a call that led back here would not see the
        // same change again. gWasMinimised below is set early in the same way.
        gWasActive = active;
        if (active && gApp && gApp->mainWindow)
            gApp->mainWindow->SendBehind(this, false);
    }
    const bool minimised = IsCollapsed();
    if (minimised != gWasMinimised) {
        gWasMinimised = minimised;
        // On minimising, the other windows are hidden before the program goes behind. On the way
        // back they are restored first and this window is laid out and brought to the front last.
        if (minimised) {
            if (gApp)
                gApp->HideWindowsWhileMinimised();
            UWindow::SendAppBehind();
        } else {
            if (gApp)
                gApp->RestoreHiddenWindows();
            FitToBanner(nullptr);
            BringToFront(true);
        }
    } else if (!minimised) {
        FitToBanner(nullptr);
    }
    if (!minimised)
        SetAutoBounds(kPlaceKeepInside, 0);
}

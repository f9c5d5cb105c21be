// What the application does with its windows: titles after the server, the
// toolbar's connection states, hiding while the toolbar is minimised, user
// information, fonts, the layouts of the items windows and closing previews.
#include "client/app/CMyApplication.h"
#include "client/app/MyWindowFinders.h"

#include "client/views/CMyUserListView.h"
#include "client/windows/chat/CMyOldNewsWin.h"
#include "client/windows/chat/CMyPrivateChatWin.h"
#include "client/windows/chat/CMyPublicChatWin.h"
#include "client/windows/chat/CMyUserInfoWin.h"
#include "client/windows/chat/CMyUserListWin.h"
#include "client/windows/files/CMyItemsWin.h"
#include "client/windows/news/CMyNewsArticTextWin.h"
#include "client/windows/news/CMyNewsCategoryExplWin.h"
#include "client/windows/toolbar/CMyBannerToolbarWin.h"
#include "client/windows/tasks/CMyTasksWin.h"
#include "client/windows/preview/CMyViewFileWin.h"
#include "framework/base/UDateTime.h"
#include "framework/base/UPString.h"
#include "framework/base/UText.h"
#include "framework/base/UTimer.h"
#include "framework/ui/UAlert.h"

namespace {

// The size is held to 4..50 and the other fields pass through: 2 becomes 4, 72 becomes 50. The
// font setters below store this clamped copy and give the same copy to the open windows, so stored
// and shown sizes agree.
SMyFontInfo Clamped(const SMyFontInfo& font)
{
    SMyFontInfo f = font;
    if (f.size < 4)
        f.size = 4;
    if (f.size > 50)
        f.size = 50;
    return f;
}

} // namespace

// A null or empty name stands for no server: the stored name is emptied and the plain titles
// return. Otherwise the name is stored first, because the titles are formatted from the stored,
// shortened copy and not from the argument.
void CMyApplication::SetServerName(CPstr name)
{
    Uint8 title[256];
    if (!name || name[0] == 0) {
        serverName[0] = 0;
        if (publicChatWindow) {
            UPString::FromCString(title, "Public Chat");
            publicChatWindow->SetTitle(title);
        }
        if (tasksWindow) {
            UPString::FromCString(title, "Tasks");
            tasksWindow->SetTitle(title);
        }
        return;
    }
    // With the name cut to 31 bytes the longest title is "Tasks (" plus 31 plus ")", 39 bytes,
    // which title holds easily.
    UPString::CopyMax(serverName, name, 31);
    if (publicChatWindow) {
        UText::FormatPString(title, sizeof(title), "Chat (%#s)", serverName);
        publicChatWindow->SetTitle(title);
    }
    if (tasksWindow) {
        UText::FormatPString(title, sizeof(title), "Tasks (%#s)", serverName);
        tasksWindow->SetTitle(title);
    }
}

// Callback form of ForgetWindow. The cast from void* is unchecked, so object has to be the
// CMyApplication pointer itself.
void CMyApplication::WindowGone(void* object, CWindow* window)
{
    static_cast<CMyApplication*>(object)->ForgetWindow(window);
}

// The window is offered to each holder and both lists, since it can be in several at once: a user
// information window hidden with the toolbar is in hiddenWindows and in userInfoWindows.
void CMyApplication::ForgetWindow(CWindow* window)
{
    if (!window)
        return;
    mainWindow.Forget(window);
    aboutWindow.Forget(window);
    agreementWindow.Forget(window);
    msgBoardWindow.Forget(window);
    publicChatWindow.Forget(window);
    tasksWindow.Forget(window);
    userListWindow.Forget(window);
    adminWindow.Forget(window);
    toolbarWindow.Forget(window);
    // RestoreHiddenWindows uses the entries of this list without checking them, so a window that
    // goes while hidden must leave it here.
    hiddenWindows.RemoveItem(window);
    userInfoWindows.RemoveItem(window);
}

// Acts only with the toolbar collapsed and the list empty, so a repeated call before the restore
// adds no window twice.
void CMyApplication::HideWindowsWhileMinimised()
{
    if (!toolbarWindow || !toolbarWindow->IsCollapsed() || hiddenWindows.GetCount() > 0)
        return;
    // The floating windows are those the hidden main window owns: every
    // client window but the toolbar.
    for (CWindow* w = CWindow::GetFirstWindow(); w; w = w->GetNextWindow()) {
        // A window that is already invisible is not recorded; otherwise the restore would show one
        // that was hidden for another reason.
        if (w == toolbarWindow || w == mainWindow || !w->IsVisible())
            continue;
        w->SetVisible(0);
        hiddenWindows.AddItem(w);
    }
}

void CMyApplication::RestoreHiddenWindows()
{
    if (!toolbarWindow || toolbarWindow->IsCollapsed() || hiddenWindows.GetCount() == 0)
        return;
    // A window that goes meanwhile (an alert answered, a window the wait's
    // messages close) leaves the list itself, so the list is taken apart
    // from its front rather than walked by index.
    while (hiddenWindows.GetCount() > 0) {
        // The entry leaves the list before anything is done with it, so messages handled during
        // the wait below cannot bring it up a second time. Positions count from 1.
        CWindow* w = static_cast<CWindow*>(hiddenWindows.RemoveItemAt(1));
        if (w->IsVisible())
            continue;
        // A modal window is not just shown: it goes through the alert services' wait and is
        // deleted here afterwards. Without alert services it is deleted unanswered.
        if (w->GetLayer() == kWindowLayerModal) {
            // The serial is read before the wait because w may be gone after it. The address alone
            // would not do: a new window could have been allocated at the same place, and the
            // delete would then hit that one.
            const Uint64 serial = w->GetSerial();
            if (CAlertServices* alerts = CAlertServices::Get())
                alerts->WaitForButton(w);
            if (CWindow::IsLive(w, serial))
                delete w;
        } else {
            w->SetVisible(1);
        }
    }
}

void CMyApplication::UpdateToolbarDisconnected()
{
    if (toolbarWindow) {
        toolbarWindow->SetButtonVisible(kCmdDisconnect, false);
        toolbarWindow->SetButtonEnabled(kCmdNews, false);
        toolbarWindow->SetButtonEnabled(kCmdFiles, false);
        for (Uint32 cmd : {kCmdBroadcast, kCmdNewAccount, kCmdOpenAccount, kCmdAdminAccounts})
            toolbarWindow->SetButtonVisible(cmd, false);
        toolbarWindow->UpdateButtons();
    }
    // The titles and the user list are independent of the toolbar, so they are reset even when
    // there is none.
    SetServerName(nullptr);
    if (userListWindow)
        userListWindow->DisableButtons();
}

// Same buttons as in the disconnected state except that Disconnect is shown; the window titles and
// the user list are left alone.
void CMyApplication::UpdateToolbarConnecting()
{
    if (!toolbarWindow)
        return;
    toolbarWindow->SetButtonVisible(kCmdDisconnect, true);
    toolbarWindow->SetButtonEnabled(kCmdNews, false);
    toolbarWindow->SetButtonEnabled(kCmdFiles, false);
    for (Uint32 cmd : {kCmdBroadcast, kCmdNewAccount, kCmdOpenAccount, kCmdAdminAccounts})
        toolbarWindow->SetButtonVisible(cmd, false);
    toolbarWindow->UpdateButtons();
}

void CMyApplication::UpdateToolbarLoggedIn()
{
    if (toolbarWindow) {
        toolbarWindow->SetButtonVisible(kCmdDisconnect, true);
        // News needs at least kServerVersionAgreement. The message board is for servers below that
        // or from 190 on, so a version between the two gets News alone, and 190 or later within
        // the News range gets both.
        if (serverVersion >= kServerVersionAgreement)
            toolbarWindow->SetButtonEnabled(kCmdNews, true);
        if (serverVersion < kServerVersionAgreement || serverVersion >= 190)
            toolbarWindow->SetButtonEnabled(kCmdMsgBoard, true);
        toolbarWindow->SetButtonEnabled(kCmdFiles, true);
        if (serverVersion < kServerVersionAgreement)
            for (Uint32 cmd : {kCmdBroadcast, kCmdNewAccount, kCmdOpenAccount})
                toolbarWindow->SetButtonVisible(cmd, true);
        toolbarWindow->UpdateButtons();
    }
    connectStartTime = UDateTime::GetSeconds();
    // Only servers below kServerVersionAgreement get the account buttons and this user list update
    // here; for later ones this method does neither.
    if (serverVersion < kServerVersionAgreement && userListWindow)
        userListWindow->UpdateButtons();
}

void CMyApplication::SetUserList(UFieldData* reply)
{
    if (!userListWindow)
        return;
    if (CMyUserListView* list = userListWindow->GetUserList()) {
        list->SetNotConnected();
        list->SetUsers(reply);
    }
}

CMyUserInfoWin* CMyApplication::FindUserInfoWin(Uint16 userID) const
{
    for (Uint32 i = 1; i <= userInfoWindows.GetCount(); ++i) {
        // The list stores untyped pointers that went in as CWindow*, so they must come out as
        // CWindow* before the checked cast to the derived type.
        auto* w = dynamic_cast<CMyUserInfoWin*>(static_cast<CWindow*>(userInfoWindows.GetItem(i)));
        if (w && w->GetUserID() == userID)
            return w;
    }
    return nullptr;
}

// Keeps one window per user: a second request for the same id refills the open window and brings
// it forward instead of adding another.
void CMyApplication::ShowUserInfo(Uint16 userID, CPstr userName, UFieldData* reply)
{
    if (CMyUserInfoWin* w = FindUserInfoWin(userID)) {
        w->SetInfo(userID, userName, reply);
        w->BringToFront(true);
        return;
    }
    auto* w = new CMyUserInfoWin(mainWindow);
    try {
        // Converted to CWindow* before it becomes void*, matching the cast in FindUserInfoWin and
        // the pointer ForgetWindow removes. A derived pointer could have a different address
        // value.
        userInfoWindows.AddItem(static_cast<CWindow*>(w));
        w->UpdateButtons();
        // Filled and placed while still invisible; showing it is the last step.
        w->SetInfo(userID, userName, reply);
        w->SetAutoBounds(2, 4);
        w->SetVisible(1);
    } catch (...) {
        delete w;
        throw;
    }
}

void CMyApplication::SetChatFonts(const SMyFontInfo& publicFont, const SMyFontInfo& privateFont)
{
    publicChatFont = Clamped(publicFont);
    privateChatFont = Clamped(privateFont);
    if (publicChatWindow)
        publicChatWindow->SetTextFont(publicChatFont);
    for (CMyPrivateChatWin* w = CMyPrivateChatWin::GetFirst(); w; w = w->GetNextChat())
        w->SetTextFont(privateChatFont);
}

void CMyApplication::SetNewsFont(const SMyFontInfo& font)
{
    newsFont = Clamped(font);
    if (msgBoardWindow)
        msgBoardWindow->SetTextFont(newsFont);
    ForEachWindow<CMyNewsArticTextWin>([&](CMyNewsArticTextWin* w) { w->SetTextFont(newsFont); });
    // The explorer windows take the news font only while the explorer layout is the chosen one.
    if (options.newsLayout == kLayoutExplorer)
        ForEachWindow<CMyNewsCategoryExplWin>([&](CMyNewsCategoryExplWin* w) { w->SetTextFont(newsFont); });
}

void CMyApplication::SetViewFileFont(const SMyFontInfo& font)
{
    viewFileFont = Clamped(font);
    ForEachWindow<CMyViewFileWin>([&](CMyViewFileWin* w) { w->SetTextFont(viewFileFont); });
}

// Deletes the preview windows that are closing and able to close. One that is closing but not yet
// able to is left for a later pass, for which the timer is started again; once none is left
// waiting, the timer is not restarted.
void CMyApplication::ReapViewWindows()
{
    bool stayed = false;
    // The callback may delete the window it was given, so ForEachWindow must not touch that window
    // after the call returns.
    ForEachWindow<CMyViewFileWin>([&](CMyViewFileWin* w) {
        if (w->IsClosing() && w->CanClose())
            delete w;
        else if (w->IsClosing())
            stayed = true;
    });
    if (stayed)
        UTimer::Start(viewWindowTimer, kReapPeriod, false);
}

void CMyApplication::SaveFileWinLayout()
{
    // The root window speaks for the family, else the first one opened;
    // a window still being built is not on the list yet.
    CMyItemsWin* w = FindFileWinByPath(nullptr, 0, 0);
    if (!w)
        w = static_cast<CMyItemsWin*>(fileWinList.GetItem(1));
    if (w)
        w->SaveLayout();
}

void CMyApplication::SaveNewsCategoryWinLayout()
{
    if (CMyItemsWin* w = FirstRootOrFirstItemsWin(kItemsNewsCategories))
        w->SaveLayout();
}

void CMyApplication::SaveArticleListWinLayout()
{
    // Unlike files and categories, no root window is looked for here; the first article list found
    // is the one saved.
    if (CMyItemsWin* w = FirstItemsWin(kItemsArticles))
        w->SaveLayout();
}

void CMyApplication::RefreshStatusText()
{
    if (toolbarWindow)
        toolbarWindow->SetStatusText();
}

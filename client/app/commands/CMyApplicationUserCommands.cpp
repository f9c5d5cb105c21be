// Acting on another online user: disconnecting them (110), their client
// information (303) in a window reused per user, and opening their
// account (352) from that window.
#include "client/app/CMyApplication.h"

#include "client/app/commands/MyCommandGates.h"
#include "client/tasks/CMyDisconnectUserTask.h"
#include "client/tasks/CMyGetClientInfoTask.h"
#include "client/tasks/CMyOpenUserTask.h"
#include "client/views/CMyUserListView.h"
#include "client/windows/chat/CMyUserInfoWin.h"
#include "client/windows/chat/CMyUserListWin.h"
#include "framework/base/UPString.h"
#include "framework/net/UAccessBits.h"
#include "framework/ui/UWindow.h"

namespace {

constexpr CPstr kNoDisconnect = "You are not allowed to disconnect users."_pstr;
constexpr CPstr kNoClientInfo = "You are not allowed to get client information."_pstr;

// Alt (with or without Control) asks 149 and sends 1; Control alone asks
// 151 and sends 2; neither sends 0 at once. Answers whether to go on.
bool ChooseOption(CMyApplication& app, Uint16 modifiers, CPstr name, Uint8& outOption)
{
    outOption = 0;
    if (modifiers & kModifierAlt)
        outOption = 1;
    else if (modifiers & kModifierControl)
        outOption = 2;
    if (outOption == 0)
        return true;
    return app.RunAlertResource(outOption == 1 ? kAlertDisconnectBan : kAlertDisconnectMessage, name) == 1;
}

void DisconnectUser(CMyApplication& app, Uint16 userID, CPstr name, Uint16 modifiers)
{
    Uint8 option;
    if (userID == 0 || !ChooseOption(app, modifiers, name, option))
        return;
    new CMyDisconnectUserTask(userID, name, option);
}

} // namespace

void CMyApplication::DoDisconnectUser(Uint16 modifiers)
{
    if (!IsLoggedIn())
        return;
    // Refused before the selection is looked at.
    if (!MyCommandGates::HasAccessOrRefuse(*this, kAccessDisconnectUsers, kNoDisconnect))
        return;
    CMyUserListView* users = userListWindow ? userListWindow->GetUserList() : nullptr;
    if (!users)
        return;
    Uint8 name[256] = {};
    const Uint16 userID = users->GetSelectedUser(name);
    DisconnectUser(*this, userID, name, modifiers);
}

void CMyApplication::DoDisconnectShownUser(CMyUserInfoWin* window, Uint16 modifiers)
{
    if (!window || !IsLoggedIn())
        return;
    if (!MyCommandGates::HasAccessOrRefuse(*this, kAccessDisconnectUsers, kNoDisconnect))
        return;
    Uint8 name[64];
    window->GetUserName(name);
    DisconnectUser(*this, window->GetUserID(), name, modifiers);
}

void CMyApplication::DoGetClientInfo(Uint16 userID, CPstr userName)
{
    if (!IsLoggedIn() || userID == 0)
        return;
    if (!MyCommandGates::HasAccessOrRefuse(*this, kAccessGetUserInfo, kNoClientInfo))
        return;
    Uint8 name[64] = {};
    if (userName) {
        name[0] = Uint8(userName[0] > 63 ? 63 : userName[0]);
        UMemory::Copy(name + 1, userName + 1, name[0]);
    }
    if (CMyUserInfoWin* open = FindUserInfoWin(userID)) {
        open->BringToFront(true);
    } else {
        auto* w = new CMyUserInfoWin(mainWindow);
        try {
            userInfoWindows.AddItem(static_cast<CWindow*>(w)); // its end takes it off again
            w->UpdateButtons();
            w->SetInfo(userID, name, nullptr);
            w->SetAutoBounds(kPlaceCentre, 0);
            w->SetVisible(1);
        } catch (...) {
            delete w;
            throw;
        }
    }
    new CMyGetClientInfoTask(userID, name);
}

void CMyApplication::DoRefreshClientInfo(CMyUserInfoWin* window)
{
    if (!window || !IsLoggedIn())
        return;
    if (!MyCommandGates::HasAccessOrRefuse(*this, kAccessGetUserInfo, kNoClientInfo))
        return;
    if (window->GetUserID() == 0)
        return;
    Uint8 name[64];
    window->GetUserName(name);
    new CMyGetClientInfoTask(window->GetUserID(), name);
}

void CMyApplication::DoOpenUserAccount(CMyUserInfoWin* window)
{
    if (!window || !IsLoggedIn())
        return;
    // No right of its own: the window offers the button only with bit 16.
    Uint8 accountLogin[64];
    accountLogin[0] = Uint8(window->GetAccountName(accountLogin + 1, 63));
    if (accountLogin[0])
        new CMyOpenUserTask(accountLogin);
}

// The windows the account requests fill.
#include "client/app/CMyApplication.h"

#include "client/windows/admin/CMyAdminWin.h"
#include "client/windows/admin/CMyEditUserWin.h"
#include "client/windows/toolbar/CMyBannerToolbarWin.h"
#include "framework/base/UPString.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"
#include "framework/ui/UAlert.h"

// Turns the replies to two account requests into windows, one for the account list and one for
// editing a single account. Both are filled before they are shown and deleted here if that fails.
// A good list window is kept in adminWindow, and while that is set a further list reply is
// ignored. A list that cannot be read ends in an alert, whereas an error in a single account is
// thrown on to the caller.
void CMyApplication::ShowAccountList(UFieldData* reply)
{
    if (adminWindow)
        return;
    auto* win = new CMyAdminWin(mainWindow);
    bool read = false;
    try {
        // Without a list (a user who may only create): the root alone.
        read = win->SetAccountList(reply);
        if (read) {
            SMyAdminWinLayout layout;
            layout.bounds = options.adminWinRect;
            layout.split = options.adminSplit;
            layout.loginColumn = options.adminColumns[0];
            layout.nameColumn = options.adminColumns[1];
            win->RestoreLayout(layout);
            // A list that comes while the toolbar is minimised waits with the other windows.
            if (toolbarWindow && toolbarWindow->IsCollapsed())
                hiddenWindows.AddItem(win);
            else
                win->SetVisible(1);
        }
    } catch (...) {
        read = false;
    }
    if (!read) {
        delete win;
        ShowAlert("Server Message"_pstr,
                  "Cannot read account list."_pstr, kAlertIconCaution, kAlertSoundBeep);
        return;
    }
    adminWindow = win;
}

void CMyApplication::ShowAccount(UFieldData* reply)
{
    auto* win = new CMyEditUserWin(mainWindow, false);
    try {
        Uint8 name[65], login[65];
        UFieldData::GetPString(reply, kFieldUserName, name, sizeof(name));
        UFieldData::GetPString(reply, kFieldUserLogin, login, sizeof(login));
        // The login arrives with its bits inverted: 0x9E becomes 0x61, the letter "a". Byte 0 is
        // the length and stays as it is, so the loop starts at 1.
        for (Uint32 i = 1; i <= login[0]; i++)
            login[i] = Uint8(~login[i]);
        Uint8 access[8] = {};
        UFieldData::GetField(reply, kFieldUserAccess, access, sizeof(access));
        Uint8 probe[1];
        // One byte is enough to tell whether a password is set; the window is given just that yes
        // or no.
        const bool hasPassword = UFieldData::GetField(reply, kFieldUserPassword, probe, 1) > 0;
        win->SetAccount(name, login, access, hasPassword);
        win->SetVisible(1);
    } catch (...) {
        delete win;
        throw;
    }
}

// The administrator window's commands: opening it (348), new and edited
// accounts through its modal dialog, deleting, Save (349), Revert and
// Close. The window edits locally; only Save talks to the server, and the
// window counts its changes as saved only once the server took them.
#include "client/app/CMyApplication.h"

#include "client/app/commands/MyCommandGates.h"
#include "client/app/commands/MyRandomText.h"
#include "client/app/commands/StMyCommandDialog.h"
#include "client/tasks/CMyOpenUserListTask.h"
#include "client/tasks/CMySetUserListTask.h"
#include "client/windows/admin/CMyAdminEditUserWin.h"
#include "client/windows/admin/CMyAdminWin.h"
#include "framework/base/UPString.h"
#include "framework/net/UAccessBits.h"
#include "framework/ui/UAlert.h"

namespace {

constexpr CPstr kNoAdminister = "You are not allowed to administer accounts."_pstr;
constexpr CPstr kNoCreate = "You are not allowed to create new accounts."_pstr;
constexpr CPstr kNoRead = "You are not allowed to get account information."_pstr;
constexpr CPstr kNoModify = "You are not allowed to modify account information."_pstr;
constexpr CPstr kUnnamed = "unnamed"_pstr;
constexpr Uint8 kPasswordUnchanged[] = {1, 0};
constexpr Uint32 kNewPasswordLength = 20;

// The administrator window while it is open (a lost connection can close
// it inside any modal step), else null.
CMyAdminWin* OpenAdminWin(CMyApplication& app)
{
    return app.adminWindow; // a window's end clears the field
}

bool MaySave(const CMyApplication& app)
{
    return app.HasAccess(kAccessCreateAccounts) || app.HasAccess(kAccessModifyAccounts) ||
           app.HasAccess(kAccessDeleteAccounts);
}

// A question with up to three buttons, icon 1002 and a beep: its button.
Int16 Ask(CMyApplication& app, const char* title, const char* message, const char* b1, const char* b2,
          const char* b3 = nullptr)
{
    Uint8 t[64], m[64], buttons[3][16] = {};
    UPString::FromCString(t, title);
    UPString::FromCString(m, message);
    SAlertRecord record;
    record.iconID = kAlertIconCaution;
    record.sound = kAlertSoundBeep;
    record.title = t;
    record.message = m + 1;
    record.messageLength = m[0];
    const char* names[3] = {b1, b2, b3};
    for (int i = 0; i < 3; i++)
        if (names[i]) {
            UPString::FromCString(buttons[i], names[i]);
            record.buttons[i] = buttons[i];
        }
    if (CAlertServices* alerts = CAlertServices::Get())
        return alerts->RunRecord(record);
    (void)app;
    return 2;
}

void Inform(CMyApplication& app, const char* title, const char* message)
{
    Uint8 t[64], m[64];
    UPString::FromCString(t, title);
    UPString::FromCString(m, message);
    app.ShowAlert(t, m, kAlertIconStop, kAlertSoundBeep);
}

// Reads the dialog's fields as Save needs them; false keeps the dialog up.
bool ReadDialog(CMyApplication& app, CMyAdminEditUserWin& dialog, Pstr name, Pstr login, Pstr password)
{
    if (!dialog.GetFields(name, login, password))
        return false;
    if (login[0] == 0) {
        app.RunAlertResource(kAlertEmptyLogin, nullptr);
        return false;
    }
    if (name[0] == 0)
        UPString::Copy(name, kUnnamed);
    return true;
}

void StartSave(CMyAdminWin& admin, bool closing)
{
    new CMySetUserListTask(admin.BuildChanges(), closing);
}

} // namespace

void CMyApplication::DoAdministerAccounts()
{
    if (!IsLoggedIn() || serverVersion < kServerVersionAdmin) {
        MyCommandGates::Beep();
        return;
    }
    if (CMyAdminWin* admin = OpenAdminWin(*this)) {
        MyCommandGates::BringForward(admin);
        return;
    }
    // Bit 16 first: a user with both sees the whole list.
    if (HasAccess(kAccessReadAccounts))
        new CMyOpenUserListTask();
    else if (HasAccess(kAccessCreateAccounts))
        ShowAccountList(nullptr);
    else
        MyCommandGates::Refuse(*this, kNoAdminister);
}

void CMyApplication::DoAdminNewAccount()
{
    if (!OpenAdminWin(*this))
        return;
    if (!MyCommandGates::HasAccessOrRefuse(*this, kAccessCreateAccounts, kNoCreate))
        return;
    Uint8 password[kNewPasswordLength + 1];
    password[0] = Uint8(kNewPasswordLength);
    MyRandomText::Make(password + 1, kNewPasswordLength);
    StMyCommandDialog<CMyAdminEditUserWin> dialog(new CMyAdminEditUserWin(true, false));
    if (!dialog)
        return;
    dialog->SetFields(nullptr, nullptr, password);
    dialog.Show();
    for (;;) {
        // The dialog edits the window's own accounts: no connection test.
        const Uint32 hit = dialog.NextHit(EMyLinkTest::kNone);
        if (hit == kDialogEnded || hit == kDialogCancel)
            return;
        if (hit != kDialogAction)
            continue;
        Uint8 name[32] = {}, accountLogin[32] = {}, typed[32] = {};
        if (!ReadDialog(*this, *dialog.Get(), name, accountLogin, typed))
            continue;
        CMyAdminWin* admin = OpenAdminWin(*this);
        if (!admin)
            return;
        if (admin->AddAccount(name, accountLogin, typed))
            return;
    }
}

void CMyApplication::DoAdminOpenAccount()
{
    CMyAdminWin* admin = OpenAdminWin(*this);
    if (!admin)
        return;
    if (!HasAccess(kAccessReadAccounts) && !HasAccess(kAccessCreateAccounts)) {
        MyCommandGates::Refuse(*this, kNoRead);
        return;
    }
    Uint8 name[32] = {}, accountLogin[32] = {}, held[32] = {};
    bool isNew = false;
    if (!admin->GetSelectedAccount(name, accountLogin, held, &isNew))
        return;
    const bool readOnly = !isNew && !HasAccess(kAccessModifyAccounts);
    StMyCommandDialog<CMyAdminEditUserWin> dialog(new CMyAdminEditUserWin(false, readOnly));
    if (!dialog)
        return;
    dialog->SetFields(name, accountLogin, nullptr);
    if (held[0])
        dialog->SetPlaceholder();
    dialog.Show();
    for (;;) {
        const Uint32 hit = dialog.NextHit(EMyLinkTest::kNone);
        if (hit == kDialogEnded || hit == kDialogCancel)
            return;
        if (hit != kDialogAction || readOnly)
            continue;
        Uint8 newName[32] = {}, newLogin[32] = {}, typed[32] = {};
        if (!ReadDialog(*this, *dialog.Get(), newName, newLogin, typed))
            continue;
        CPstr password = dialog->HasPasswordPlaceholder() ? kPasswordUnchanged : typed;
        CMyAdminWin* still = OpenAdminWin(*this);
        if (!still)
            return;
        if (still->ModifySelectedAccount(newName, newLogin, password))
            return;
    }
}

void CMyApplication::DoAdminDeleteAccounts()
{
    if (CMyAdminWin* admin = OpenAdminWin(*this))
        admin->DeleteSelectedAccounts();
}

void CMyApplication::DoSaveAccounts()
{
    if (!OpenAdminWin(*this))
        return;
    if (!MaySave(*this)) {
        MyCommandGates::Refuse(*this, kNoModify);
        return;
    }
    if (!adminWindow->IsModified()) {
        Inform(*this, "Save", "No modification to save.");
        return;
    }
    if (Ask(*this, "Save", "Save all the modifications?", "Save", "Cancel") != 1)
        return;
    if (CMyAdminWin* admin = OpenAdminWin(*this))
        StartSave(*admin, false);
}

void CMyApplication::DoRevertAccounts()
{
    if (!OpenAdminWin(*this))
        return;
    if (!adminWindow->IsModified()) {
        Inform(*this, "Revert", "No modification to revert.");
        return;
    }
    if (Ask(*this, "Revert", "Revert all the modifications?", "Revert", "Cancel") != 1)
        return;
    if (CMyAdminWin* admin = OpenAdminWin(*this))
        admin->Revert();
}

void CMyApplication::DoCloseAdminWin()
{
    if (!OpenAdminWin(*this))
        return;
    if (IsLoggedIn() && adminWindow->IsModified()) {
        const Int16 answer = Ask(*this, "Close", "Save all the modifications?", "Save", "Discard", "Cancel");
        if (answer == 3)
            return;
        CMyAdminWin* admin = OpenAdminWin(*this);
        if (!admin)
            return;
        if (answer == 1) {
            if (MaySave(*this)) {
                // Closed once the server took the changes, shown again if not.
                StartSave(*admin, true);
                admin->SetVisible(0);
                return;
            }
            MyCommandGates::Refuse(*this, kNoModify);
            if (!OpenAdminWin(*this))
                return;
        }
    }
    CloseAdminWin();
}

void CMyApplication::CloseAdminWin()
{
    CMyAdminWin* admin = OpenAdminWin(*this);
    if (!admin)
        return;
    SMyAdminWinLayout layout;
    admin->SaveLayout(layout);
    options.adminWinRect = layout.bounds;
    options.adminSplit = layout.split;
    options.adminColumns[0] = layout.loginColumn;
    options.adminColumns[1] = layout.nameColumn;
    adminWindow = nullptr;
    hiddenWindows.RemoveItem(admin);
    delete admin;
}

void CMyApplication::AccountListSaved(bool accepted, bool closing)
{
    CMyAdminWin* admin = OpenAdminWin(*this);
    if (!admin)
        return;
    if (!accepted) {
        // The changes stay as they were, to be saved again.
        if (closing)
            admin->SetVisible(1);
        return;
    }
    admin->ChangesSaved();
    if (closing) {
        CloseAdminWin();
        return;
    }
    // A user who cannot read accounts sees none of the server's.
    if (!HasAccess(kAccessReadAccounts))
        admin->SetAccountList(nullptr);
}

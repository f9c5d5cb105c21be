// Single accounts in the modeless editor: New Account, Open Account (352)
// and the editor's Save (350 or 353), Cancel and Delete (351). An editor
// waits hidden while its request is under way (MyEditorLink).
#include "client/app/CMyApplication.h"

#include "client/app/commands/MyCommandGates.h"
#include "client/app/commands/MyRandomText.h"
#include "client/app/commands/StMyCommandDialog.h"
#include "client/tasks/CMyDeleteUserTask.h"
#include "client/tasks/CMyNewUserTask.h"
#include "client/tasks/CMyOpenUserTask.h"
#include "client/tasks/CMySetUserTask.h"
#include "client/windows/admin/CMyEditUserWin.h"
#include "client/windows/admin/CMyOpenUserWin.h"
#include "framework/base/UPString.h"
#include "framework/net/UAccessBits.h"

namespace {

constexpr CPstr kNoCreate = "You are not allowed to create new accounts."_pstr;
constexpr CPstr kNoRead = "You are not allowed to get account information."_pstr;
constexpr CPstr kNoDelete = "You are not allowed to delete accounts."_pstr;
constexpr CPstr kUnnamed = "unnamed"_pstr;
constexpr CPstr kTitleNewAccount = "New Account"_pstr;
// The unchanged-password marker: one zero byte.
constexpr Uint8 kPasswordUnchanged[] = {1, 0};
constexpr Uint32 kNewPasswordLength = 20;

// The rights a creator hands on to a new account, when they have them.
constexpr Uint32 kCopiedRights[] = {
    kAccessDownloadFiles, kAccessDownloadFolders, kAccessUploadFiles, kAccessUploadFolders,
    kAccessSendMessages,  kAccessInitiatePrivateChat, kAccessReadChat, kAccessSendChat,
    kAccessReadArticles,  kAccessPostArticles, kAccessUseAnyName,
};

void DeleteEditor(CMyApplication& app, CMyEditUserWin* editor)
{
    app.hiddenWindows.RemoveItem(editor);
    delete editor;
}

} // namespace

void CMyApplication::DoNewAccount()
{
    if (!MyCommandGates::LoggedInOrBeep(*this))
        return;
    if (!MyCommandGates::HasAccessOrRefuse(*this, kAccessCreateAccounts, kNoCreate))
        return;
    Uint8 access[8] = {};
    for (Uint32 bit : kCopiedRights)
        if (HasAccess(bit))
            access[bit / 8] |= Uint8(0x80 >> (bit % 8));
    auto* editor = new CMyEditUserWin(mainWindow, true);
    try {
        editor->SetAccess(access);
        editor->SetTitle(kTitleNewAccount);
        editor->HideDeleteButton();
        Uint8 password[kNewPasswordLength + 1];
        password[0] = Uint8(kNewPasswordLength);
        MyRandomText::Make(password + 1, kNewPasswordLength);
        editor->SetFields(nullptr, nullptr, password);
        editor->SetVisible(1);
    } catch (...) {
        delete editor;
        throw;
    }
}

void CMyApplication::DoOpenAccount()
{
    if (!MyCommandGates::LoggedInOrBeep(*this))
        return;
    if (MyCommandGates::DialogAlreadyOpen<CMyOpenUserWin>())
        return;
    if (!MyCommandGates::HasAccessOrRefuse(*this, kAccessReadAccounts, kNoRead))
        return;
    StMyCommandDialog<CMyOpenUserWin> dialog(new CMyOpenUserWin());
    if (!dialog)
        return;
    dialog.Show();
    for (;;) {
        // Its own test at Open: a lost connection beeps here.
        const Uint32 hit = dialog.NextHit(EMyLinkTest::kNone);
        if (hit == kDialogEnded || hit == kDialogCancel)
            return;
        if (hit == CMyOpenUserWin::kHitLoginEdited) {
            dialog->UpdateButtons();
            continue;
        }
        if (hit != kDialogAction)
            continue;
        if (!IsLoggedIn()) {
            MyCommandGates::Beep();
            return;
        }
        Uint8 typed[256] = {}, accountLogin[32];
        dialog->GetLogin(typed);
        UPString::CopyMax(accountLogin, typed, 31);
        if (accountLogin[0])
            new CMyOpenUserTask(accountLogin);
        return;
    }
}

void CMyApplication::DoSaveAccount(CMyEditUserWin* editor)
{
    if (!editor)
        return;
    if (!IsLoggedIn()) {
        DeleteEditor(*this, editor);
        return;
    }
    Uint8 name[32] = {}, accountLogin[32] = {}, accountPassword[32] = {};
    if (!editor->GetFields(name, accountLogin, accountPassword))
        return;
    if (accountLogin[0] == 0) {
        RunAlertResource(kAlertEmptyLogin, nullptr);
        return;
    }
    if (name[0] == 0)
        UPString::Copy(name, kUnnamed);
    Uint8 access[8] = {};
    editor->GetAccess(access);
    CPstr sentPassword = accountPassword;
    if (!editor->IsNewAccount() && editor->HasPasswordPlaceholder())
        sentPassword = kPasswordUnchanged;
    if (editor->IsNewAccount())
        new CMyNewUserTask(name, accountLogin, sentPassword, access, editor);
    else
        new CMySetUserTask(name, accountLogin, sentPassword, access, editor);
    // Until the reply: a refusal shows it again with what was typed.
    editor->SetVisible(0);
}

void CMyApplication::DoCloseAccountWin(CMyEditUserWin* editor)
{
    if (editor)
        DeleteEditor(*this, editor);
}

void CMyApplication::DoDeleteAccount(CMyEditUserWin* editor)
{
    if (!editor)
        return;
    if (!IsLoggedIn() || editor->IsNewAccount()) {
        DeleteEditor(*this, editor);
        return;
    }
    if (!MyCommandGates::HasAccessOrRefuse(*this, kAccessDeleteAccounts, kNoDelete))
        return;
    // The login alone: whatever was typed as a password is no matter here.
    Uint8 accountLogin[32] = {};
    editor->GetFields(nullptr, accountLogin, nullptr);
    const Uint64 serial = editor->GetSerial();
    if (RunAlertResource(kAlertDeleteAccount, accountLogin) != 1)
        return;
    // The end of the connection deletes every editor while the question is up.
    if (!CWindow::IsLive(editor, serial) || !IsLoggedIn())
        return;
    new CMyDeleteUserTask(accountLogin, editor);
    editor->SetVisible(0);
}

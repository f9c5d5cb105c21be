// The tree's rows and the account operations of the window; the account
// list and the access panel's side are in CMyAdminUserTreeList.cpp and
// CMyAdminUserTreeAccess.cpp.
#include "client/windows/admin/CMyAdminUserTreeView.h"

#include "client/app/CMyApplication.h"
#include "client/windows/admin/CMyAdminWin.h"
#include "client/windows/admin/MyAccessTable.h"
#include "framework/base/UPString.h"
#include "framework/base/UText.h"
#include "framework/ui/UAlert.h"
#include "framework/ui/UAppearance.h"
#include "framework/ui/UFont.h"
#include "framework/ui/UGraphics.h"
#include "framework/ui/UIconList.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr Int32 kIconIDs[9] = {200, 190, 191, 192, 193, 250, 251, 252, 253};
constexpr Uint16 kRevealOptions = 0x180;
// The rights a new account gets, each only when its creator holds it.
constexpr Uint32 kDefaultRights[] = {2, 39, 1, 38, 40, 11, 9, 10, 20, 21, 26};

void Refuse(CPstr title, CPstr message, Int16 kind)
{
    if (gApp)
        gApp->ShowAlert(title, message, kind, kAlertSoundBeep);
}

bool UserHas(Uint32 bit)
{
    return gApp && gApp->HasAccess(bit);
}

// "...account “login” because..." with the curly quotes of Mac Roman.
void RefuseTaken(const char* title, const char* verb, CPstr login)
{
    char text[256];
    const Uint32 n = UText::Format(text, 255, "Cannot %s account \xD2%#s\xD3 because there is already an account with that login.",
                                   verb, login);
    Uint8 message[256];
    message[0] = Uint8(n);
    std::memcpy(message + 1, text, n);
    Uint8 t[64];
    UPString::FromCString(t, title);
    if (gApp)
        gApp->ShowAlert(t, message, kAlertIconStop, kAlertSoundBeep);
}

void CopyOut(Pstr out, const Uint8* bytes, Uint32 n)
{
    if (!out)
        return;
    if (n > 31)
        n = 31;
    out[0] = Uint8(n);
    std::memcpy(out + 1, bytes, n);
}

} // namespace

CMyAdminUserTreeView::CMyAdminUserTreeView(CViewHandler* handler, const SRect& bounds, CMyAdminWin* owner)
    : Base(handler, bounds, 240, 241, false), mOwner(owner)
{
    for (Uint32 i = 0; i < 9; i++)
        mIcons[i] = UIcon::Load(kIconIDs[i]);
    SetTabHeight(18);
    AddTab("Login"_pstr, 100, 100, kAlignLeft);
    AddTab("Name"_pstr, 1, 1, kAlignLeft);
    SetColumnPercents(60, 40);
}

CMyAdminUserTreeView::~CMyAdminUserTreeView()
{
    mOwner = nullptr;
    RemoveAllAccounts();
    for (SIconRef& icon : mIcons)
        if (icon) {
            UIcon::Release(icon);
            icon = nullptr;
        }
}

void CMyAdminUserTreeView::SetColumnPercents(Uint8 login, Uint8 name)
{
    if (login == 0 && name == 0)
        return;
    CPtrList percents;
    percents.AddItem(&login);
    percents.AddItem(&name);
    SetTabPercents(percents);
}

void CMyAdminUserTreeView::GetColumnPercents(Uint8& login, Uint8& name)
{
    login = GetTabPercent(1);
    name = GetTabPercent(2);
}

int CMyAdminUserTreeView::CompareAccounts(const SMyAdminUserInfo* a, const SMyAdminUserInfo* b)
{
    if (!a || !b)
        return 0;
    const Uint32 na = a->edited.LoginLength(), nb = b->edited.LoginLength(), n = std::min(na, nb);
    // bytes alike are alike folded too: only what follows them is folded
    const Uint8 *pa = a->edited.Login(), *pb = b->edited.Login();
    Uint32 same = 0;
    while (same < n && pa[same] == pb[same])
        same++;
    const int c = UText::CompareNoCaseN(pa + same, pb + same, n - same);
    if (c != 0)
        return c < 0 ? -1 : 1;
    return na < nb ? -1 : na > nb ? 1 : 0;
}

Uint32 CMyAdminUserTreeView::InsertAccount(SMyAdminUserInfo* info)
{
    mLogins.Add(info);
    Uint32 row = 0;
    try {
        row = InsertItem(1, info, false);
    } catch (...) {
        mLogins.Remove(info);
        throw;
    }
    if (!row)
        mLogins.Remove(info);
    return row;
}

const SMyAdminUserInfo* CMyAdminUserTreeView::LoginHolder(CPstr login, const SMyAdminUserInfo* except) const
{
    if (!login || login[0] == 0)
        return nullptr;
    const SMyAdminUserInfo* holder = nullptr;
    mLogins.ForEach(login + 1, login[0], [&](const SMyAdminUserInfo* row) {
        if (row == except)
            return true;
        holder = row;
        return false;
    });
    return holder;
}

Uint32 CMyAdminUserTreeView::FindAccount(CPstr login) const
{
    if (!login || login[0] == 0)
        return 0;
    // Only for a login that is taken: the first of its rows.
    Uint32 first = 0;
    mLogins.ForEach(login + 1, login[0], [&](SMyAdminUserInfo* row) {
        Uint32 at = 0;
        if (FindItem(row, &at) && (first == 0 || at < first))
            first = at;
        return true;
    });
    return first;
}

void CMyAdminUserTreeView::SelectAlone(Uint32 row)
{
    DeselectAll();
    SelectItem(row, true);
    RevealNode(row, kRevealOptions);
}

void CMyAdminUserTreeView::SortAndSelectRoot(bool inOrder)
{
    if (inOrder)
        Refresh(GetBounds()); // as the sort would, which would move nothing
    else
        SortChildren(
            1, [](SMyAdminUserInfo* a, SMyAdminUserInfo* b, void*) { return CompareAccounts(a, b); }, nullptr);
    // Opening the root selects it already (NodeDisclosureChanged).
    if (!ExpandItem(1))
        SelectAlone(1);
}

bool CMyAdminUserTreeView::AddAccount(CPstr name, CPstr login, CPstr password)
{
    if (!name || !login || name[0] == 0 || login[0] == 0)
        return false;
    if (!UserHas(kAccessCreateAccounts)) {
        Refuse("Server Message"_pstr, "You are not allowed to create new accounts."_pstr, kAlertIconCaution);
        return false;
    }
    if (Uint32 taken = FindAccount(login)) {
        SelectAlone(taken);
        RefuseTaken("New Account", "create", login);
        return false;
    }
    auto* info = new SMyAdminUserInfo;
    info->edited.SetVersion(1);
    info->edited.SetName(name + 1, name[0]);
    info->edited.SetLogin(login + 1, login[0]);
    if (password && password[0])
        info->edited.SetTypedPassword(password + 1, password[0]);
    for (Uint32 bit : kDefaultRights)
        if (UserHas(bit))
            MyAccessSet::Set(info->edited.Access(), bit, true);
    Uint32 row = 0;
    try {
        row = InsertAccount(info);
    } catch (...) {
        delete info;
        throw;
    }
    if (!row) {
        delete info;
        return false;
    }
    SelectAlone(row);
    return true;
}

bool CMyAdminUserTreeView::ModifySelectedAccount(CPstr name, CPstr login, CPstr password)
{
    if (!name || !login || name[0] == 0 || login[0] == 0)
        return false;
    const Uint32 first = GetFirstSelectedNode();
    if (!IsAccountRow(first))
        return false;
    SMyAdminUserInfo* info = GetItem(first);
    if (!info->IsNew() && !UserHas(kAccessModifyAccounts)) {
        Refuse("Server Message"_pstr, "You are not allowed to modify account information."_pstr, kAlertIconCaution);
        return false;
    }
    // The first row of the login decides: of two accounts the server lists
    // under one login in two letter cases, the first may still be edited.
    if (LoginHolder(login, info) && FindAccount(login) != first) {
        RefuseTaken("Edit Account", "rename", login);
        return false;
    }
    if (GetLastSelectedNode() != first)
        return false;
    mLogins.Move(info, login + 1, login[0]);
    info->edited.SetName(name + 1, name[0]);
    info->edited.SetLogin(login + 1, login[0]);
    if (!password || password[0] == 0)
        info->edited.SetPasswordBytes(nullptr, 0);
    else if (!(password[0] == 1 && password[1] == 0))
        info->edited.SetTypedPassword(password + 1, password[0]);
    RefreshNode(first);
    return true;
}

bool CMyAdminUserTreeView::DeleteSelectedAccounts()
{
    const Uint32 first = GetFirstSelectedNode();
    if (!IsAccountRow(first))
        return false;
    const Uint32 last = GetLastSelectedNode();
    if (!UserHas(kAccessDeleteAccounts)) {
        bool known = false;
        ForSelected(first, last, [&](Uint32, SMyAdminUserInfo& info) { known = known || !info.IsNew(); });
        if (known) {
            Refuse("Server Message"_pstr, "You are not allowed to delete accounts."_pstr, kAlertIconCaution);
            return false;
        }
    }
    // The question runs the loop, and the end of the connection closes the window meanwhile.
    CWindow* host = mOwner;
    const Uint64 serial = host ? host->GetSerial() : 0;
    Int16 answer = 2;
    if (first == last) {
        Uint8 login[32];
        CopyOut(login, GetItem(first)->edited.Login(), GetItem(first)->edited.LoginLength());
        if (gApp)
            answer = gApp->RunAlertResource(kAlertDeleteAccount, login);
    } else if (CAlertServices* alerts = CAlertServices::Get()) {
        SAlertRecord record;
        record.iconID = kAlertIconCaution;
        record.sound = kAlertSoundBeep;
        record.title = "Delete Accounts"_pstr;
        static const char kText[] = "Delete selected accounts and all associated files?";
        record.message = reinterpret_cast<const Uint8*>(kText);
        record.messageLength = sizeof(kText) - 1;
        record.buttons[0] = "Delete"_pstr;
        record.buttons[1] = "Cancel"_pstr;
        answer = alerts->RunRecord(record);
    }
    if ((host && !CWindow::IsLive(host, serial)) || answer != 1)
        return false;
    // The question ran the loop: the selection is read again.
    Uint32 removed = 0;
    HoldPanel([&] {
        for (Uint32 row = GetFirstSelectedNode(); IsAccountRow(row); row = GetFirstSelectedNode()) {
            SMyAdminUserInfo* info = GetItem(row);
            RememberDeleted(info);
            mLogins.Remove(info);
            RemoveItem(row, true);
            delete info;
            removed = row;
        }
    });
    if (!removed)
        return false;
    SelectAlone(std::min(removed, GetNodeCount()));
    return true;
}

bool CMyAdminUserTreeView::GetSelectedAccount(Pstr outName, Pstr outLogin, Pstr outPassword, bool* outIsNew)
{
    const Uint32 first = GetFirstSelectedNode();
    if (!IsAccountRow(first) || GetLastSelectedNode() != first)
        return false;
    const SMyAdminUserInfo* info = GetItem(first);
    CopyOut(outName, info->edited.Name(), info->edited.NameLength());
    CopyOut(outLogin, info->edited.Login(), info->edited.LoginLength());
    CopyOut(outPassword, info->edited.Password(), info->edited.PasswordLength());
    if (outIsNew)
        *outIsNew = info->IsNew();
    return true;
}

void CMyAdminUserTreeView::NodeSelectionChanged(Uint32 row, SMyAdminUserInfo* item, bool selected)
{
    if (!item)
        return;
    // The root is never part of a multiple selection.
    if (selected && IsNodeSelected(1) && GetLastSelectedNode() != 1) {
        SelectItem(1, false);
        return;
    }
    if (mHolding)
        HoldUpdate(row, selected);
    else
        UpdateAccessPanel(row, selected);
}

void CMyAdminUserTreeView::HoldUpdate(Uint32 row, bool selected)
{
    mHeld = true;
    mHeldRow = row;
    mHeldSelected = selected;
    // the account buttons as UpdateAccessPanel would leave them now
    const Uint32 first = GetFirstSelectedNode();
    if ((selected && row == 1) || first == 0)
        mHeldButtons = kButtonsDisabled;
    else if (first != 1 && first == GetLastSelectedNode() && GetItem(first))
        mHeldButtons = kButtonsEnabled;
}

void CMyAdminUserTreeView::ReleasePanel()
{
    if (mOwner && mHeldButtons == kButtonsEnabled)
        mOwner->EnableAccountButtons();
    else if (mOwner && mHeldButtons == kButtonsDisabled)
        mOwner->DisableAccountButtons(true);
    UpdateAccessPanel(mHeldRow, mHeldSelected);
}

void CMyAdminUserTreeView::SelectRange(Uint32 from, Uint32 to, bool selected)
{
    HoldPanel([&] { Base::SelectRange(from, to, selected); });
}

void CMyAdminUserTreeView::DeselectAll()
{
    HoldPanel([&] { Base::DeselectAll(); });
}

void CMyAdminUserTreeView::NodeDisclosureChanged(Uint32 row, SMyAdminUserInfo*, Uint8)
{
    if (row == 1)
        SelectAlone(1);
}

Int32 CMyAdminUserTreeView::IconFor(const SMyAdminUserInfo& row, bool isRoot)
{
    if (isRoot)
        return 200;
    const Uint8* access = row.edited.Access();
    bool all = true;
    for (const SMyAccessRow& r : kAccessTable)
        if (r.kind == kAccessRowCheckBox && r.bit != kAccessDontShowAgreement && !MyAccessSet::Has(access, r.bit))
            all = false;
    bool none = true;
    for (Uint32 i = 0; i < 8; i++)
        none = none && access[i] == 0;
    const Int32 base = row.IsNew() ? 250 : 190;
    if (all)
        return base + 1;
    if (MyAccessSet::Has(access, kAccessDisconnectUsers))
        return base + 2;
    return none ? base : base + 3;
}

void CMyAdminUserTreeView::DrawNodeColumns(Uint32 row, Uint32, SMyAdminUserInfo* item, STreeNode*,
                                           SGraphicsContext& context, const CPtrList& columns, Uint32)
{
    if (!item)
        return;
    const bool root = row == 1;
    const bool hilited = GetState() == kViewActive && IsEnabled() && IsNodeSelected(row);
    SColor colour;
    UGraphics::GetSystemColor(hilited ? kColorRoleSelectionText : kColorRoleButtonText, colour);
    UGraphics::SetFont(&context, SFontFace(kFontApplication), 0, 9, kFontBold);
    UGraphics::SetColor(&context, colour);
    const SRect* login = static_cast<const SRect*>(columns.GetItem(1));
    const SRect* name = columns.GetCount() >= 2 ? static_cast<const SRect*>(columns.GetItem(2)) : nullptr;
    if (login && !login->IsEmpty()) {
        const SRect icon = {login->left + 10, login->top + 2, login->left + 26, login->top + 18};
        if (icon.right < login->right) {
            const Int32 id = IconFor(*item, root);
            for (Uint32 i = 0; i < 9; i++)
                if (kIconIDs[i] == id)
                    UGraphics::DrawIcon(mIcons[i], &context, icon, kAlignCenterH | kAlignCenterV,
                                        hilited ? kIconTransformDarken : 0);
        }
        SRect text = {login->left + 36, login->top + 3, login->right, login->bottom - 2};
        if (root && name)
            text.right = name->right;
        if (text.right < text.left)
            text.right = text.left;
        UGraphics::DrawTruncText(&context, text, item->edited.Login(), item->edited.LoginLength(), 0,
                                 kAlignLeft | kAlignCenterV);
    }
    if (!root && name && !name->IsEmpty()) {
        SRect text = {name->left + 1, name->top + 3, name->right, name->bottom - 2};
        if (text.right < text.left)
            text.right = text.left;
        UGraphics::DrawTruncText(&context, text, item->edited.Name(), item->edited.NameLength(), 0,
                                 kAlignLeft | kAlignCenterV);
    }
}

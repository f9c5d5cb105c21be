// The account tree's side of the access panel: the marks of the selection,
// and a box's change carried into the accounts. Every call to the panel
// goes through the window.
#include "client/windows/admin/CMyAdminUserTreeView.h"

#include "client/app/CMyApplication.h"
#include "client/windows/admin/CMyAdminWin.h"
#include "client/windows/admin/MyAccessTable.h"
#include "framework/base/UPString.h"
#include "framework/ui/UAlert.h"

#include <cstring>

namespace {

bool UserMayModify()
{
    return gApp && gApp->HasAccess(kAccessModifyAccounts);
}

void RefuseModify()
{
    if (gApp)
        gApp->ShowAlert("Server Message"_pstr,
                        "You are not allowed to modify account information."_pstr,
                        kAlertIconCaution, kAlertSoundBeep);
}

// The states across accounts: on where every account has the bit, off where
// none has it, mixed otherwise; a byte at a time, so a row costs the same
// whatever its rights.
class AccessMerge {
public:
    void Add(const Uint8* access)
    {
        for (Uint32 i = 0; i < 8; i++) {
            mAll[i] &= access[i];
            mAny[i] |= access[i];
        }
        mEmpty = false;
    }
    void States(Uint8* states) const
    {
        if (mEmpty)
            return;
        // A bit every account has, any account has too: 2 * any - all is 0, 1 or 2.
        for (Uint32 i = 0; i < 8; i++) {
            const Uint32 any = mAny[i], all = mAll[i];
            for (Uint32 b = 0; b < 8; b++)
                states[i * 8 + b] = Uint8(2 * ((any >> (7 - b)) & 1) - ((all >> (7 - b)) & 1));
        }
    }

private:
    Uint8 mAll[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, mAny[8] = {};
    bool mEmpty = true;
};

} // namespace

void CMyAdminUserTreeView::UpdateAccessPanel(Uint32 row, bool selected)
{
    if (!mOwner)
        return;
    Uint8 states[64] = {};
    bool enabled = true;
    const bool mayModify = UserMayModify();
    AccessMerge merge;
    auto take = [&](SMyAdminUserInfo& info) {
        if (!mayModify && !info.IsNew())
            enabled = false;
        std::memcpy(info.snapshot, info.edited.Access(), 8);
        merge.Add(info.edited.Access());
    };
    if (selected && row == 1) {
        if (GetChildCount(1) == 0) {
            enabled = false;
        } else {
            for (Uint32 r = 2; r <= GetNodeCount(); r++)
                if (SMyAdminUserInfo* info = GetItem(r))
                    take(*info);
        }
        mOwner->DisableAccountButtons(true);
    } else {
        const Uint32 first = GetFirstSelectedNode();
        if (first == 0) {
            // Nothing selected: the boxes show their last marks but take no click.
            mOwner->EnableAccessPanel(false);
            mOwner->DisableAccountButtons(true);
            return;
        }
        if (first == 1 || !GetItem(first))
            return;
        take(*GetItem(first));
        const Uint32 last = GetLastSelectedNode();
        if (last == first) {
            mOwner->EnableAccountButtons();
        } else {
            ForSelected(first, last, [&](Uint32 r, SMyAdminUserInfo& info) {
                if (r != first)
                    take(info);
            });
            mOwner->DisableAccountButtons(false);
        }
    }
    merge.States(states);
    mOwner->SetAccessStates(states);
    mOwner->EnableAccessPanel(enabled);
}

bool CMyAdminUserTreeView::ModifyRefused(Uint32 first, Uint32 last)
{
    if (UserMayModify())
        return false;
    bool known = false;
    if (first == 1) {
        for (Uint32 r = 2; r <= GetNodeCount(); r++)
            if (SMyAdminUserInfo* info = GetItem(r))
                known = known || !info->IsNew();
    } else {
        ForSelected(first, last, [&](Uint32, SMyAdminUserInfo& info) { known = known || !info.IsNew(); });
    }
    if (!known)
        return false;
    // The marks go back to the accounts' values.
    UpdateAccessPanel(first, true);
    RefuseModify();
    return true;
}

bool CMyAdminUserTreeView::ChangeAccess(Uint32 bit)
{
    const Uint32 first = GetFirstSelectedNode();
    if (!mOwner || !first || !GetItem(first))
        return false;
    const Uint32 last = GetLastSelectedNode();
    if (ModifyRefused(first, last))
        return false;
    SMyAdminUserInfo* lead = GetItem(first);
    mOwner->ApplyAccessBox(lead->edited.Access(), bit);
    const bool v = MyAccessSet::Has(lead->edited.Access(), bit);
    if (first == 1) {
        for (Uint32 r = 2; r <= GetNodeCount(); r++)
            if (SMyAdminUserInfo* info = GetItem(r)) {
                MyAccessSet::Set(info->edited.Access(), bit, v);
                RefreshNode(r);
            }
        return true;
    }
    ForSelected(first, last, [&](Uint32 r, SMyAdminUserInfo& info) {
        MyAccessSet::Set(info.edited.Access(), bit, v);
        RefreshNode(r);
    });
    return true;
}

bool CMyAdminUserTreeView::RestoreAccess(Uint32 bit)
{
    const Uint32 first = GetFirstSelectedNode();
    if (!first || !GetItem(first))
        return false;
    auto back = [&](Uint32 r, SMyAdminUserInfo& info) {
        MyAccessSet::Set(info.edited.Access(), bit, MyAccessSet::Has(info.snapshot, bit));
        RefreshNode(r);
    };
    if (first == 1) {
        for (Uint32 r = 2; r <= GetNodeCount(); r++)
            if (SMyAdminUserInfo* info = GetItem(r))
                back(r, *info);
    } else {
        ForSelected(first, GetLastSelectedNode(), back);
    }
    return true;
}

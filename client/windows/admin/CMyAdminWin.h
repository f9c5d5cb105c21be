// The administrator window: every account of the server in a tree at the
// left, the rights of the selected accounts at the right. Changes stay in
// the tree until Save sends them in one request (349); the window commits
// them only once the server took them (ChangesSaved). It holds no policy:
// its buttons report their hits to the application's account commands,
// and the tree and the panel reach each other only through its members.
#pragma once

#include "framework/ui/CWindow.h"
#include "framework/ui/URect.h"

class CButtonView;
class CIconButtonView;
class CMyAdminUserAccessView;
class CMyAdminUserTreeView;
class CPaneView;
class UFieldData;

// What the preferences keep of the window from one run to the next.
struct SMyAdminWinLayout {
    SRect bounds = {}; // no position while right <= left or bottom <= top
    Uint8 split = 0;
    Uint8 loginColumn = 0, nameColumn = 0; // both 0: none stored
};

class CMyAdminWin : public CWindow {
public:
    explicit CMyAdminWin(CWindow* parent);
    ~CMyAdminWin() override;

    void RestoreLayout(const SMyAdminWinLayout& layout);
    void SaveLayout(SMyAdminWinLayout& out);

    // Null: only the root "All New Accounts" (a user who may create but not read).
    bool SetAccountList(UFieldData* reply);
    // The request of 349 (the caller owns it): deletions first, then the
    // changed accounts. The changes still count as unsaved.
    UFieldData* BuildChanges();
    // The server took the request: what it held becomes saved.
    void ChangesSaved();
    void Revert();
    bool IsModified();
    bool AddAccount(CPstr name, CPstr login, CPstr password);
    // Into 32-byte buffers (each may be null); false unless exactly one account is selected.
    bool GetSelectedAccount(Pstr outName, Pstr outLogin, Pstr outPassword, bool* outIsNew);
    bool ModifySelectedAccount(CPstr name, CPstr login, CPstr password);
    bool DeleteSelectedAccounts();

    // Between the tree and the panel.
    void SetAccessStates(const Uint8* states);
    void EnableAccessPanel(bool enable);
    void ApplyAccessBox(Uint8* access, Uint32 bit);
    bool ChangeAccess(Uint32 bit);
    bool RestoreAccess(Uint32 bit);
    void EnableAccountButtons();
    void DisableAccountButtons(bool deleteToo);
    void UpdateButtons();

    CMyAdminUserTreeView* GetTree() const { return mTree; }
    CMyAdminUserAccessView* GetPanel() const { return mPanel; }
    CPaneView* GetPane() const { return mPane; }
    CButtonView* GetSaveButton() const { return mSave; }
    CButtonView* GetRevertButton() const { return mRevert; }
    CButtonView* GetCloseButton() const { return mClose; }
    CIconButtonView* GetNewButton() const { return mNew; }
    CIconButtonView* GetOpenButton() const { return mOpen; }
    CIconButtonView* GetDeleteButton() const { return mDelete; }

private:
    void SetChangeButtons(bool modified);

    CPaneView* mPane = nullptr;
    CIconButtonView* mNew = nullptr;
    CIconButtonView* mOpen = nullptr;
    CIconButtonView* mDelete = nullptr;
    CButtonView* mSave = nullptr;
    CButtonView* mRevert = nullptr;
    CButtonView* mClose = nullptr;
    CMyAdminUserTreeView* mTree = nullptr;
    CMyAdminUserAccessView* mPanel = nullptr;
};

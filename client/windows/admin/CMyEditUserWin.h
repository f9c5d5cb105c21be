// The modeless editor of one account: name, login and password, 37 access
// check boxes, "Save" (hit 1017), "Cancel" (1018) and "Delete" (1019). The
// account windows' subsystem installs the maker; without it there is no
// window.
#pragma once

#include "framework/ui/CWindow.h"

class CMyEditUserWin : public CWindow {
public:
    // An existing account: its name, its login as typed, its 8 access bytes
    // and whether it has a password (the field then shows a placeholder).
    virtual void SetAccount(CPstr name, CPstr login, const Uint8* access, bool hasPassword) = 0;
    // The check boxes from an 8-byte access set, and back.
    virtual void SetAccess(const Uint8* access) = 0;
    virtual void GetAccess(Uint8* outAccess) = 0;
    // Null leaves a field as it is.
    virtual void SetFields(CPstr name, CPstr login, CPstr password) = 0;
    // Each into a 32-byte buffer, at most 31 characters. A password over 31
    // characters clears that field, shows "Password too long" and answers
    // false.
    virtual bool GetFields(Pstr outName, Pstr outLogin, Pstr outPassword) = 0;
    // The masked password field still shows its untouched placeholder.
    virtual bool HasPasswordPlaceholder() = 0;
    // A new account has no "Delete" button.
    virtual void HideDeleteButton() = 0;

    bool IsNewAccount() const { return mNewAccount; }
    void SetNewAccount(bool isNew) { mNewAccount = isNew; }

    typedef CMyEditUserWin* (*TMaker)(CWindow* parent);
    static void SetMaker(TMaker maker) { sMaker = maker; }
    static CMyEditUserWin* New(CWindow* parent) { return sMaker ? sMaker(parent) : nullptr; }

private:
    bool mNewAccount = false;
    inline static TMaker sMaker = nullptr;
};

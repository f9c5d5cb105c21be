// The modal account dialog of the administrator window: "Name:", "Login:",
// "Password:" (plain when new, masked otherwise), "Save" (hit 1) and
// "Cancel" (2); read-only disables the fields and Save. The account
// windows' subsystem installs the maker.
#pragma once

#include "framework/ui/CWindow.h"

class CMyAdminEditUserWin : public CWindow {
public:
    // Null leaves a field as it is.
    virtual void SetFields(CPstr name, CPstr login, CPstr password) = 0;
    // Into 32-byte buffers; false (the password field cleared, "Password
    // too long" shown) for a password over 31 characters.
    virtual bool GetFields(Pstr outName, Pstr outLogin, Pstr outPassword) = 0;
    // The masked field shows a placeholder for a password it does not know.
    virtual void SetPlaceholder() = 0;
    virtual bool HasPasswordPlaceholder() = 0;

    typedef CMyAdminEditUserWin* (*TMaker)(bool isNew, bool readOnly);
    static void SetMaker(TMaker maker) { sMaker = maker; }
    static CMyAdminEditUserWin* New(bool isNew, bool readOnly) { return sMaker ? sMaker(isNew, readOnly) : nullptr; }

private:
    inline static TMaker sMaker = nullptr;
};

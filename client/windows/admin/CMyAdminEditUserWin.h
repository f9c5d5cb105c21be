// The modal account dialog of the administrator window: "Name:", "Login:",
// "Password:" (plain when new, masked otherwise), "Save" (hit 1) and
// "Cancel" (2); read-only disables the fields and Save. The command that
// runs it decides what the values do.
#pragma once

#include "client/windows/admin/CMyAccountFields.h"
#include "framework/ui/CWindow.h"

class CButtonView;

class CMyAdminEditUserWin : public CWindow {
public:
    CMyAdminEditUserWin(bool isNew, bool readOnly);
    ~CMyAdminEditUserWin() override;

    // Null leaves a field as it is.
    void SetFields(CPstr name, CPstr login, CPstr password) { mFields.SetFields(name, login, password); }
    // Into 32-byte buffers; false (the password field cleared, "Password
    // too long" shown) for a password over 31 characters.
    bool GetFields(Pstr outName, Pstr outLogin, Pstr outPassword)
    {
        return mFields.GetFields(outName, outLogin, outPassword);
    }
    // The masked field shows a placeholder for a password it does not know.
    void SetPlaceholder() { mFields.SetPlaceholder(); }
    bool HasPasswordPlaceholder() const { return mFields.HasPlaceholder(); }

    CMyAccountFields& Fields() { return mFields; }
    CButtonView* GetSaveButton() const { return mSave; }

private:
    CMyAccountFields mFields;
    CButtonView* mSave = nullptr;
};

// The modeless editor of one account: name, login and password, the 37
// access check boxes under their headings, "Save" (hit 1017), "Cancel"
// (1018) and "Delete" (1019). A new account shows its password in clear;
// an existing one masks it and keeps its login fixed. The account commands
// decide what the values do.
#pragma once

#include "client/windows/admin/CMyAccountFields.h"
#include "client/windows/admin/MyAccessTable.h"
#include "framework/ui/CWindow.h"

class CButtonView;
class CContainerView;
class CMyAccessCheckBoxView;
class CScrollerView;

class CMyEditUserWin : public CWindow {
public:
    CMyEditUserWin(CWindow* parent, bool isNew);
    ~CMyEditUserWin() override;

    // An existing account: its name, its login (fixed from now on), its 8
    // access bytes and whether it has a password (the field then shows a
    // placeholder).
    void SetAccount(CPstr name, CPstr login, const Uint8* access, bool hasPassword);
    // The check boxes from an 8-byte access set, and back: the set last
    // given with only the 37 bits of the boxes written, so bits the window
    // never shows stay as the account had them.
    void SetAccess(const Uint8* access);
    void GetAccess(Uint8* outAccess);
    // Null leaves a field as it is.
    void SetFields(CPstr name, CPstr login, CPstr password) { mFields.SetFields(name, login, password); }
    // Each into a 32-byte buffer, at most 31 characters; false after a refused password.
    bool GetFields(Pstr outName, Pstr outLogin, Pstr outPassword)
    {
        return mFields.GetFields(outName, outLogin, outPassword);
    }
    bool HasPasswordPlaceholder() const { return mFields.HasPlaceholder(); }
    // A new account has no "Delete" button.
    void HideDeleteButton();

    bool IsNewAccount() const { return mNewAccount; }
    CMyAccountFields& Fields() { return mFields; }
    CMyAccessCheckBoxView* GetBox(Uint32 index) const { return index < kAccessBoxCount ? mBoxes[index] : nullptr; }
    CContainerView* GetAccessContainer() const { return mAccessContainer; }
    CButtonView* GetDeleteButton() const { return mDelete; }

private:
    CMyAccountFields mFields;
    CContainerView* mAccessContainer = nullptr;
    CButtonView* mDelete = nullptr;
    CMyAccessCheckBoxView* mBoxes[kAccessBoxCount] = {};
    Uint8 mAccess[kAccessSetSize] = {};
    bool mNewAccount;
};

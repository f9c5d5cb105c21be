// The name, login and password fields both account editors share: filled
// from length-prefixed texts, read back at most 31 bytes each, and a
// password over 31 characters refused with "Password too long".
#pragma once

#include "framework/ui/URect.h"

class CContainerView;
class CPasswordTextView;
class CScrollerView;
class CTextView;

class CMyAccountFields {
public:
    // The three fields in root at the editors' shared places; the password
    // masked (an existing account) or clear (a new one). A field's first
    // edit reports a hit with its id: firstID, firstID + 1, firstID + 2.
    void Build(CContainerView* root, bool masked, Uint32 firstID = 0);

    void SetFields(CPstr name, CPstr login, CPstr password);
    // Into 32-byte buffers (each may be null); false after a refused password.
    bool GetFields(Pstr outName, Pstr outLogin, Pstr outPassword);
    void SetPlaceholder();
    bool HasPlaceholder() const;
    void SetEnabled(bool enabled);

    CTextView* Name() const { return mName; }
    CTextView* Login() const { return mLogin; }
    CTextView* ClearPassword() const { return mClear; }
    CPasswordTextView* MaskedPassword() const { return mMasked; }
    CScrollerView* NameScroller() const { return mNameScroller; }
    CScrollerView* PasswordScroller() const { return mPasswordScroller; }

private:
    CContainerView* mRoot = nullptr;
    CTextView* mName = nullptr;
    CTextView* mLogin = nullptr;
    CTextView* mClear = nullptr;
    CPasswordTextView* mMasked = nullptr;
    CScrollerView* mNameScroller = nullptr;
    CScrollerView* mLoginScroller = nullptr;
    CScrollerView* mPasswordScroller = nullptr;
};

// The modal connect window: Server (up to 255 characters), Login and
// Password (up to 31 each); "Connect" (hit 1), "Cancel" (2), "Save..." (3).
// The Server field reports its first edit since the last UpdateButtons as
// hit 10. ShowConnectWin builds it, runs it and destroys it.
#pragma once

#include "framework/ui/CWindow.h"

class CButtonView;
class CPasswordTextView;
class CScrollerView;
class CTextView;

class CMyLoginWin : public CWindow {
public:
    enum : Uint32 {
        kHitConnect = 1,
        kHitCancel = 2,
        kHitSave = 3,
        kHitEdited = 10,
    };
    // The longest texts the fields give back and the connection takes.
    enum : Uint32 { kMaxServer = 255, kMaxLogin = 31, kMaxPassword = 31 };

    CMyLoginWin();

    // Each given, non-empty text into its field (null or empty leaves it);
    // the focus to the first empty field (Server when all hold text); the
    // buttons updated.
    void SetFields(CPstr address, CPstr login, CPstr password);
    // Into 256-byte buffers, cut at the limits above; any may be null.
    void GetFields(Pstr outAddress, Pstr outLogin, Pstr outPassword);
    // "Connect" and "Save..." enabled only while Server is not empty; the
    // Server field's change flag cleared so its next edit reports again.
    void UpdateButtons();
    // The field whose text is over its limit, focused (1 Server, 2 Login,
    // 3 Password), or 0 when every field fits.
    Uint32 FocusOverlongField();

    CTextView* GetServerField() const { return mServer; }
    CTextView* GetLoginField() const { return mLogin; }
    CPasswordTextView* GetPasswordField() const { return mPassword; }
    CButtonView* GetConnectButton() const { return mConnect; }
    CButtonView* GetSaveButton() const { return mSave; }
    // The field holding the focus: 1 Server, 2 Login, 3 Password, else 0.
    Uint32 GetFocusedField() const;

private:
    void Focus(CScrollerView* scroller);

    CTextView* mServer = nullptr;
    CTextView* mLogin = nullptr;
    CPasswordTextView* mPassword = nullptr;
    CScrollerView* mServerScroller = nullptr;
    CScrollerView* mLoginScroller = nullptr;
    CScrollerView* mPasswordScroller = nullptr;
    CButtonView* mConnect = nullptr;
    CButtonView* mSave = nullptr;
    class CContainerView* mRoot = nullptr;
};

// The tracker window: name and address, and below them (while expanded)
// Guest or Account with a login and a password. It keeps the id of the
// tracker it was opened for, 0 for a new one; the controller does the rest.
#pragma once

#include "framework/ui/CWindow.h"

class CCheckBoxView;
class CPasswordTextView;
class CScrollerView;
class CSimpleIconButtonView;
class CTextView;

class CMyTrackServWindow : public CWindow {
public:
    static constexpr Int32 kCollapsedHeight = 115;
    static constexpr Int32 kExpandedHeight = 282;
    static constexpr Int32 kWidth = 276;

    CMyTrackServWindow(CWindow* owner, Uint16 trackerID);
    ~CMyTrackServWindow() override;

    void ToggleExpanded();
    // Login, password and their scrollers.
    void SetAccountEnabled(bool enabled);
    void SetAccount(bool account);
    bool IsAccount() const;

    Uint16 GetTrackerID() const { return mTrackerID; }
    // Each at most 255 characters, into 256-byte buffers.
    void GetTexts(Uint8* name, Uint8* address, Uint8* login, Uint8* password) const;
    void SetTexts(CPstr name, CPstr address, CPstr login, CPstr password);
    // The store could not be read as the window opened: its empty password
    // field stands for the stored password, not for none.
    void SetPasswordUnread(bool unread) { mPasswordUnread = unread; }
    bool IsPasswordUnread() const { return mPasswordUnread; }

    CTextView* GetNameField() const { return mName; }
    CTextView* GetAddressField() const { return mAddress; }
    CTextView* GetLoginField() const { return mLogin; }
    CPasswordTextView* GetPasswordField() const { return mPassword; }
    CCheckBoxView* GetGuestButton() const { return mGuest; }
    CCheckBoxView* GetAccountButton() const { return mAccount; }
    CSimpleIconButtonView* GetExpandButton() const { return mExpand; }

private:
    CTextView* mName = nullptr;
    CTextView* mAddress = nullptr;
    CTextView* mLogin = nullptr;
    CPasswordTextView* mPassword = nullptr;
    CSimpleIconButtonView* mExpand = nullptr;
    CCheckBoxView* mGuest = nullptr;
    CCheckBoxView* mAccount = nullptr;
    CScrollerView* mPasswordScroller = nullptr;
    CScrollerView* mLoginScroller = nullptr;
    Uint16 mTrackerID;
    bool mPasswordUnread = false;
};

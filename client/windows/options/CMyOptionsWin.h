// The modal "Options" window: the tabs General, Icon, Display, Sound and
// Advanced over the user's settings, "Save" (hit 1) and "Cancel" (hit 2);
// "Automatic response" reports hit 5 and "Play Sounds for:" hit 6. It
// shows values and gives them back; the options command applies them.
#pragma once

#include "client/app/CMyApplication.h"
#include "client/app/SMyFontInfo.h"
#include "framework/ui/CWindow.h"

class CCheckBoxView;
class CColorView;
class CContainerView;
class CMyOptIconTab;
class CScrollerView;
class CTabbedView;
class CTextView;

class CMyOptionsWin : public CWindow {
public:
    enum : Uint32 {
        kHitSave = 1,
        kHitCancel = 2,
        kHitShowJoinLeave = 4,
        kHitAutoResponse = 5,
        kHitPlaySounds = 6,
    };
    // The Display tab's rows, top to bottom; each is bound to its font by name.
    enum : Uint32 { kRowPublicChat, kRowPrivateChat, kRowViewText, kRowNewsPosts, kRowCount };
    struct SFonts {
        SMyFontInfo publicChat, privateChat, news, viewText;
    };

    CMyOptionsWin();

    // Marks only: meant for the freshly built window, whose boxes are clear.
    void SetPrefs(CPstr userName, CPstr firewall, const SMyOptions& options, const SFonts& fonts);
    // Into a 32-byte name and a 256-byte firewall text (either may be null)
    // and a record the caller cleared: every field without a control stays
    // zero, the automatic response is read only while its box is marked.
    void GetPrefs(Pstr outUserName, Pstr outFirewall, SMyOptions& options, SFonts& fonts);
    // The response field shows exactly while "Automatic response" is marked.
    void UpdateAutoResponse();
    // The nine event boxes are live exactly while "Play Sounds for:" is marked.
    void UpdateSoundBoxes();

    CMyOptIconTab* GetIconTab() const { return mIconTab; }
    CTabbedView* GetTabs() const { return mTabs; }
    CTextView* GetNameField() const { return mNameField; }
    CTextView* GetAutoResponseField() const { return mAutoResponseField; }
    CScrollerView* GetAutoResponseScroller() const { return mAutoResponseScroller; }
    CTextView* GetFirewallField() const { return mFirewallField; }
    CTextView* GetSizeField(Uint32 row) const { return mFontSizeText[row]; }
    CColorView* GetTextColorView(Uint32 row) const { return mTextColorView[row]; }
    CColorView* GetBackColorView(Uint32 row) const { return mBackColorView[row]; }
    CCheckBoxView* GetSoundBox(Uint32 i) const { return mSoundBoxes[i]; }
    CCheckBoxView* GetFileLayoutRadio(Uint32 i) const { return mFileLayoutRadios[i]; }
    CCheckBoxView* GetNewsLayoutRadio(Uint32 i) const { return mNewsLayoutRadios[i]; }

private:
    CContainerView* BuildGeneralTab();
    CContainerView* BuildDisplayTab();
    CContainerView* BuildSoundTab();
    CContainerView* BuildAdvancedTab();

    CScrollerView* mAutoResponseScroller = nullptr;
    CTextView* mNameField = nullptr;
    CTextView* mAutoResponseField = nullptr;
    CTextView* mFirewallField = nullptr;
    CMyOptIconTab* mIconTab = nullptr;
    CTabbedView* mTabs = nullptr;
    CCheckBoxView* mPrivMsgAtBackBox = nullptr;
    CCheckBoxView* mQueueTransfersBox = nullptr;
    CCheckBoxView* mShowJoinLeaveBox = nullptr;
    CCheckBoxView* mFolderWindowsBox = nullptr;
    CCheckBoxView* mToolbarOnTopBox = nullptr;
    CCheckBoxView* mShowToolTipsBox = nullptr;
    CCheckBoxView* mMagneticWindowsBox = nullptr;
    CCheckBoxView* mRefusePrivMsgBox = nullptr;
    CCheckBoxView* mRefusePrivChatBox = nullptr;
    CCheckBoxView* mAutoResponseBox = nullptr;
    CCheckBoxView* mLogMessagesBox = nullptr;
    CCheckBoxView* mTunnelHttpBox = nullptr;
    CCheckBoxView* mNoCookiesBox = nullptr;
    CCheckBoxView* mFileLayoutRadios[3] = {};
    CCheckBoxView* mNewsLayoutRadios[3] = {};
    CTextView* mFontSizeText[kRowCount] = {};
    CColorView* mTextColorView[kRowCount] = {};
    CColorView* mBackColorView[kRowCount] = {};
    CCheckBoxView* mSoundBoxes[10] = {};
};

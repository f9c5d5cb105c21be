// The client's main window "Mirolan Connect": a floating row of icon buttons
// whose hits are command ids, the Quit, About and Disconnect buttons at its
// right end, three small buttons at its right edge and the status line at
// its bottom. The application reads and sets the buttons by command id.
#pragma once

#include "framework/ui/CWindow.h"

class CContainerView;
class CIconButtonView;
class CMyConnectedInfoView;

class CMyBannerToolbarWin : public CWindow {
public:
    // Built hidden with a content of 430 x 46; the application places and shows it.
    CMyBannerToolbarWin();
    ~CMyBannerToolbarWin() override;

    // Both lines of the status line from the application's state.
    virtual void SetStatusText();
    // The chat, broadcast and account buttons by the access rights and the server version.
    virtual void UpdateButtons();
    // Null for an id that is not one of the toolbar's buttons.
    CIconButtonView* GetButton(Uint32 command) const;
    virtual void SetButtonVisible(Uint32 command, bool visible);
    virtual void SetButtonEnabled(Uint32 command, bool enabled);
    virtual bool IsButtonEnabled(Uint32 command) const;
    virtual CMyConnectedInfoView* GetConnectedInfo() { return mStatus; }
    // Follows the program's activation and the toolbar's minimising.
    virtual void WindowStateChanged();

    // Lays the views out for the window's size and "Toolbar Buttons on Top".
    void Dock();
    // Sizes the window to the banner (null: none), docks and keeps it on the work area.
    void FitToBanner(const SRect* banner);

    void SetWindowBounds(const SRect& content) override;
    void HandleStateChanged() override;

    static constexpr Uint32 kTableButtons = 12;

private:
    void PlaceButton(CIconButtonView* button, SRect& ioRow);
    static void SetIfDifferent(CIconButtonView* view, const SRect& r);

    CContainerView* mRoot = nullptr;
    CIconButtonView* mTable[kTableButtons] = {};
    CIconButtonView* mDisconnect = nullptr;
    CIconButtonView* mQuit = nullptr;
    CMyConnectedInfoView* mStatus = nullptr;
    CIconButtonView* mAbout = nullptr;
    CIconButtonView* mVoxmere = nullptr;
    CIconButtonView* mIsp = nullptr;
    CIconButtonView* mQuillory = nullptr;
};

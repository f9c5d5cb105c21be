// The main toolbar window with the server banner and the status line.
// Buttons are named by their command ids (Options 1003 ... Quit 1007).
#pragma once

#include "framework/ui/CWindow.h"

class CMyConnectedInfoView;

class CMyBannerToolbarWin : public CWindow {
public:
    // Rebuilds the status line from the application's connection and task counts.
    virtual void SetStatusText() = 0;
    // The buttons by the access rights and the server version.
    virtual void UpdateButtons() = 0;
    virtual void SetButtonVisible(Uint32 command, bool visible) = 0;
    virtual void SetButtonEnabled(Uint32 command, bool enabled) = 0;
    virtual bool IsButtonEnabled(Uint32 command) const = 0;
    virtual CMyConnectedInfoView* GetConnectedInfo() = 0;
    // Follows the program's activation and the toolbar's minimising.
    virtual void WindowStateChanged() = 0;
};

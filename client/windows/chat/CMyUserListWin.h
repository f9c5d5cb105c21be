// The Online Users window.
#pragma once

#include "framework/ui/CWindow.h"

class CMyUserListView;
class CScrollerView;

class CMyUserListWin : public CWindow {
public:
    virtual CMyUserListView* GetUserList() = 0;
    virtual CScrollerView* GetUserScroller() = 0;
    // By the server version and the access rights.
    virtual void UpdateButtons() = 0;
    // Not connected: every button off.
    virtual void DisableButtons() = 0;
};

// "Confirm Quit": asked whenever a quit comes while connected. Hits: 1 Quit,
// 2 Cancel, 3 Quit when Complete (offered only while tasks run).
#pragma once

#include "framework/ui/CWindow.h"

class CMyConfirmQuitWin : public CWindow {
public:
    CMyConfirmQuitWin(CPstr serverName, Uint32 serverTasks);
};

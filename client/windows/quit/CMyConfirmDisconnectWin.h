// "Confirm Disconnect": asked while transfers run. Hits: 1 Disconnect,
// 2 Cancel, 3 Disconnect when Complete.
#pragma once

#include "framework/ui/CWindow.h"

class CMyConfirmDisconnectWin : public CWindow {
public:
    CMyConfirmDisconnectWin(CPstr serverName, Uint32 transfers);
};

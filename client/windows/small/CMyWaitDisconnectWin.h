// "Waiting for Tasks to Complete" before the client will disconnect: recounts
// the transfer tasks every 500 ms and ends by itself with hit 1 when none is
// left. Hits: 1 Disconnect Now, 2 Cancel.
#pragma once

#include "framework/ui/CWindow.h"

class CLabelView;

class CMyWaitDisconnectWin : public CWindow {
public:
    CMyWaitDisconnectWin();
    ~CMyWaitDisconnectWin() override;

    void Recount();
    void Timer(STimer* timer) override;

private:
    CLabelView* mLabel = nullptr;
    STimer* mTimer = nullptr;
};

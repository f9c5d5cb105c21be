// "Waiting for Tasks to Complete" before the client will quit: recounts
// the tasks that change the server every 500 ms and ends by itself with hit 1 when none is
// left. Hits: 1 Quit Now, 2 Cancel.
#pragma once

#include "framework/ui/CWindow.h"

class CLabelView;

class CMyWaitQuitWin : public CWindow {
public:
    CMyWaitQuitWin();
    ~CMyWaitQuitWin() override;

    void Recount();
    void Timer(STimer* timer) override;

private:
    CLabelView* mLabel = nullptr;
    STimer* mTimer = nullptr;
};

/*
 * Shows how many transfer tasks are left and gives hit 1 once there are none. The constructor
 * builds the label and the buttons, counts once and then starts a repeating timer, whose ticks
 * count again until the window goes.
 */
#include "client/windows/small/CMyWaitDisconnectWin.h"

#include "client/app/CMyApplication.h"
#include "client/windows/small/MyQuitWindowParts.h"
#include "framework/base/UText.h"
#include "framework/base/UTimer.h"
#include "framework/views/CLabelView.h"

using namespace MyQuitWindowParts;

CMyWaitDisconnectWin::CMyWaitDisconnectWin() : CWindow({0, 0, 350, 106}, kWindowLayerModal, 0, 0, nullptr)
{
    // \x1D is the length byte, 29 for the title's characters. The literal is split after it so
    // that the escape cannot run on into a title that starts with a hex digit.
    mLabel = Build(this, reinterpret_cast<CPstr>("\x1D" "Waiting for Tasks to Complete"), 350, 106,
                   {50, 10, 340, 64}, nullptr, 0);
    const SButton buttons[] = {
        {"Cancel", {112, 73, 198, 93}, 2},
        {"Disconnect Now", {214, 70, 340, 96}, 1},
    };
    AddButtons(this, buttons, 2);
    // Needs mLabel, so it follows Build; it fills in the text at once instead of after the first
    // 500 ms.
    Recount();
    mTimer = UTimer::StartNew(&CWindow::TimerProc, this, 500, true);
}

CMyWaitDisconnectWin::~CMyWaitDisconnectWin()
{
    UTimer::Dispose(mTimer);
}

void CMyWaitDisconnectWin::Recount()
{
    // Without an application the count is 0, which ends the wait.
    const Uint32 count = gApp ? gApp->CountTransferTasks() : 0;
    if (count == 0) {
        // As if the default button were pressed.
        SHitRecord hit;
        hit.id = 1;
        Hit(hit);
        return;
    }
    char text[255];
    const Uint32 n = count > 1 ? UText::Format(text, sizeof(text), "There are %lu transfer tasks remaining.  When they are complete,  Mirolan will disconnect.", count)
                               : UText::Format(text, sizeof(text), "There is %lu transfer task remaining.  When it is complete,  Mirolan will disconnect.", count);
    mLabel->SetText(text, n);
}

void CMyWaitDisconnectWin::Timer(STimer* timer)
{
    if (timer == mTimer)
        Recount();
}

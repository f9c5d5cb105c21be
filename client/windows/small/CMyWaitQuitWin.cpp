/*
 * Shows how many tasks are still to finish before quitting and gives hit 1 once CountServerTasks
 * reports none. The first count is made while the window is built, later ones on each tick of its
 * own timer, which the destructor disposes of.
 */
#include "client/windows/small/CMyWaitQuitWin.h"

#include "client/app/CMyApplication.h"
#include "client/windows/small/MyQuitWindowParts.h"
#include "framework/base/UText.h"
#include "framework/base/UTimer.h"
#include "framework/views/CLabelView.h"

using namespace MyQuitWindowParts;

CMyWaitQuitWin::CMyWaitQuitWin() : CWindow({0, 0, 350, 106}, kWindowLayerModal, 0, 0, nullptr)
{
    mLabel = Build(this, reinterpret_cast<CPstr>("\x1D" "Waiting for Tasks to Complete"), 350, 106,
                   {50, 10, 340, 64}, nullptr, 0);
    const SButton buttons[] = {
        {"Cancel", {132, 73, 218, 93}, 2},
        {"Quit Now", {234, 70, 340, 96}, 1},
    };
    AddButtons(this, buttons, 2);
    // Comes after Build, as it writes to mLabel, and before the timer starts, so the label does
    // not stay empty for the first half second.
    Recount();
    mTimer = UTimer::StartNew(&CWindow::TimerProc, this, 500, true);
}

CMyWaitQuitWin::~CMyWaitQuitWin()
{
    UTimer::Dispose(mTimer);
}

void CMyWaitQuitWin::Recount()
{
    const Uint32 count = gApp ? gApp->CountServerTasks() : 0;
    if (count == 0) {
        // As if the default button were pressed.
        SHitRecord hit;
        hit.id = 1;
        Hit(hit);
        return;
    }
    char text[255];
    // count is at least 1 here, so the singular wording stands for exactly one task.
    const Uint32 n = count > 1 ? UText::Format(text, sizeof(text), "There are %lu tasks remaining.  When they are complete,  Mirolan will quit.", count)
                               : UText::Format(text, sizeof(text), "There is %lu task remaining.  When it is complete,  Mirolan will quit.", count);
    mLabel->SetText(text, n);
}

void CMyWaitQuitWin::Timer(STimer* timer)
{
    // Ticks of other timers are ignored; only the one started in the constructor leads to a new
    // count.
    if (timer == mTimer)
        Recount();
}

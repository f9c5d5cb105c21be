#include "client/windows/quit/CMyWaitWin.h"

#include "client/app/CMyApplication.h"
#include "client/windows/quit/MyQuitWindowParts.h"
#include "framework/base/UPString.h"
#include "framework/base/UText.h"
#include "framework/base/UTimer.h"
#include "framework/views/CLabelView.h"

using namespace MyQuitWindowParts;

const CMyWaitWin::SKind CMyWaitWin::kDisconnect = {
    &CMyApplication::CountTransferTasks,
    "There are %lu transfer tasks remaining.  When they are complete,  Mirolan will disconnect.",
    "There is %lu transfer task remaining.  When it is complete,  Mirolan will disconnect.",
    "Disconnect Now",
    {112, 73, 198, 93},
    {214, 70, 340, 96},
};

const CMyWaitWin::SKind CMyWaitWin::kQuit = {
    &CMyApplication::CountServerTasks,
    "There are %lu tasks remaining.  When they are complete,  Mirolan will quit.",
    "There is %lu task remaining.  When it is complete,  Mirolan will quit.",
    "Quit Now",
    {132, 73, 218, 93},
    {234, 70, 340, 96},
};

CMyWaitWin::CMyWaitWin(const SKind& kind)
    : CWindow({0, 0, 350, 106}, kWindowLayerModal, 0, 0, nullptr), mKind(kind)
{
    mLabel = Build(this, "Waiting for Tasks to Complete"_pstr, 350, 106,
                   {50, 10, 340, 64}, nullptr, 0);
    const SButton buttons[] = {
        {"Cancel", kind.cancel, 2},
        {kind.nowTitle, kind.now, 1},
    };
    AddButtons(this, buttons, 2);
    Recount();
    mTimer = UTimer::StartNew(&CWindow::TimerProc, this, 500, true);
}

CMyWaitWin::~CMyWaitWin()
{
    UTimer::Dispose(mTimer);
}

void CMyWaitWin::Recount()
{
    const Uint32 count = gApp ? (gApp->*mKind.count)() : 0;
    if (count == 0) {
        // As if the default button were pressed.
        SHitRecord hit;
        hit.id = 1;
        Hit(hit);
        return;
    }
    char text[255];
    const Uint32 n = UText::Format(text, sizeof(text), count > 1 ? mKind.many : mKind.one, count);
    mLabel->SetText(text, n);
}

void CMyWaitWin::Timer(STimer* timer)
{
    if (timer == mTimer)
        Recount();
}

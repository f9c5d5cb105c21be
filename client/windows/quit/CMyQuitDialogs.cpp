#include "client/windows/quit/CMyQuitDialogs.h"

#include "client/windows/quit/CMyConfirmDisconnectWin.h"
#include "client/windows/quit/CMyConfirmQuitWin.h"
#include "client/windows/quit/CMyWaitWin.h"
#include "framework/base/UApplication.h"
#include "framework/ui/SHitRecord.h"

namespace {

CMyQuitDialogs gDefaults;
CMyQuitDialogs* gInstalled = nullptr;

// The window that runs now, and whether it asks about quitting.
CWindow* gOpen = nullptr;
Uint64 gOpenSerial = 0;
bool gOpenIsQuit = false;
// The desktop asked to quit while a window was up: the quit follows its answer.
bool gDesktopQuit = false;

// Shows the window and waits until a hit from 1 to highest; the close
// request and other ids leave it waiting. A wait that ends because the
// program quits answers as the desktop's quit would.
Int16 Run(CWindow& window, Int16 highest, bool aboutQuit)
{
    CWindow* outer = gOpen;
    const Uint64 outerSerial = gOpenSerial;
    const bool outerIsQuit = gOpenIsQuit;
    gOpen = &window;
    gOpenSerial = window.GetSerial();
    gOpenIsQuit = aboutQuit;
    window.SetVisible(1);
    Int16 answer = aboutQuit ? 1 : 2;
    while (window.WaitForHit()) {
        const Uint32 id = window.NextHitID();
        if (id >= 1 && id <= Uint32(highest)) {
            answer = Int16(id);
            break;
        }
    }
    gOpen = outer;
    gOpenSerial = outerSerial;
    gOpenIsQuit = outerIsQuit;
    if (gDesktopQuit && !gOpen) {
        gDesktopQuit = false;
        UApplication::PostMessage(kMsgQuitRequest, nullptr, 0, 0);
    }
    return answer;
}

} // namespace

Int16 CMyQuitDialogs::ConfirmDisconnect(CPstr serverName, Uint32 transfers)
{
    CMyConfirmDisconnectWin window(serverName, transfers);
    return Run(window, 3, false);
}

Int16 CMyQuitDialogs::ConfirmQuit(CPstr serverName, Uint32 serverTasks)
{
    CMyConfirmQuitWin window(serverName, serverTasks);
    return Run(window, serverTasks > 0 ? 3 : 2, true);
}

Int16 CMyQuitDialogs::WaitForTransfers()
{
    CMyWaitWin window(CMyWaitWin::kDisconnect);
    return Run(window, 2, false);
}

Int16 CMyQuitDialogs::WaitForServerTasks()
{
    CMyWaitWin window(CMyWaitWin::kQuit);
    return Run(window, 2, true);
}

CMyQuitDialogs& CMyQuitDialogs::Get()
{
    return gInstalled ? *gInstalled : gDefaults;
}

void CMyQuitDialogs::Install(CMyQuitDialogs* dialogs)
{
    gInstalled = dialogs;
}

bool CMyQuitDialogs::AnswerForDesktopQuit()
{
    if (!gOpen || !CWindow::IsLive(gOpen, gOpenSerial))
        return false;
    SHitRecord hit;
    hit.id = gOpenIsQuit ? 1 : 2;
    gOpen->Hit(hit);
    gDesktopQuit = true;
    return true;
}

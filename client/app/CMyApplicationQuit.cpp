// Quit and disconnect confirmations, the wind-down and the quit itself.
#include "client/app/CMyApplication.h"
#include "client/app/MyWindowFinders.h"

#include "client/windows/quit/CMyQuitDialogs.h"
#include "client/tasks/CMyTask.h"
#include "client/windows/news/CMyNewsArticTextWin.h"
#include "client/windows/servers/CMyServerList.h"
#include "client/windows/preview/CMyViewFileWin.h"
#include "framework/base/UApplication.h"
#include "framework/base/UTimer.h"
#include "framework/ui/UDragAndDrop.h"
#include "framework/ui/UWindow.h"

#include <utility>
#include <vector>

namespace {

enum : Int16 { kHitNow = 1, kHitCancel = 2, kHitWhenComplete = 3 };

// Other hits wait again, as a modal window that was not answered does.
template <typename F>
Int16 AskUntilAnswered(F ask, Int16 highest)
{
    for (;;) {
        Int16 hit = ask();
        if (hit >= kHitNow && hit <= highest)
            return hit;
    }
}

// Every composer that holds unsent text is asked first (send, discard or
// keep); keeping one keeps the program running with it.
bool ComposersLetGo()
{
    std::vector<std::pair<CMyNewsArticTextWin*, Uint64>> composers;
    ForEachWindow<CMyNewsArticTextWin>([&](CMyNewsArticTextWin* w) {
        // a hidden one is posting: its reply decides
        if (w->IsComposer() && w->HasText() && w->IsVisible())
            composers.emplace_back(w, w->GetSerial());
    });
    for (auto [w, serial] : composers) {
        // an earlier question ran the loop, in which windows may have gone
        if (!CWindow::IsLive(w, serial))
            continue;
        if (!CMyNewsArticTextWin::AskToClose(w) && w->IsVisible())
            return false; // kept; a sent one hides until its reply
    }
    return true;
}

} // namespace

bool CMyApplication::ConfirmDisconnect(Uint8* outWantsLater)
{
    if (outWantsLater)
        *outWantsLater = 0;
    if (!IsConnected())
        return true;
    Uint32 n = CountTransferTasks();
    if (n == 0)
        return true;
    Int16 hit = AskUntilAnswered([&] { return CMyQuitDialogs::Get().ConfirmDisconnect(serverName, n); },
                                 kHitWhenComplete);
    if (hit == kHitNow)
        return true;
    if (hit == kHitCancel)
        return false;
    if (CountTransferTasks() == 0)
        return true;
    if (outWantsLater)
        *outWantsLater = 1;
    UApplication::PostMessage(kMsgDisconnectWhenComplete, nullptr, 0, 0);
    return false;
}

bool CMyApplication::ConfirmQuit()
{
    if (!ComposersLetGo())
        return false;
    if (!IsConnected())
        return true;
    Uint32 n = CountServerTasks();
    // "Quit when Complete" is offered only while something runs.
    Int16 highest = n > 0 ? kHitWhenComplete : kHitCancel;
    Int16 hit = AskUntilAnswered([&] { return CMyQuitDialogs::Get().ConfirmQuit(serverName, n); }, highest);
    if (hit == kHitNow)
        return true;
    if (hit == kHitCancel)
        return false;
    if (CountServerTasks() == 0)
        return true;
    UApplication::PostMessage(kMsgQuitWhenComplete, nullptr, 0, 0);
    return false;
}

void CMyApplication::DisconnectWhenComplete()
{
    if (CountTransferTasks() == 0) {
        UApplication::PostMessage(kMsgRunPendingConnect, nullptr, 0, 0);
        return;
    }
    Int16 hit = AskUntilAnswered([] { return CMyQuitDialogs::Get().WaitForTransfers(); }, kHitCancel);
    if (hit == kHitNow)
        UApplication::PostMessage(kMsgRunPendingConnect, nullptr, 0, 0);
    else
        pendingConnect = SMyPendingConnect{}; // the user gave up waiting
}

void CMyApplication::QuitWhenComplete()
{
    if (!quitTimer)
        return;
    if (CountServerTasks() == 0) {
        UTimer::Start(quitTimer, kReapPeriod, false);
        return;
    }
    Int16 hit = AskUntilAnswered([] { return CMyQuitDialogs::Get().WaitForServerTasks(); }, kHitCancel);
    if (hit == kHitNow && quitTimer)
        UTimer::Start(quitTimer, kReapPeriod, false);
}

bool CMyApplication::WindDownForQuit()
{
    bool running = false;
    for (Uint32 i = 1; i <= tasks.GetCount();) {
        CMyTask* task = static_cast<CMyTask*>(tasks.GetItem(i));
        if (task->CanDeleteNow()) {
            Uint32 before = tasks.GetCount();
            delete task; // unregisters itself; the walk stays at this index
            if (tasks.GetCount() == before)
                tasks.RemoveItemAt(i);
            continue;
        }
        task->Stop();
        running = true;
        ++i;
    }
    ForEachWindow<CMyViewFileWin>([&](CMyViewFileWin* win) {
        if (win->CanClose()) {
            delete win;
            return;
        }
        if (!win->IsClosing())
            win->BeginClose();
        running = true;
    });
    if (running)
        return false;
    // A dialog or a drag under the user's hands holds the quit; the
    // desktop's request ends them (as a Cancel would) rather than wait.
    if (desktopQuit)
        return true;
    return !UWindow::IsModalUp() && !UDragAndDrop::IsInternalDrop();
}

void CMyApplication::QuitForDesktop()
{
    desktopQuit = true;
    // Nobody may be there to answer: an open confirmation or wait is
    // answered for the user, and the quit follows its answer.
    if (!CMyQuitDialogs::AnswerForDesktopQuit())
        Quit();
}

void CMyApplication::Quit()
{
    if (!quitTimer)
        return; // quitting has already happened
    if (!WindDownForQuit()) {
        UTimer::Start(quitTimer, kReapPeriod, false);
        return;
    }
    UTimer::Dispose(quitTimer);
    quitTimer = nullptr;
    Disconnect();
    UTimer::Dispose(reapTimer);
    reapTimer = nullptr;
    UTimer::Dispose(viewWindowTimer);
    viewWindowTimer = nullptr;
    hiddenWindows.Clear();
    ClearStartupPath();
    ClearDefaultTrackers();
    try {
        WritePrefs();
    } catch (...) {
        // the next start reads the previous file or the defaults
    }
    // after the preferences, which asked it for the trackers
    delete serverList;
    serverList = nullptr;
    SaveCookies();
    FlushNewsHistory();
    CApplication::Quit();
}

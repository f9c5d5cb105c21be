// The program's application object on the off-screen display, as the fuzz
// targets that drive it through its own entry points share it: fonts of
// fixed metrics (the same on every machine, without the font library), the
// recording toolbar, Tasks window and alerts, a session past its handshake,
// and the windows the input made, tracked so each run ends with none.
#pragma once

#include "client/app/CMyApplication.h"
#include "client/app/UMyDataFolder.h"
#include "framework/base/UApplication.h"
#include "framework/net/UTransactSession.h"
#include "framework/net/UTransport.h"
#include "fuzz/FuzzFixedFonts.h"
#include "tests/support/ClientFakes.h"
#include "tests/support/OffscreenScreen.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// The windows the input made that still live (the program deletes some itself).
inline std::vector<CWindow*>& FuzzMadeWindows()
{
    static std::vector<CWindow*> made;
    return made;
}

template <class W>
struct FuzzTracked : W {
    template <class... A>
    explicit FuzzTracked(A... args) : W(args...)
    {
        FuzzMadeWindows().push_back(this);
    }
    ~FuzzTracked() override { std::erase(FuzzMadeWindows(), static_cast<CWindow*>(this)); }
};

struct FuzzClientWorld : FuzzFixedFonts {
    OffscreenScreen screen; // before every window
    CMyApplication* app = nullptr;
    FakeAlerts alerts;
    FakeToolbar toolbar;
    FakeTasksWin tasksWin;

    // The application, its data folder in programFolder when one is given.
    void MakeApplication(const std::string& programFolder = {})
    {
        if (!programFolder.empty())
            UMyDataFolder::SetProgramFolder(programFolder);
        UTransport::Init();
        app = new CMyApplication();
        gApp = app;
        CAlertServices::Install(&alerts);
        app->toolbarWindow = &toolbar;
        app->tasksWindow = &tasksWin;
    }
    // A session past its handshake with a server of that version; marked
    // connected or not (without a socket of its own the application would
    // take it for a lost connection).
    void OpenSession(Uint16 serverVersion, bool connected)
    {
        static const Uint8 kAccepted[8] = {'T', 'R', 'T', 'P', 0, 0, 0, 0};
        app->serverVersion = serverVersion;
        app->session = UTransactSession::New(1, true, 0);
        UTransactSession::AcceptAnswer(app->session, kAccepted);
        if (connected)
            app->state |= kStateConnected;
    }
    // Every task deleted, what they posted dropped unhandled, the session
    // gone, the windows the input made deleted, the alerts forgotten.
    void CloseSession()
    {
        while (app->tasks.GetCount())
            delete static_cast<CMyTask*>(app->tasks.GetItem(1));
        UApplication::SetMessageHandler(nullptr, nullptr);
        while (UMessageQueue::DispatchNext(UApplication::GetQueue(), nullptr)) {
        }
        UApplication::SetMessageHandler(&CApplication::AppMessageProc, app);
        UTransactSession::Dispose(app->session);
        app->session = nullptr;
        app->state &= Uint8(~kStateConnected);
        auto& made = FuzzMadeWindows();
        while (!made.empty()) {
            CWindow* win = made.back();
            delete win; // leaves the list, and the application's fields and lists
        }
        alerts.shown.clear();
    }
};

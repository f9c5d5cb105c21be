#include "client/tasks/CMyConnectTask.h"

#include "client/app/CMyApplication.h"
#include "client/tasks/CMyLoginTask.h"
#include "framework/base/UApplication.h"
#include "framework/base/UText.h"
#include "framework/net/UTransactSession.h"

CMyConnectTask::CMyConnectTask() : CMyTask("Connecting to Server...")
{
    try {
        gApp->NewSession();
    } catch (...) {
        // No session to dispose: the destructor must not take another's.
        Finish();
        throw;
    }
    gApp->PostTasksChanged();
}

CMyConnectTask::~CMyConnectTask()
{
    // Abandoned before the handshake was accepted: the half-open session goes.
    if (!IsFinished() && gApp) {
        // No failure may leave a destructor; each step goes on without the last.
        try {
            gApp->DisposeSession();
        } catch (...) {
        }
        try {
            gApp->UpdateToolbarDisconnected();
        } catch (...) {
        }
    }
}

void CMyConnectTask::Process()
{
    if (stage == 1) {
        gApp->ConnectSession();
        gApp->UpdateToolbarConnecting();
        SetProgress(1, 3);
        stage = 2;
        return;
    }
    Uint16 result;
    try {
        result = UTransactSession::Establish(gApp->session);
    } catch (const SError& error) {
        if (error.errClass == kErrorClassGeneral && error.code == kErrorBadVersion) {
            // The server refused us: its alert is the one the user sees.
            UApplication::PostMessage(kMsgConnectRefused, nullptr, 0, 0);
            FailSilent(kErrorClassGeneral, kErrorBadVersion, __FILE__, __LINE__, 0, 1);
        }
        throw;
    }
    if (result == 2) {
        SetProgress(2, 3);
    } else if (result == 3) {
        SetProgress(3, 3);
        Finish();
        gApp->state |= kStateConnected;
        new CMyLoginTask(gApp->login, gApp->password);
    }
}

Uint32 CMyConnectTask::GetDescription(char* buffer, Uint32 max)
{
    return UText::Format(buffer, max, "Connecting to %#s...", gApp->serverName);
}

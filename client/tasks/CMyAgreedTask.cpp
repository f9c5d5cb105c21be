/*
 * Reports the user's acceptance of the agreement and, once the reply is taken, moves the
 * application into the logged-in state. The constructor sends the request; Process sets the state
 * flag and the toolbar before it starts the user list task.
 */
#include "client/tasks/CMyAgreedTask.h"

#include "client/app/CMyApplication.h"
#include "client/tasks/CMyGetOnlineUsersTask.h"
#include "framework/net/UTransactIDs.h"

CMyAgreedTask::CMyAgreedTask() : CMyTransactTask("Logging in...")
{
    // Finishing here also keeps the destructor from setting the toolbar to disconnected.
    if (gApp->serverVersion < kServerVersionAgreement) {
        Finish();
        return;
    }
    gApp->AddUserInfoFields(fields);
    SendRequest(kTranAgreed);
    SetProgress(1, 2);
}

CMyAgreedTask::~CMyAgreedTask()
{
    if (!IsFinished() && gApp) {
        try {
            gApp->UpdateToolbarDisconnected();
        } catch (...) { // no failure leaves a destructor
        }
    }
}

void CMyAgreedTask::Process()
{
    if (!TakeReply())
        return;
    gApp->state |= kStateLoggedIn;
    gApp->UpdateToolbarLoggedIn();
    SetProgress(2, 2);
    Finish();
    new CMyGetOnlineUsersTask(CMyGetOnlineUsersTask::kRowText);
    gApp->OpenStartupPath();
}

Uint32 CMyAgreedTask::GetDescription(char* buffer, Uint32 max)
{
    return CopyDescription("Agreeing...", buffer, max);
}

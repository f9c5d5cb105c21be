/*
 * The base's copy of the login serves as request field, row text and status text. The reply's
 * fields go unread to the application, which shows the account.
 */
#include "client/tasks/CMyOpenUserTask.h"

#include "client/app/CMyApplication.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"

CMyOpenUserTask::CMyOpenUserTask(CPstr inLogin) : CMyNamedTask(inLogin, "Opening account \xD2%#s\xD3", 0, 10)
{
    UFieldData::AddPString(fields, kFieldUserLogin, name);
    SendRequest(kTranGetUser);
}

void CMyOpenUserTask::Process()
{
    // Runs on each call, before the reply is complete, so the row follows the bytes as they
    // arrive.
    SetByteProgress();
    if (!TakeReply())
        return;
    gApp->ShowAccount(fields);
    Finish();
}

Uint32 CMyOpenUserTask::GetDescription(char* buffer, Uint32 max)
{
    return Describe("Opening account: %#s...", "Opening account...", buffer, max);
}

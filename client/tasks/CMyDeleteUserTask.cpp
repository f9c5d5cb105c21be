#include "client/tasks/CMyDeleteUserTask.h"

#include "client/tasks/MyAccountFields.h"
#include "framework/net/UTransactIDs.h"

CMyDeleteUserTask::CMyDeleteUserTask(CPstr inLogin) : CMyNamedTask(inLogin, "Deleting account \xD2%#s\xD3", 1, 2)
{
    MyAccountFields::AddInverted(fields, kFieldUserLogin, name);
    SendRequest(kTranDeleteUser);
}

void CMyDeleteUserTask::Process()
{
    if (TakeReply())
        Done();
}

Uint32 CMyDeleteUserTask::GetDescription(char* buffer, Uint32 max)
{
    return Describe("Deleting account: %#s...", "Deleting account...", buffer, max);
}

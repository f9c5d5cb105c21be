#include "client/tasks/CMySetUserTask.h"

#include "client/tasks/MyAccountFields.h"
#include "framework/net/UTransactIDs.h"

CMySetUserTask::CMySetUserTask(CPstr name, CPstr inLogin, CPstr password, const Uint8* access)
    : CMyNamedTask(inLogin, "Modifying account \xD2%#s\xD3", 1, 2)
{
    MyAccountFields::AddAccount(fields, name, inLogin, password, access, true);
    SendRequest(kTranSetUser);
}

void CMySetUserTask::Process()
{
    if (TakeReply())
        Done();
}

Uint32 CMySetUserTask::GetDescription(char* buffer, Uint32 max)
{
    return Describe("Modifying account: %#s...", "Modifying account...", buffer, max);
}

#include "client/tasks/CMyNewUserTask.h"

#include "client/tasks/MyAccountFields.h"
#include "framework/net/UTransactIDs.h"

CMyNewUserTask::CMyNewUserTask(CPstr name, CPstr inLogin, CPstr password, const Uint8* access)
    : CMyNamedTask(inLogin, "Creating account \xD2%#s\xD3", 1, 2)
{
    MyAccountFields::AddAccount(fields, name, inLogin, password, access, false);
    SendRequest(kTranNewUser);
}

void CMyNewUserTask::Process()
{
    if (TakeReply())
        Done();
}

Uint32 CMyNewUserTask::GetDescription(char* buffer, Uint32 max)
{
    return Describe("Creating account: %#s...", "Creating account...", buffer, max);
}

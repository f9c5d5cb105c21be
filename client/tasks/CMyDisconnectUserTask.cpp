/*
 * Asks the server to disconnect one user by ID and is done when the reply is taken.
 */
#include "client/tasks/CMyDisconnectUserTask.h"

#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"

CMyDisconnectUserTask::CMyDisconnectUserTask(Uint16 userID, CPstr userName, Uint8 option)
    : CMyNamedTask(userName, "Disconnect user \xD2%#s\xD3", 1, 2)
{
    UFieldData::AddInteger(fields, kFieldUserId, userID);
    // Option 0 sends the ID alone, 1 adds the option field, and 2 adds both the option and the
    // name.
    if (option != 0)
        UFieldData::AddInteger(fields, kFieldOptions, option);
    if (option == 2)
        UFieldData::AddPString(fields, kFieldData, name);
    SendRequest(kTranDisconnectUser);
}

void CMyDisconnectUserTask::Process()
{
    if (TakeReply())
        Done();
}

Uint32 CMyDisconnectUserTask::GetDescription(char* buffer, Uint32 max)
{
    return Describe("Disconnecting user: %#s...", "Disconnecting user...", buffer, max);
}

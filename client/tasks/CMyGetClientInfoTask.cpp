/*
 * Sends the user's ID on construction and, once the reply is in, shows the returned fields in the
 * application's user information display.
 */
#include "client/tasks/CMyGetClientInfoTask.h"

#include "client/app/CMyApplication.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"

CMyGetClientInfoTask::CMyGetClientInfoTask(Uint16 userID, CPstr userName)
    : CMyNamedTask(userName, "Get info for \xD2%#s\xD3", 1, 2), mUserID(userID)
{
    UFieldData::AddInteger(fields, kFieldUserId, userID);
    SendRequest(kTranGetClientInfo);
}

void CMyGetClientInfoTask::Process()
{
    if (!TakeReply())
        return;
    // TakeReply has put the reply into fields, which held the request until then.
    gApp->ShowUserInfo(mUserID, name, fields);
    Done();
}

Uint32 CMyGetClientInfoTask::GetDescription(char* buffer, Uint32 max)
{
    return Describe("Get info for: %#s...", "Get user info...", buffer, max);
}

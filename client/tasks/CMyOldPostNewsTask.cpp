/*
 * The constructor sends the text and Process completes the row when the reply has been taken.
 */
#include "client/tasks/CMyOldPostNewsTask.h"

#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"

CMyOldPostNewsTask::CMyOldPostNewsTask(const void* text, Uint32 size) : CMyTransactTask("Posting message...")
{
    // An empty text adds no data field, but the request still goes.
    if (text && size > 0)
        UFieldData::AddField(fields, kFieldData, text, size);
    SendRequest(kTranPostMsgBoard);
    SetProgress(1, 2);
}

void CMyOldPostNewsTask::Process()
{
    if (!TakeReply())
        return;
    SetProgress(2, 2);
    Finish();
}

/*
 * Sends one text to the server from the constructor; Process leaves the task open until TakeReply
 * reports the answer, then finishes it without reading a field from it.
 */
#include "client/tasks/CMyBroadcastTask.h"

#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"

CMyBroadcastTask::CMyBroadcastTask(const void* text, Uint32 size) : CMyTransactTask("Broadcasting...")
{
    if (text && size > 0)
        UFieldData::AddField(fields, kFieldData, text, size);
    SendRequest(kTranBroadcast);
    SetProgress(1, 2);
}

void CMyBroadcastTask::Process()
{
    if (!TakeReply())
        return;
    SetProgress(2, 2);
    Finish();
}

Uint32 CMyBroadcastTask::GetDescription(char* buffer, Uint32 max)
{
    return CopyDescription("Sending broadcast...", buffer, max);
}

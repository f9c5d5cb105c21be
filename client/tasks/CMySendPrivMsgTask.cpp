/*
 * Sends one private message as a transaction and ends when the server has answered. The
 * constructor fills the inherited field list and sends it at once, so creating the task is enough
 * to send the message; Process then only waits for the reply.
 */
#include "client/tasks/CMySendPrivMsgTask.h"

#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"

CMySendPrivMsgTask::CMySendPrivMsgTask(Uint16 userID, const void* text, Uint32 textSize, Uint16 options,
                                       const void* quoted, Uint32 quotedSize)
    : CMyTransactTask("Sending private message...")
{
    UFieldData::AddInteger(fields, kFieldUserId, userID);
    UFieldData::AddInteger(fields, kFieldOptions, options);
    if (text && textSize > 0)
        UFieldData::AddField(fields, kFieldData, text, textSize);
    if (quoted && quotedSize > 0)
        UFieldData::AddField(fields, kFieldQuotingMessage, quoted, quotedSize);
    SendRequest(kTranSendPrivateMessage);
    // One step of two: the request is out and Process completes the row when the reply comes.
    SetProgress(1, 2);
}

void CMySendPrivMsgTask::Process()
{
    if (!TakeReply())
        return;
    SetProgress(2, 2);
    Finish();
}

Uint32 CMySendPrivMsgTask::GetDescription(char* buffer, Uint32 max)
{
    return CopyDescription("Sending private message...", buffer, max);
}

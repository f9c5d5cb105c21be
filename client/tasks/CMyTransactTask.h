// The base of the tasks that send one transaction and wait for its reply:
//
//   constructor: append to fields, then SendRequest(type) and the first progress
//   Process:     if (!TakeReply()) return;   // reply not whole yet; checked
//                ... read fields ..., SetProgress, Finish()
//
// While the reply is not whole the task waits: the idle step passes it over
// until the reply is whole or its time is up, so thousands of unanswered
// requests cost a step nothing. A task that shows the reply's bytes as they
// come (SetByteProgress) is stepped on every pass instead.
#pragma once

#include "client/tasks/CMyTask.h"

class UFieldData;
class UTransaction;

class CMyTransactTask : public CMyTask {
public:
    explicit CMyTransactTask(CPstr rowText);
    explicit CMyTransactTask(const char* rowText);
    ~CMyTransactTask() override;

    // The request's fields while it is built; after the reply, the reply's.
    UFieldData* fields = nullptr;
    // Null before the request is made and after the reply was taken.
    UTransaction* transaction = nullptr;

protected:
    // Creates the transaction on the application's session, sets the reply
    // time-out (0: the session's default) and sends fields.
    void SendRequest(Uint16 type, Uint32 timeoutMs = 0);
    // Byte progress: received of total bytes of the reply, no text.
    void SetByteProgress();
    // False while the reply is incomplete (8/111 when its time-out passed).
    // Otherwise the reply replaces fields, the transaction is disposed and,
    // when check is set, CMyApplication::CheckReply runs; true.
    bool TakeReply(bool check = true);
    Uint32 replyError = 0;

private:
    static void ReplyNoticeProc(void* object);
    bool mShowsBytes = false;
};

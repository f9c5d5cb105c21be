/*
 * Sends one account's new settings and tells the editor window how it went. Process reports the
 * server's answer; the destructor reports a failure when the task is deleted before that.
 */
#include "client/tasks/CMySetUserTask.h"

#include "client/tasks/MyAccountFields.h"
#include "client/tasks/MyEditorLink.h"
#include "framework/ui/CWindow.h"
#include "framework/net/UTransactIDs.h"

#include <utility>

CMySetUserTask::CMySetUserTask(CPstr name, CPstr inLogin, CPstr password, const Uint8* access, CWindow* inEditor)
    : CMyNamedTask(inLogin, "Modifying account \xD2%#s\xD3", 1, 2), editor(inEditor), editorSerial(inEditor ? inEditor->GetSerial() : 0)
{
    MyAccountFields::AddAccount(fields, name, inLogin, password, access, true);
    SendRequest(kTranSetUser);
}

CMySetUserTask::~CMySetUserTask()
{
    MyEditorLink::ReplyArrived(editor, editorSerial, false);
}

void CMySetUserTask::Process()
{
    if (!TakeReply())
        return;
    // Setting editor to null in the same step keeps the destructor from reporting a failure to the
    // window after this result.
    MyEditorLink::ReplyArrived(std::exchange(editor, nullptr), editorSerial, replyError == 0);
    Done();
}

Uint32 CMySetUserTask::GetDescription(char* buffer, Uint32 max)
{
    return Describe("Modifying account: %#s...", "Modifying account...", buffer, max);
}

/*
 * Asks the server to delete one account and reports the outcome to the editor window it was given.
 */
#include "client/tasks/CMyDeleteUserTask.h"

#include "client/tasks/MyAccountFields.h"
#include "client/tasks/MyEditorLink.h"
#include "framework/ui/CWindow.h"
#include "framework/net/UTransactIDs.h"

#include <utility>

CMyDeleteUserTask::CMyDeleteUserTask(CPstr inLogin, CWindow* inEditor)
    : CMyNamedTask(inLogin, "Deleting account \xD2%#s\xD3", 1, 2), editor(inEditor), editorSerial(inEditor ? inEditor->GetSerial() : 0)
{
    MyAccountFields::AddInverted(fields, kFieldUserLogin, name);
    SendRequest(kTranDeleteUser);
}

CMyDeleteUserTask::~CMyDeleteUserTask()
{
    MyEditorLink::ReplyArrived(editor, editorSerial, false);
}

void CMyDeleteUserTask::Process()
{
    if (!TakeReply())
        return;
    // The pointer is cleared as it is handed over, so the destructor passes null afterwards. Only
    // a task that goes before its reply was taken reports failure from there; a reply with an
    // error reports it here.
    MyEditorLink::ReplyArrived(std::exchange(editor, nullptr), editorSerial, replyError == 0);
    Done();
}

Uint32 CMyDeleteUserTask::GetDescription(char* buffer, Uint32 max)
{
    return Describe("Deleting account: %#s...", "Deleting account...", buffer, max);
}

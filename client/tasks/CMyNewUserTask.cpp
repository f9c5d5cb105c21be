/*
 * The account goes out from the constructor, and the editor window that asked for it is told of
 * the outcome once: by Process when the reply is taken, otherwise by the destructor.
 */
#include "client/tasks/CMyNewUserTask.h"

#include "client/tasks/MyAccountFields.h"
#include "client/tasks/MyEditorLink.h"
#include "framework/ui/CWindow.h"
#include "framework/net/UTransactIDs.h"

#include <utility>

CMyNewUserTask::CMyNewUserTask(CPstr name, CPstr inLogin, CPstr password, const Uint8* access, CWindow* inEditor)
    : CMyNamedTask(inLogin, "Creating account \xD2%#s\xD3", 1, 2), editor(inEditor), editorSerial(inEditor ? inEditor->GetSerial() : 0)
{
    MyAccountFields::AddAccount(fields, name, inLogin, password, access, false);
    SendRequest(kTranNewUser);
}

CMyNewUserTask::~CMyNewUserTask()
{
    MyEditorLink::ReplyArrived(editor, editorSerial, false);
}

void CMyNewUserTask::Process()
{
    if (!TakeReply())
        return;
    // Clearing editor in the same step keeps the destructor from reporting a failure for it after
    // this result.
    MyEditorLink::ReplyArrived(std::exchange(editor, nullptr), editorSerial, replyError == 0);
    Done();
}

Uint32 CMyNewUserTask::GetDescription(char* buffer, Uint32 max)
{
    return Describe("Creating account: %#s...", "Creating account...", buffer, max);
}

/*
 * Requests the whole message board text with its own reply timeout and, when it has arrived, moves
 * it into the message board window if one is open.
 */
#include "client/tasks/CMyGetOldNewsTask.h"

#include "client/app/CMyApplication.h"
#include "client/windows/chat/CMyOldNewsWin.h"
#include "framework/base/UMemory.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"
#include "framework/views/CTextView.h"
#include "framework/views/UEditText.h"

CMyGetOldNewsTask::CMyGetOldNewsTask() : CMyTransactTask("Transferring messages...")
{
    SendRequest(kTranGetMsgBoard, kReplyTimeout);
}

void CMyGetOldNewsTask::Process()
{
    SetByteProgress();
    if (!TakeReply())
        return;
    Uint32 size = UFieldData::GetFieldSize(fields, kFieldData);
    // The handle is made for size 0 too, so an empty board replaces the window's old text with
    // nothing.
    StHandle text(UMemory::NewHandle(Int32(size)));
    if (size > 0) {
        StHandleLocker lock(text.Get());
        UFieldData::GetField(fields, kFieldData, lock.Data(), size);
    }
    // The window is made by the message board command; without one the text
    // is dropped.
    if (CMyOldNewsWin* win = gApp->msgBoardWindow) {
        CTextView* view = win->GetBoardText();
        // Release gives the handle to the view; otherwise StHandle would dispose of text still in
        // use.
        view->SetTextHandle(text.Release());
        view->SizeToFullHeight();
        // An empty selection at 0 puts the insertion point at the start of the new text.
        UEditText::SetSelection(view->GetEngine(), 0, 0);
    }
    Finish();
}

Uint32 CMyGetOldNewsTask::GetDescription(char* buffer, Uint32 max)
{
    return CopyDescription("Getting Messages...", buffer, max);
}

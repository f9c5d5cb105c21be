// The connection commands the core itself needs (the agreement, killing a
// task, incoming private messages). The windows these commands open join
// with the windows' own subsystems; until then each does what it can
// without a window. Connect and disconnect: commands/.
#include "client/app/CMyApplication.h"

#include "client/tasks/CMyAgreedTask.h"
#include "client/tasks/CMyConnectTask.h"
#include "client/tasks/MyTaskKinds.h"
#include "client/views/CMyConnectedInfoView.h"
#include "client/windows/chat/CMyPublicChatWin.h"
#include "client/windows/toolbar/CMyBannerToolbarWin.h"
#include "client/windows/toolbar/CMyTasksWin.h"
#include "framework/base/UApplication.h"
#include "framework/base/UDateTime.h"
#include "framework/base/UPString.h"
#include "framework/base/UText.h"
#include "framework/base/UTimer.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/CTextView.h"

#include <vector>

namespace {

void NowPstr(Uint8 (&out)[64])
{
    char text[64];
    Uint32 n = UDateTime::NowToText(text, sizeof(text), 0x21);
    out[0] = Uint8(n > 63 ? 63 : n);
    UMemory::Copy(out + 1, text, out[0]);
}

} // namespace

void CMyApplication::DoShowAgreement()
{
    // Without an agreement window the text goes where alerts go, and the
    // user, who started us with the server's address, is taken to agree.
    if (!noAgreement && agreementText) {
        static const Uint8 kTitle[] = "\x09" "Agreement";
        StHandleLocker lock(agreementText);
        Uint32 size = UMemory::GetHandleSize(agreementText);
        ShowTextAlert(kTitle, lock.Data(), Uint16(size > 4096 ? 4096 : size), kAlertIconNote, kAlertSoundNone, 1);
    }
    new CMyAgreedTask();
}

void CMyApplication::DoKillSelectedTask()
{
    CMyTask* task = tasksWindow ? tasksWindow->GetSelectedTask() : nullptr;
    if (!task || !IsTaskListed(task))
        return;
    if (MyTaskKinds::IsConnectionStep(task)) {
        ResetSession();
        if (toolbarWindow)
            if (CMyConnectedInfoView* info = toolbarWindow->GetConnectedInfo()) {
                Uint8 date[64], line[128];
                NowPstr(date);
                UText::FormatPString(line, sizeof(line), "Disconnected %#s", date);
                info->SetConnectionText(line);
            }
        return;
    }
    if (task->CanDeleteNow())
        delete task;
    else
        task->Stop();
}

// Quit and disconnect confirmations and the quit: CMyApplicationQuit.cpp.

// Texts typed in a modal window and handed to a task: a broadcast to every
// connected user (355) and a post to the message board (103).
#include "client/app/CMyApplication.h"

#include "client/app/commands/MyCommandGates.h"
#include "client/app/commands/StMyCommandDialog.h"
#include "client/tasks/CMyBroadcastTask.h"
#include "client/tasks/CMyOldPostNewsTask.h"
#include "client/windows/chat/CMyBroadcastWin.h"
#include "client/windows/chat/CMyEnterMsgWin.h"
#include "framework/base/UMemory.h"
#include "framework/base/UPString.h"
#include "framework/net/UAccessBits.h"
#include "framework/views/CTextView.h"
#include "framework/views/UEditText.h"

namespace {

constexpr CPstr kNoBroadcast = "You are not allowed to broadcast."_pstr;
constexpr CPstr kNoPost = "You are not allowed to post news."_pstr;
// One field holds at most this much.
constexpr Uint32 kMaxFieldSize = 65535;

SHandle EntryHandle(CTextView* entry)
{
    return entry ? UEditText::GetTextHandle(entry->GetEngine()) : nullptr;
}

} // namespace

void CMyApplication::DoBroadcast()
{
    if (!MyCommandGates::LoggedInOrBeep(*this))
        return;
    if (MyCommandGates::DialogAlreadyOpen<CMyBroadcastWin>())
        return;
    if (!MyCommandGates::HasAccessOrRefuse(*this, kAccessBroadcast, kNoBroadcast))
        return;
    StMyCommandDialog<CMyBroadcastWin> dialog(new CMyBroadcastWin);
    if (!dialog)
        return;
    dialog.Show();
    while (dialog.WaitForAction(EMyLinkTest::kLoggedIn)) {
        SHandle text = EntryHandle(dialog->GetEntryText());
        const Uint32 size = text ? UMemory::GetHandleSize(text) : 0;
        // Empty, or more than one field holds: the window keeps the text.
        if (size == 0 || size > kMaxFieldSize) {
            MyCommandGates::Beep();
            continue;
        }
        StHandleLocker lock(text);
        new CMyBroadcastTask(lock.Data(), size);
        return;
    }
}

void CMyApplication::DoPostMsgBoard()
{
    if (!IsLoggedIn())
        return;
    if (!MyCommandGates::HasAccessOrRefuse(*this, kAccessPostArticles, kNoPost))
        return;
    StMyCommandDialog<CMyEnterMsgWin> dialog(new CMyEnterMsgWin);
    if (!dialog)
        return;
    dialog.Show();
    while (dialog.WaitForAction(EMyLinkTest::kSession)) {
        SHandle text = EntryHandle(dialog->GetEntryText());
        const Uint32 size = text ? UMemory::GetHandleSize(text) : 0;
        if (size > kMaxFieldSize) {
            MyCommandGates::Beep();
            continue;
        }
        // An empty post goes out too, without its text field.
        if (size == 0) {
            new CMyOldPostNewsTask(nullptr, 0);
            return;
        }
        StHandleLocker lock(text);
        new CMyOldPostNewsTask(lock.Data(), size);
        return;
    }
}

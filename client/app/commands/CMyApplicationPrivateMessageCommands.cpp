// Private messages: writing one, replying to one, the notice of a message
// that found no recipient, raising the oldest received one, and showing a
// message the server delivered (104).
#include "client/app/CMyApplication.h"

#include "client/app/commands/MyCommandGates.h"
#include "client/app/commands/StMyCommandDialog.h"
#include "client/tasks/CMySendPrivMsgTask.h"
#include "client/views/CMyUserListView.h"
#include "client/windows/chat/CMyCouldNotSendPrivMsgWin.h"
#include "client/windows/chat/CMyPrivMsgWin.h"
#include "client/windows/chat/CMySendPrivMsgWin.h"
#include "client/windows/chat/CMyUserListWin.h"
#include "client/windows/toolbar/CMyBannerToolbarWin.h"
#include "framework/base/UMemory.h"
#include "framework/base/UPString.h"
#include "framework/base/UText.h"
#include "framework/net/UAccessBits.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"
#include "framework/ui/UAlert.h"
#include "framework/views/CTextView.h"
#include "framework/views/UEditText.h"

namespace {

// Carries private messages in both directions. Writing and replying open a send window and wait in
// a loop; each press of Send rechecks the text and the recipient, then either starts a send task
// or hands a copy of the text to the could-not-send notice. Receiving splits the server's fields
// into notices, which go out as server text, and real messages, which are logged and get a window.
// Message text travels in handles, so the order of copying, locking, releasing and destroying
// windows matters throughout. Windows can also die during a wait, which is why a pointer kept
// across one is paired with its serial.
constexpr Uint32 kMaxFieldSize = 65535;
constexpr CPstr kNotAllowed = "You are not allowed to send private messages."_pstr;
constexpr CPstr kPrivMsg = "PrivMsg"_pstr;

bool IsOnline(const CMyApplication& app, Uint16 userID)
{
    // Without the Online Users window nobody is known to have left: the
    // server answers for the recipient.
    if (!app.userListWindow)
        return true;
    // The lookup's success is the answer; the name it fills in is dropped. An open window without
    // a user list counts as offline.
    CMyUserListView* users = app.userListWindow->GetUserList();
    Uint8 name[256];
    return users && users->GetUserName(userID, name);
}

// Bit 40 exists from server 182 on; older servers let everyone send.
bool MaySendMessages(CMyApplication& app)
{
    // For an older server the first test already decides, so the access check, with its refusal
    // message, is never reached.
    return app.GetServerVersion() < kServerVersionAccessChecks ||
           MyCommandGates::HasAccessOrRefuse(app, kAccessSendMessages, kNotAllowed);
}

// The caller owns the result. A null or empty source gives a new handle of size 0 rather than
// null, so callers can ask for its size or lock it without a special case.
SHandle CopyHandle(SHandle h)
{
    const Uint32 size = h ? UMemory::GetHandleSize(h) : 0;
    SHandle copy = UMemory::NewHandle(Int32(size));
    if (size) {
        StHandleLocker lock(copy);
        UMemory::ReadFromHandle(h, 0, lock.Data(), size);
    }
    return copy;
}

// As with CopyHandle, the caller owns the result and a size of 0 gives an empty handle.
SHandle FieldToHandle(UFieldData* fields, Uint16 id)
{
    const Uint32 size = UFieldData::GetFieldSize(fields, id);
    SHandle h = UMemory::NewHandle(Int32(size));
    if (size) {
        StHandleLocker lock(h);
        UFieldData::GetField(fields, id, lock.Data(), size);
    }
    return h;
}

// The message field's text, or null when "Send" must beep: empty, or more
// than one field holds (the window keeps it then).
SHandle SendableText(CMySendPrivMsgWin& dialog)
{
    // The handle is borrowed from the window's text engine. Callers must copy it, or finish
    // reading it, before they destroy the window.
    CTextView* entry = dialog.GetEntryText();
    SHandle text = entry ? UEditText::GetTextHandle(entry->GetEngine()) : nullptr;
    const Uint32 size = text ? UMemory::GetHandleSize(text) : 0;
    // A text of 65535 bytes still goes out; 65536 gives null.
    return size == 0 || size > kMaxFieldSize ? nullptr : text;
}

// The pointer may be stale after a wait, so it is checked together with the serial before it is
// deleted. A window the user has already closed is skipped.
void DeleteIfOpen(CWindow* window, Uint64 serial)
{
    if (CWindow::IsLive(window, serial))
        delete window; // its end takes it off the hidden list too
}

} // namespace

void CMyApplication::DoSendPrivateMessage(Uint16 userID, CPstr name)
{
    // User ID 0 is treated as no recipient and refused with the same beep as a missing login.
    if (!IsLoggedIn() || userID == 0) {
        MyCommandGates::Beep();
        return;
    }
    if (!MaySendMessages(*this))
        return;
    // A private copy, because the name is still needed after the wait, when the caller's string
    // may be gone. 256 bytes hold the longest Pascal string, and a null name leaves it empty.
    Uint8 recipient[256] = {};
    if (name)
        UPString::Copy(recipient, name);
    StMyCommandDialog<CMySendPrivMsgWin> dialog(new CMySendPrivMsgWin);
    if (!dialog)
        return;
    dialog->SetRecipient(recipient);
    dialog.Show();
    while (dialog.WaitForAction(EMyLinkTest::kLoggedIn)) {
        SHandle text = SendableText(*dialog.Get());
        if (!text) {
            MyCommandGates::Beep();
            continue;
        }
        // Tested at each Send and not just once, since the recipient can leave while the message
        // is being typed.
        if (!IsOnline(*this, userID)) {
            // The copy must come before Destroy, which takes the window's text with it.
            // ShowCouldNotSendWin then owns the copy.
            SHandle copy = CopyHandle(text);
            dialog.Destroy();
            ShowCouldNotSendWin(recipient, copy);
            return;
        }
        const Uint32 size = UMemory::GetHandleSize(text);
        // Both the log entry and the task read through this lock. Being declared after the dialog,
        // it is released first on return, while the text still exists.
        StHandleLocker lock(text);
        AddChatLogEntry(kPrivMsg, recipient, lock.Data(), size);
        new CMySendPrivMsgTask(userID, lock.Data(), size, kPrivMsgTyped);
        return;
    }
}

void CMyApplication::DoReplyPrivateMessage(CMyPrivMsgWin* received)
{
    if (!received)
        return;
    if (!IsLoggedIn()) {
        static constexpr CPstr kTitle = "Connection Closed"_pstr;
        static constexpr CPstr kGone = "You are no longer connected to the Server."_pstr;
        ShowAlert(kTitle, kGone, kAlertIconStop, kAlertSoundBeep);
        return;
    }
    if (!MaySendMessages(*this))
        return;
    // ID, serial and name are read before the wait, because the received window may be closed by
    // the time Send is pressed.
    const Uint16 userID = received->GetUserID();
    const Uint64 receivedSerial = received->GetSerial();
    Uint8 name[64];
    received->GetUserName(name);
    // This early test spares the user from writing a reply that cannot arrive; here the received
    // window stays open.
    if (!IsOnline(*this, userID)) {
        Uint8 message[256];
        UText::FormatPString(message, sizeof(message), "The user %#s is no longer connected to the Server.", name);
        ShowAlert(MyCommandGates::kRefusalTitle, message, kAlertIconStop, kAlertSoundBeep);
        return;
    }
    StMyCommandDialog<CMySendPrivMsgWin> dialog(new CMySendPrivMsgWin);
    if (!dialog)
        return;
    // Kept here too: the quotation goes out even if the received window dies.
    StHandle quote(CopyHandle(received->GetMessageText()));
    dialog->SetRecipient(name);
    // The window gets a second copy of its own, so the handle in quote stays valid for the task
    // whatever happens to the window.
    dialog->SetQuotedText(CopyHandle(quote.Get()));
    dialog.Show();
    while (dialog.WaitForAction(EMyLinkTest::kLoggedIn)) {
        SHandle text = SendableText(*dialog.Get());
        if (!text) {
            MyCommandGates::Beep();
            continue;
        }
        // The recipient may have left since the first test. The received window is closed on this
        // path as well, since the notice now holds the reply.
        if (!IsOnline(*this, userID)) {
            SHandle copy = CopyHandle(text);
            dialog.Destroy();
            DeleteIfOpen(received, receivedSerial);
            ShowCouldNotSendWin(name, copy);
            return;
        }
        {
            const Uint32 size = UMemory::GetHandleSize(text);
            const Uint32 quoteSize = UMemory::GetHandleSize(quote.Get());
            // The inner block ends these locks before Destroy below; otherwise the unlock would
            // touch a text that died with its window.
            StHandleLocker lock(text), quoted(quote.Get());
            new CMySendPrivMsgTask(userID, lock.Data(), size, kPrivMsgTyped, quoted.Data(), quoteSize);
        }
        dialog.Destroy();
        DeleteIfOpen(received, receivedSerial);
        return;
    }
}

// Takes ownership of text: the caller must neither use nor free it afterwards. It is freed here if
// something fails before it is passed on to the window.
void CMyApplication::ShowCouldNotSendWin(CPstr name, SHandle text)
{
    StHandle owner(text);
    Uint8 recipient[256] = {};
    if (name)
        UPString::Copy(recipient, name);
    StMyCommandDialog<CMyCouldNotSendPrivMsgWin> notice(new CMyCouldNotSendPrivMsgWin(recipient, owner.Release()));
    if (!notice)
        return;
    notice.Show();
    // Hits other than the action button or the end of the window are ignored, and the wait goes on
    // even without a connection.
    for (;;) {
        const Uint32 hit = notice.NextHit(EMyLinkTest::kNone);
        if (hit == kDialogEnded || hit == kDialogAction)
            return;
    }
}

void CMyApplication::DoShowFirstPrivMsgWin()
{
    if (CMyPrivMsgWin* first = FirstWindowOf<CMyPrivMsgWin>())
        first->BringToFront(true);
}

void CMyApplication::ReceivePrivateMessage(UFieldData* fields)
{
    const Uint16 userID = Uint16(UFieldData::GetInteger(fields, kFieldUserId));
    const Uint16 msgOptions = Uint16(UFieldData::GetInteger(fields, kFieldOptions));
    Uint8 name[64];
    UFieldData::GetPString(fields, kFieldUserName, name, sizeof(name));
    const bool notice = msgOptions == kPrivMsgRefused || msgOptions == kPrivMsgChatRefused;
    const bool autoResponse = msgOptions == kPrivMsgAutoResponse;
    // Newer servers skip this step entirely. For older ones a true result means the message has
    // been dealt with, so no log entry, window or sound follows.
    if (serverVersion < kServerVersionServerRefusal) {
        // Notices and automatic responses are never answered.
        if (AutoReplyToPrivateMessage(userID, !notice && !autoResponse))
            return;
    }
    Uint8 title[256];
    UText::FormatPString(title, sizeof(title), "Private message from: %#s", name);
    const bool sound = (options.soundBits & kSoundBitPrivateMessage) != 0;
    // Notices end here, without a chat log entry or a message window.
    if (notice) {
        PostServerText(fields, title, sound);
        return;
    }
    StHandle text(FieldToHandle(fields, kFieldData));
    // Null stands for no quotation, so ShowQuote is skipped below. The message text itself is a
    // handle even when empty.
    StHandle quote(UFieldData::GetFieldSize(fields, kFieldQuotingMessage) ? FieldToHandle(fields, kFieldQuotingMessage)
                                                                           : nullptr);
    {
        // The lock lives only in this block, so the handle is unlocked again before it is released
        // to the window.
        const Uint32 size = UMemory::GetHandleSize(text.Get());
        StHandleLocker lock(text.Get());
        AddChatLogEntry(kPrivMsg, name, lock.Data(), size);
    }
    // Nothing else owns the window until it is shown or listed, so a failure while filling it must
    // delete it before the exception travels on.
    auto* win = new CMyPrivMsgWin(mainWindow, autoResponse);
    try {
        win->SetTitle(title);
        win->SetUser(userID, name);
        win->UpdateButtons();
        win->SetMessageText(text.Release());
        if (quote.Get())
            win->ShowQuote(quote.Release());
    } catch (...) {
        delete win;
        throw;
    }
    // Played only once the window is complete, so a failed one makes no sound.
    PlaySound(kSoundPrivateMessage, kSoundBitPrivateMessage);
    const bool atBack = (options.opt & kOptPrivMsgAtBack) != 0;
    // While the toolbar is collapsed the window stays unshown and joins the hidden list: at
    // position 1 with the at-back option, otherwise appended.
    if (toolbarWindow && toolbarWindow->IsCollapsed()) {
        if (atBack)
            hiddenWindows.InsertItem(1, win);
        else
            hiddenWindows.AddItem(win);
    } else {
        win->SetVisible(atBack ? 2 : 1);
    }
}

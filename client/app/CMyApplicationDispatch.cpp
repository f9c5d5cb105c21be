// The transactions the server sends unasked, taken out of the session in
// arrival order at the end of every idle step and handed to their handlers.
// None is answered.
#include "client/app/CMyApplication.h"
#include "client/windows/toolbar/CMyBannerWin.h"
#include "client/app/MyWindowFinders.h"

#include "client/tasks/CMyDownloadBannerTask.h"
#include "client/tasks/CMyGetBannerTask.h"
#include "client/tasks/MyTaskKinds.h"
#include "client/views/CMyUserListView.h"
#include "client/windows/chat/CMyChatInviteWin.h"
#include "client/windows/chat/CMyOldNewsWin.h"
#include "client/windows/chat/CMyPrivateChatWin.h"
#include "client/windows/chat/CMyPublicChatWin.h"
#include "client/windows/chat/CMyUserInfoWin.h"
#include "client/windows/chat/CMyUserListWin.h"
#include "client/windows/files/CMyItemsWin.h"
#include "client/windows/toolbar/CMyBannerToolbarWin.h"
#include "framework/base/UApplication.h"
#include "framework/base/UDateTime.h"
#include "framework/base/UPString.h"
#include "framework/base/UText.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"
#include "framework/net/UTransactSession.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/CTextView.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The longest server text HandleServerMessage passes on. ReadWhole cuts to this limit instead of
// refusing the text: of a 5000-byte message the first 4096 bytes are posted.
constexpr Uint32 kMaxMessageText = 4096;
// Room for the longest notice: a rename of two 255-character names.
constexpr Uint32 kMaxNotice = 1024;

// Sizes the buffer from the field, then shrinks it to the count GetField reports, so size() is the
// number of bytes really read. A field of size zero gives an empty vector, which the callers test
// for before they use the data.
std::vector<Uint8> ReadWhole(UFieldData* fields, Uint16 id, Uint32 max = 0xFFFF)
{
    Uint32 size = UFieldData::GetFieldSize(fields, id);
    if (size > max)
        size = max;
    std::vector<Uint8> data(size);
    // data() of an empty vector may be null, so GetField is left out when there is nothing to
    // fetch.
    if (size)
        data.resize(UFieldData::GetField(fields, id, data.data(), size));
    return data;
}

// The current date and time as a length-prefixed string (short date, time with seconds).
void NowText(Uint8 (&out)[64])
{
    char text[64];
    Uint32 n = UDateTime::NowToText(text, sizeof(text), 0x21);
    // One of the 64 bytes holds the length, which leaves room for 63 characters.
    if (n > 63)
        n = 63;
    out[0] = Uint8(n);
    UMemory::Copy(out + 1, text, n);
}

// Accepts a banner type in either of two forms, the small number or the four-character code
// itself, and gives back the code. 3 becomes "JPEG", and "JPEG" passes through unchanged; 2 is in
// neither set and gives 0, which HandleAgreementNow treats as no banner.
Uint32 FourCCOfBannerNumber(Uint32 value)
{
    switch (value) {
    case 1: return FourCC("URL ");
    case 3: return FourCC("JPEG");
    case 4: return FourCC("GIFf");
    case 5: return FourCC("BMP ");
    case 6: return FourCC("PICT");
    }
    if (value == FourCC("URL ") || value == FourCC("JPEG") || value == FourCC("GIFf") || value == FourCC("BMP ")
        || value == FourCC("PICT"))
        return value;
    return 0;
}

// The user fields of one transaction, narrowed to the widths UpdateUser and AddUser are called
// with here. The name is length-prefixed: one length byte and up to 255 characters.
struct SUserFields {
    Uint16 userID;
    Int16 iconID;
    Uint16 flags;
    Uint8 name[256];
};

SUserFields ReadUser(UFieldData* fields)
{
    SUserFields u{};
    u.userID = Uint16(UFieldData::GetInteger(fields, kFieldUserId));
    // The cast through Int16 keeps the sign: a field value of 0xFFFF becomes -1.
    u.iconID = Int16(UFieldData::GetInteger(fields, kFieldUserIconId));
    u.flags = Uint16(UFieldData::GetInteger(fields, kFieldUserFlags));
    UFieldData::GetPString(fields, kFieldUserName, u.name, sizeof(u.name));
    return u;
}

// The old name as a user-list row keeps it, against a new one from the
// server, which the row would keep cut as well.
bool SameName(CPstr old, CPstr name)
{
    Uint8 kept[MyUserItems::kNameMax + 1];
    // Both names must be cut to the same length before they are compared. Otherwise a name one
    // character over kNameMax would differ from the row's shorter copy at every update, and each
    // icon change would be announced as a rename.
    kept[0] = Uint8(std::min<Uint32>(name[0], MyUserItems::kNameMax));
    std::memcpy(kept + 1, name + 1, kept[0]);
    return UPString::Compare(old, kept) == 0;
}

} // namespace

// The common way into a chat view for both spoken lines and the notices made here. The data is
// plain bytes with a separate length, not length-prefixed. A null text view or an empty text is
// ignored, and a null scroller only leaves out the scrolling.
void CMyApplication::AppendChatText(CTextView* text, CScrollerView* scroller, const void* data, Uint32 length,
                                    bool growToFullHeight, bool dropLeadingCR)
{
    if (!text)
        return;
    const Uint8* p = static_cast<const Uint8*>(data);
    // Lines start with a CR, which ends the line before them. In an empty view that would leave a
    // blank first line, so the CR is skipped on request: "\rHi" goes in as "Hi", two bytes.
    if (dropLeadingCR && length > 0 && p[0] == '\r' && text->GetTextLength() == 0) {
        ++p;
        --length;
    }
    // Tested after the CR is removed, because a lone CR has nothing left to append.
    if (length == 0)
        return;
    // A chat at its limit drops its oldest lines; the user hears of it once.
    static const char kDropping[] = "\r <<< The chat is full: its oldest lines now make room for new ones (\"Log "
                                    "Messages\" keeps every line) >>>";
    // A true result from AppendText is the cue for the notice. The - 1 keeps the string's closing
    // zero out of the view.
    if (text->AppendText(p, length))
        text->AppendText(kDropping, sizeof kDropping - 1);
    // The height has to grow before the scroll below, or the scroller would go to the bottom of
    // the old, shorter text.
    if (growToFullHeight)
        text->SizeToFullHeight();
    // An active text view keeps its position, so a new line does not pull the text away from a
    // user who is working in it.
    if (scroller && text->GetState() != kViewStateActive)
        scroller->ScrollToBottom();
}

// Does nothing while the public chat window is closed. The leading CR is left alone here, since
// HandleChatText has already taken it off where needed.
void CMyApplication::AppendPublicChat(const void* data, Uint32 length)
{
    if (publicChatWindow)
        AppendChatText(publicChatWindow->GetChatText(), publicChatWindow->GetChatScroller(), data, length, true, false);
}

// Walks the chain of private chat windows and returns the first with this ID. Null means no such
// window, and the handlers then drop the transaction.
CMyPrivateChatWin* CMyApplication::FindPrivateChatWin(Uint32 chatID) const
{
    for (CMyPrivateChatWin* w = CMyPrivateChatWin::GetFirst(); w; w = w->GetNextChat())
        if (w->GetChatID() == chatID)
            return w;
    return nullptr;
}

// Empties the queue in one call: the loop runs until ReadRequest finds no further request. The
// same fields object serves each round, so a handler that needs the data later has to take its own
// copy, as HandleAgreement does.
void CMyApplication::ProcessIncomingTransactions()
{
    if (!IsConnected() || !session)
        return;
    // The server's requests are read, never answered: each leaves the
    // queue as its fields are handed over. The session is looked at again
    // after each handler.
    StFieldData fields;
    Uint16 type = 0;
    while (session && UTransactSession::ReadRequest(session, fields, type)) {
        switch (type) {
        case kTranMsgBoardPost: HandleOldNewsText(fields); break;
        case kTranServerMessage: HandleServerMessage(fields); break;
        case kTranChatMessage: HandleChatText(fields); break;
        case kTranShowAgreement: HandleAgreement(fields); break;
        case kTranDisconnectMessage: HandleDisconnectMessage(fields); break;
        case kTranInviteToChat: HandleChatInvite(fields); break;
        case kTranChatUserJoined: HandleUserJoinedChat(fields); break;
        case kTranChatUserLeft: HandleUserLeftChat(fields); break;
        case kTranChatSubject: HandleChatSubject(fields); break;
        case kTranServerBanner: HandleServerBanner(fields); break;
        case kTranDownloadQueuePosition: HandleQueuePosition(fields); break;
        case kTranUserChanged: HandleUserChanged(fields); break;
        case kTranUserLeft: HandleUserLeft(fields); break;
        case kTranUserAccess: SetUserAccess(fields); break;
        case kTranBroadcast: HandleAdminMessage(fields); break;
        // ReadRequest has already taken the transaction off the queue, so an unknown type is
        // dropped here and does not hold up those behind it.
        default: break;
        }
    }
}

// Puts the new post at offset 0, above the older ones. With the board window closed the post is
// dropped, without a sound.
void CMyApplication::HandleOldNewsText(UFieldData* fields)
{
    if (!msgBoardWindow)
        return;
    CTextView* text = msgBoardWindow->GetBoardText();
    std::vector<Uint8> data = ReadWhole(fields, kFieldData);
    text->InsertText(0, data.data(), Uint32(data.size()), 0);
    text->SizeToFullHeight();
    PlaySound(kSoundMsgBoard, kSoundBitMsgBoard);
}

// Sorts messages by sender. A user ID other than 0 makes it a private message, handled by
// ReceivePrivateMessage; 0 means the server itself, whose text is posted to the application as an
// error or an administrator message. The flash comes first and so happens even when the text turns
// out empty.
void CMyApplication::HandleServerMessage(UFieldData* fields)
{
    UApplication::FlashIfInBackground();
    if (Uint16(UFieldData::GetInteger(fields, kFieldUserId)) != 0) {
        ReceivePrivateMessage(fields);
        return;
    }
    std::vector<Uint8> text = ReadWhole(fields, kFieldData, kMaxMessageText);
    if (text.empty())
        return;
    // Only the value 1 selects the error message; other values go out as an administrator message.
    Uint32 id = UFieldData::GetInteger(fields, kFieldChatOptions) == 1 ? kMsgServerError : kMsgAdminMessage;
    UApplication::PostMessage(id, text.data(), Uint32(text.size()), 0);
}

// A chat ID other than 0 names a private chat, 0 the public one. Private text without an open
// window is dropped unlogged, whereas public text is logged and sounded even while its window is
// closed.
void CMyApplication::HandleChatText(UFieldData* fields)
{
    static constexpr CPstr kPrivChat = "PrivChat"_pstr;
    static constexpr CPstr kChat = "Chat"_pstr;
    Uint32 chatID = UFieldData::GetInteger(fields, kFieldChatId);
    if (chatID != 0) {
        CMyPrivateChatWin* win = FindPrivateChatWin(chatID);
        if (!win)
            return;
        std::vector<Uint8> text = ReadWhole(fields, kFieldData);
        if (text.empty())
            return;
        // The log gets the text as it was received, before the view can trim it.
        AddChatLogEntry(kPrivChat, nullptr, text.data(), Uint32(text.size()));
        AppendChatText(win->GetChatText(), win->GetChatScroller(), text.data(), Uint32(text.size()), false);
        PlaySound(kSoundChat, kSoundBitChat);
        return;
    }
    std::vector<Uint8> text = ReadWhole(fields, kFieldData);
    if (text.empty())
        return;
    const Uint8* p = text.data();
    Uint32 n = Uint32(text.size());
    // Stays null while the window is closed, and then the CR below is kept. "\rHi" is logged and
    // shown as "Hi" when the view is open and empty, but logged as all three bytes otherwise.
    CTextView* view = publicChatWindow ? publicChatWindow->GetChatText() : nullptr;
    if (p[0] == '\r' && view && view->GetTextLength() == 0) {
        ++p;
        --n;
    }
    if (n == 0)
        return;
    AddChatLogEntry(kChat, nullptr, p, n);
    AppendPublicChat(p, n);
    PlaySound(kSoundChat, kSoundBitChat);
}

// Shows the agreement at once, or keeps it for LoginFinished while the task list still holds an
// unfinished login. The list counts from 1.
void CMyApplication::HandleAgreement(UFieldData* fields)
{
    // The login reply must be handled first, so that the placeholder the
    // agreement finishes exists. Rather than run a nested loop while this
    // transaction is held, the agreement is kept and taken up by
    // LoginFinished when the login task is done.
    for (Uint32 i = 1; i <= tasks.GetCount(); ++i) {
        if (MyTaskKinds::IsUnfinishedLogin(static_cast<CMyTask*>(tasks.GetItem(i)))) {
            // The fields belong to the dispatch loop, which refills them with the next
            // transaction, so the waiting agreement needs a copy of its own. The copy is made
            // before the earlier one is disposed of: should it throw, deferredAgreement still
            // holds a valid handle.
            SHandle copy = UMemory::DuplicateHandle(UFieldData::GetHandle(fields));
            // At most one agreement waits; a second that arrives during the same login replaces
            // the first.
            UMemory::DisposeHandle(deferredAgreement);
            deferredAgreement = copy;
            return;
        }
    }
    HandleAgreementNow(fields);
}

// Takes up the agreement HandleAgreement set aside, and does nothing if there is none. The handle
// is either disposed of or shown, so it is used up in one call.
void CMyApplication::LoginFinished()
{
    if (!deferredAgreement)
        return;
    SHandle h = deferredAgreement;
    // Cleared before any further work, so that the handle has one owner and a second call during
    // the handling finds nothing to take up.
    deferredAgreement = nullptr;
    // A login that failed is still unfinished: its agreement goes with it.
    for (Uint32 i = 1; i <= tasks.GetCount(); ++i)
        if (MyTaskKinds::IsUnfinishedLogin(static_cast<CMyTask*>(tasks.GetItem(i)))) {
            // The handle has not been given to any fields yet, so this path has to dispose of it
            // itself.
            UMemory::DisposeHandle(h);
            return;
        }
    UFieldData* fields = UFieldData::New();
    // From here on only the fields are disposed of, on the normal path and on the throwing one,
    // and no longer h itself.
    UFieldData::SetHandle(fields, h, 0);
    try {
        HandleAgreementNow(fields);
    } catch (...) {
        UFieldData::Dispose(fields);
        throw;
    }
    UFieldData::Dispose(fields);
}

// Stores the agreement text and whatever banner comes with it, then has the agreement shown. A
// banner given by URL is fetched by a task first; picture data inside the transaction is stored
// directly. Both ways out return true.
bool CMyApplication::HandleAgreementNow(UFieldData* fields)
{
    MyTaskKinds::FinishAgreementPlaceholders(tasks);
    CopyFieldToHandle(fields, kFieldData, agreementText);
    // Has to come before the new banner is stored, or it would wipe it. It also runs when this
    // agreement brings no banner, so an earlier one does not stay beside the new text.
    ClearBanner();
    noAgreement = UFieldData::GetInteger(fields, kFieldNoAgreement) == 1 ? 1 : 0;

    Uint32 kind = FourCCOfBannerNumber(UFieldData::GetInteger(fields, kFieldBannerType));
    // A URL banner with an empty address starts no task and falls through to the post at the end,
    // so the agreement still appears.
    if (kind == FourCC("URL ")) {
        std::vector<Uint8> url = ReadWhole(fields, kFieldBannerUrl);
        if (!url.empty()) {
            static constexpr CPstr kRow = "Loading Agreement..."_pstr;
            new CMyGetBannerTask(kRow, url.data(), Uint32(url.size()), kMsgShowAgreement);
            return true; // the banner task posts kMsgShowAgreement when it is done
        }
    } else if (kind != 0 && Uint32(UFieldData::GetFieldSize(fields, kFieldBannerData)) <= CMyBannerWin::kMaxBannerSize) {
        // A larger banner is never shown: it is not stored either.
        if (CopyFieldToHandle(fields, kFieldBannerData, bannerData)) {
            // Kind and address are set only once the bytes are stored, so they do not describe a
            // picture that failed to copy.
            bannerKind = kind;
            // The address is stored behind a one-byte length, hence the limit: a 300-byte address
            // keeps its first 255 bytes and the length byte becomes 255.
            std::vector<Uint8> address = ReadWhole(fields, kFieldBannerUrl, 255);
            bannerAddress[0] = Uint8(address.size());
            UMemory::Copy(bannerAddress + 1, address.data(), Uint32(address.size()));
        }
    }
    // Reached with a stored banner, with an oversized one and with none alike. The URL path has
    // returned by now, so the message is not posted twice.
    UApplication::PostMessage(kMsgShowAgreement, nullptr, 0, 0);
    return true;
}

// Posts the text with its length byte in front, unlike HandleServerMessage, which posts bare
// bytes: "Bye" goes out as four bytes, 3 and the letters. An empty text posts nothing.
void CMyApplication::HandleDisconnectMessage(UFieldData* fields)
{
    Uint8 text[256];
    UFieldData::GetPString(fields, kFieldData, text, sizeof(text));
    if (text[0] > 0)
        UApplication::PostMessage(kMsgServerDisconnect, text, Uint32(text[0]) + 1, 0);
}

// Either turns the invitation down without showing it or opens an invitation window for the user
// to decide.
void CMyApplication::HandleChatInvite(UFieldData* fields)
{
    Uint32 chatID = UFieldData::GetInteger(fields, kFieldChatId);
    Uint16 userID = Uint16(UFieldData::GetInteger(fields, kFieldUserId));
    Uint8 name[256];
    UFieldData::GetPString(fields, kFieldUserName, name, sizeof(name));
    // AutoReplyToChatInvite is asked only for servers older than kServerVersionServerRefusal; with
    // newer ones the invitation goes straight to the window.
    if (serverVersion < kServerVersionServerRefusal && AutoReplyToChatInvite(userID)) {
        StFieldData reject;
        UFieldData::AddInteger(reject, kFieldChatId, chatID);
        // The refusal is a new transaction that names the chat by its ID, not a reply to the
        // invitation.
        UTransactSession::SendTransaction(session, kTranRejectChatInvite, reject);
        return;
    }
    PlaySound(kSoundInvite, kSoundBitInvite);
    UApplication::FlashIfInBackground();
    auto* win = new CMyChatInviteWin(mainWindow);
    // If any step of the setup throws, the half-made window is deleted and the error goes on to
    // the caller.
    try {
        win->SetChatID(chatID);
        win->SetNameText(name);
        // While the toolbar is collapsed the window goes on the hidden list instead of opening, as
        // ShowTextAlert does with its alerts.
        if (toolbarWindow && toolbarWindow->IsCollapsed())
            hiddenWindows.AddItem(win);
        else
            win->SetVisible(1);
    } catch (...) {
        delete win;
        throw;
    }
}

// Serves newcomers and changes alike. A user already in the chat's list gets the row updated, with
// a notice only for a new name; an unknown one is added, sounded and, if the option is on,
// announced.
void CMyApplication::HandleUserJoinedChat(UFieldData* fields)
{
    CMyPrivateChatWin* win = FindPrivateChatWin(UFieldData::GetInteger(fields, kFieldChatId));
    if (!win)
        return;
    CMyUserListView* list = win->GetUserList();
    if (!list)
        return;
    SUserFields u = ReadUser(fields);
    CScrollerView* scroller = win->GetUserScroller();
    // Must be asked before the row is added, because the new row moves the bottom. A null scroller
    // gives false, so the scroll further down needs no test of its own.
    bool atBottom = scroller && scroller->IsScrolledToBottom();
    Uint8 oldName[256] = {};
    Uint8 date[64];
    char notice[kMaxNotice];
    if (list->UpdateUser(u.userID, u.iconID, u.flags, u.name, oldName)) {
        // A change of icon or flags alone updates the row without a line in the chat or a sound.
        if (!SameName(oldName, u.name)) {
            // The notice fits: two names of 255 characters and 27 fixed ones make 537 of the 1024
            // bytes.
            Uint32 n = UText::Format(notice, sizeof(notice), "\r <<< %#s is now known as %#s >>>", oldName, u.name);
            AppendChatText(win->GetChatText(), win->GetChatScroller(), notice, n, false);
            PlaySound(kSoundChat, kSoundBitChat);
        }
        return;
    }
    list->AddUser(u.userID, u.iconID, u.flags, u.name);
    PlaySound(kSoundUserJoined, kSoundBitUserJoined);
    if (atBottom)
        scroller->ScrollToBottom();
    // The option governs only the line in the chat; the row and the sound do not depend on it.
    if (options.opt & kOptShowJoinLeave) {
        NowText(date);
        Uint32 n = UText::Format(notice, sizeof(notice), "\r <<< %#s has joined the chat at %#s >>>", u.name, date);
        AppendChatText(win->GetChatText(), win->GetChatScroller(), notice, n, false);
    }
}

// The name for the notice comes from the removed row, as only the ID is read from the transaction.
// A user who was not in the list causes neither sound nor notice.
void CMyApplication::HandleUserLeftChat(UFieldData* fields)
{
    CMyPrivateChatWin* win = FindPrivateChatWin(UFieldData::GetInteger(fields, kFieldChatId));
    if (!win || !win->GetUserList())
        return;
    Uint8 name[256] = {};
    if (!win->GetUserList()->RemoveUser(Uint16(UFieldData::GetInteger(fields, kFieldUserId)), name))
        return;
    PlaySound(kSoundUserLeft, kSoundBitUserLeft);
    if (options.opt & kOptShowJoinLeave) {
        Uint8 date[64];
        char notice[kMaxNotice];
        NowText(date);
        Uint32 n = UText::Format(notice, sizeof(notice), "\r <<<  %#s has left the chat at %#s >>>", name, date);
        AppendChatText(win->GetChatText(), win->GetChatScroller(), notice, n, false);
    }
}

// A subject for a chat without a window is dropped; a long one is limited by the 256-byte buffer.
void CMyApplication::HandleChatSubject(UFieldData* fields)
{
    CMyPrivateChatWin* win = FindPrivateChatWin(UFieldData::GetInteger(fields, kFieldChatId));
    if (!win)
        return;
    Uint8 subject[256];
    UFieldData::GetPString(fields, kFieldChatSubject, subject, sizeof(subject));
    win->SetSubject(subject);
}

// Replaces the banner during a session. Here the type counts only as a four-character code,
// without the small numbers HandleAgreementNow also takes. A URL goes to the fetching task, any
// other kind with its link to the download task.
void CMyApplication::HandleServerBanner(UFieldData* fields)
{
    // The old banner goes first, so it is gone even when the new one has an empty URL and no task
    // starts.
    ClearBanner();
    Uint8 raw[4] = {};
    Uint32 kind = 0;
    // The four bytes are joined with the first as the highest: J, P, E, G give 0x4A504547. A
    // shorter field leaves kind at 0.
    if (UFieldData::GetField(fields, kFieldBannerType, raw, 4) == 4)
        kind = (Uint32(raw[0]) << 24) | (Uint32(raw[1]) << 16) | (Uint32(raw[2]) << 8) | raw[3];
    if (kind == FourCC("URL ")) {
        std::vector<Uint8> url = ReadWhole(fields, kFieldBannerUrl);
        static constexpr CPstr kRow = "Loading Server Banner..."_pstr;
        if (!url.empty())
            new CMyGetBannerTask(kRow, url.data(), Uint32(url.size()), kMsgBannerDone);
        return;
    }
    Uint8 link[256];
    UFieldData::GetPString(fields, kFieldBannerUrl, link, sizeof(link));
    new CMyDownloadBannerTask(kind, link);
}

void CMyApplication::HandleQueuePosition(UFieldData* fields)
{
    MyTaskKinds::OfferQueuePosition(tasks, UFieldData::GetInteger(fields, kFieldRefNum),
                                    UFieldData::GetInteger(fields, kFieldWaitingCount));
}

// The counterpart of HandleUserJoinedChat for the whole server. A known user is updated in the
// main list and in every private chat that lists them; an unknown one is added as having just
// joined. Without the user list window nothing happens, in the private chats either.
void CMyApplication::HandleUserChanged(UFieldData* fields)
{
    if (!userListWindow)
        return;
    CMyUserListView* list = userListWindow->GetUserList();
    if (!list)
        return;
    SUserFields u = ReadUser(fields);
    CScrollerView* scroller = userListWindow->GetUserScroller();
    bool atBottom = scroller && scroller->IsScrolledToBottom();
    Uint8 oldName[256] = {};
    char notice[kMaxNotice];
    if (list->UpdateUser(u.userID, u.iconID, u.flags, u.name, oldName)) {
        bool renamed = !SameName(oldName, u.name);
        // The text is made only for a real rename; the 0 is not used otherwise.
        Uint32 n = renamed ? UText::Format(notice, sizeof(notice), "\r <<< %#s is now known as %#s >>>", oldName, u.name)
                           : 0;
        if (renamed && publicChatWindow) {
            AppendPublicChat(notice, n);
            PlaySound(kSoundChat, kSoundBitChat);
        }
        // Each chat keeps its own copy of the name, so each is compared with its own old one. A
        // chat whose row already has the new name therefore gets no second notice. The notice
        // buffer can be reused, as the public line has been appended by now.
        for (CMyPrivateChatWin* w = CMyPrivateChatWin::GetFirst(); w; w = w->GetNextChat()) {
            CMyUserListView* chatList = w->GetUserList();
            Uint8 chatOld[256] = {};
            if (chatList && chatList->UpdateUser(u.userID, u.iconID, u.flags, u.name, chatOld)
                && !SameName(chatOld, u.name)) {
                Uint32 m = UText::Format(notice, sizeof(notice), "\r <<< %#s is now known as %#s >>>", chatOld, u.name);
                AppendChatText(w->GetChatText(), w->GetChatScroller(), notice, m, false);
            }
        }
        return;
    }
    list->AddUser(u.userID, u.iconID, u.flags, u.name);
    PlaySound(kSoundUserJoined, kSoundBitUserJoined);
    if (atBottom)
        scroller->ScrollToBottom();
    if (publicChatWindow && (options.opt & kOptShowJoinLeave)) {
        Uint8 date[64];
        NowText(date);
        Uint32 n = UText::Format(notice, sizeof(notice), "\r <<<   %#s has joined at %#s  >>>", u.name, date);
        AppendPublicChat(notice, n);
    }
    RefreshStatusText();
}

// Removes the user from the main list only; private chats hear of it through HandleUserLeftChat.
// The status text is refreshed even if the user was not listed.
void CMyApplication::HandleUserLeft(UFieldData* fields)
{
    if (!userListWindow)
        return;
    CMyUserListView* list = userListWindow->GetUserList();
    if (!list)
        return;
    Uint8 name[256] = {};
    if (list->RemoveUser(Uint16(UFieldData::GetInteger(fields, kFieldUserId)), name)) {
        if (publicChatWindow && (options.opt & kOptShowJoinLeave)) {
            Uint8 date[64];
            char notice[kMaxNotice];
            NowText(date);
            Uint32 n = UText::Format(notice, sizeof(notice), "\r <<<   %#s has left at %#s >>>", name, date);
            AppendPublicChat(notice, n);
        }
        PlaySound(kSoundUserLeft, kSoundBitUserLeft);
    }
    RefreshStatusText();
}

// Takes over the access bits from the server and brings the buttons of the open windows into line.
// With null fields the bits stay as they are and only the buttons are updated.
void CMyApplication::SetUserAccess(UFieldData* fields)
{
    if (fields) {
        Uint8 bits[8];
        Uint32 n = UFieldData::GetField(fields, kFieldUserAccess, bits, sizeof(bits));
        // Just the bytes received are copied, eight at most; an empty field leaves the bits
        // unchanged.
        if (n > 0)
            UMemory::Copy(accessBits, bits, n);
    }
    // The windows are updated after the copy, so that their buttons can follow the new bits and
    // not the old ones.
    if (toolbarWindow)
        toolbarWindow->UpdateButtons();
    if (userListWindow)
        userListWindow->UpdateButtons();
    ForEachWindow<CMyItemsWin>([](CMyItemsWin* w) { w->UpdateButtons(); });
    ForEachWindow<CMyUserInfoWin>([](CMyUserInfoWin* w) { w->UpdateButtons(); });
    for (CMyPrivateChatWin* w = CMyPrivateChatWin::GetFirst(); w; w = w->GetNextChat())
        w->UpdateButtons();
}

void CMyApplication::HandleAdminMessage(UFieldData* fields)
{
    static constexpr CPstr kTitle = "Administrator Message"_pstr;
    PostServerText(fields, kTitle, 1);
}

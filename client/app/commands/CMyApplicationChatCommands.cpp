// Chat lines typed by the user. They go to the server as one-way 105 and
// appear in a chat window only when the server sends them back.
#include "client/app/CMyApplication.h"

#include "client/app/commands/MyCommandGates.h"
#include "client/windows/chat/CMyPrivateChatWin.h"
#include "client/windows/chat/CMyPublicChatWin.h"
#include "framework/base/UMemory.h"
#include "framework/base/UPString.h"
#include "framework/net/UAccessBits.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"
#include "framework/net/UTransactSession.h"
#include "framework/views/CTextView.h"

namespace {

constexpr Uint32 kMaxChatLine = 2048;
constexpr CPstr kNotAllowed = "You are not allowed to participate in chat."_pstr;

// Keeps printable ASCII and the white-space controls (tab to CR); every
// other byte goes to the server as a space.
void ReplaceUnsendable(Uint8* p, Uint32 length)
{
    for (Uint32 i = 0; i < length; i++) {
        Uint8 c = p[i];
        if ((c < 0x20 && (c < 0x09 || c > 0x0D)) || c >= 0x7F)
            p[i] = ' ';
    }
}

} // namespace

void CMyApplication::DoSendPublicChat(bool emote)
{
    if (!IsLoggedIn())
        return;
    SendChatLine(publicChatWindow ? publicChatWindow->GetEntryText() : nullptr, false, 0, emote);
}

void CMyApplication::DoSendPrivateChat(CMyPrivateChatWin* window, bool emote)
{
    if (!IsLoggedIn() || !window)
        return;
    SendChatLine(window->GetEntryText(), true, window->GetChatID(), emote);
}

void CMyApplication::SendChatLine(CTextView* entry, bool privateChat, Uint32 chatID, bool emote)
{
    if (!MyCommandGates::HasAccessOrRefuse(*this, kAccessSendChat, kNotAllowed))
        return;
    if (!entry || entry->GetTextLength() == 0 || !session)
        return;
    // Tested while the line is still in the field: a long line stays to be cut.
    if (entry->GetTextLength() > kMaxChatLine) {
        RunAlertResource(kAlertChatTooLong, nullptr);
        return;
    }

    StFieldData fields;
    if (emote)
        UFieldData::AddInteger(fields, kFieldChatOptions, 1);
    if (privateChat)
        UFieldData::AddInteger(fields, kFieldChatId, chatID);

    // From here on the field is empty, whatever happens to the line.
    StHandle text(entry->DetachTextHandle());
    if (!text.Get())
        return;
    Uint32 length = UMemory::GetHandleSize(text.Get());
    {
        StHandleLocker lock(text.Get());
        Uint8* p = lock.Data();
        if (length > 0 && p[length - 1] == '\r')
            length--;
        ReplaceUnsendable(p, length);
        if (length > 0)
            UFieldData::AddField(fields, kFieldData, p, length);
    }
    text.Reset(nullptr);
    UTransactSession::SendTransaction(session, kTranChatSend, fields);
    chatBytes += length;
}

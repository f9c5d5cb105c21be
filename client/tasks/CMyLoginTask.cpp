#include "client/tasks/CMyLoginTask.h"

#include "client/app/CMyApplication.h"
#include "client/tasks/CMyDummyTask.h"
#include "client/tasks/CMyGetOnlineUsersTask.h"
#include "framework/base/UError.h"
#include "framework/base/UText.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"
#include "framework/net/UTransactSession.h"

#include <cstring>

namespace {

// The protocol sends the login and the password with every byte complemented.
void AddComplemented(UFieldData* fields, Uint16 id, CPstr text)
{
    Uint8 buffer[256] = {};
    if (text)
        std::memcpy(buffer, text, Uint32(text[0]) + 1);
    for (Uint32 i = 1; i <= buffer[0]; i++)
        buffer[i] = Uint8(~buffer[i]);
    UFieldData::AddPString(fields, id, buffer);
    std::memset(buffer, 0, sizeof buffer);
}

constexpr Uint32 kMaxServerName = 31;

} // namespace

CMyLoginTask::CMyLoginTask(CPstr login, CPstr password) : CMyTransactTask("Logging in...")
{
    AddComplemented(fields, kFieldUserLogin, login);
    AddComplemented(fields, kFieldUserPassword, password);
    UFieldData::AddInteger(fields, kFieldVersion, kClientVersion);
    SendRequest(kTranLogin);
    SetProgress(1, 2);
}

void CMyLoginTask::Process()
{
    if (!TakeReply())
        return;

    gApp->serverVersion = Uint16(UFieldData::GetInteger(fields, kFieldVersion));

    if (gApp->serverVersion >= kServerVersionAgreement) {
        new CMyDummyTask("Loading Agreement...", true);

        // The titles set when connecting keep the old name; the status
        // texts read this one.
        Uint32 offset;
        if (UFieldData::FindField(fields, kFieldServerName, offset)) {
            Uint8 name[kMaxServerName + 1];
            name[0] = Uint8(UFieldData::GetField(fields, kFieldServerName, name + 1, kMaxServerName));
            std::memcpy(gApp->serverName, name, name[0] + 1u);
        }
    } else {
        UFieldData::Clear(fields);
        UFieldData::AddPString(fields, kFieldUserName, gApp->userName);
        UFieldData::AddInteger(fields, kFieldUserIconId, gApp->iconID);
        UTransactSession::SendTransaction(gApp->session, kTranSetClientUserInfo, fields);

        gApp->state |= kStateLoggedIn;
        gApp->UpdateToolbarLoggedIn();
        new CMyGetOnlineUsersTask(CMyGetOnlineUsersTask::kRowText);
        gApp->OpenStartupPath();

        // Older servers send no access rights: assume every one.
        std::memset(gApp->accessBits, 0xFF, sizeof gApp->accessBits);
        gApp->SetUserAccess(nullptr);
    }

    gApp->PlaySound(kSoundLoggedIn, kSoundBitLoggedIn);
    SetProgress(2, 2);
    Finish();
    // An agreement that came before this reply is acted on now. A failed
    // login never gets here: the session reset drops that agreement.
    gApp->LoginFinished();
}

Uint32 CMyLoginTask::GetDescription(char* buffer, Uint32 max)
{
    return UText::Format(buffer, max, "Logging in to: %#s", gApp->serverName);
}

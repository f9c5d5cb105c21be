/*
 * Answers each question from the application's server version and access rights at the moment of
 * the call, keeping no state.
 */
#include "client/windows/chat/MyUserAccess.h"

#include "client/app/CMyApplication.h"
#include "framework/net/UAccessBits.h"

namespace MyUserAccess {

bool CanStartPrivateChat(const CMyApplication& app)
{
    // The version is tested first, so for a server below kServerVersionAccessChecks the access bit
    // is not looked at.
    return app.serverVersion < kServerVersionAccessChecks || app.HasAccess(kAccessInitiatePrivateChat);
}

bool CanSendPrivateMessage(const CMyApplication& app)
{
    return app.serverVersion < kServerVersionAccessChecks || app.HasAccess(kAccessSendMessages);
}

bool CanGetClientInfo(const CMyApplication& app)
{
    return app.HasAccess(kAccessGetUserInfo);
}

bool CanDisconnectUsers(const CMyApplication& app)
{
    return app.HasAccess(kAccessDisconnectUsers);
}

bool CanReadAccounts(const CMyApplication& app)
{
    return app.HasAccess(kAccessReadAccounts);
}

} // namespace MyUserAccess

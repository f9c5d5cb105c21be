#include "client/windows/chat/MyUserAccess.h"

#include "client/app/CMyApplication.h"

namespace MyUserAccess {

bool CanStartPrivateChat(const CMyApplication& app)
{
    return app.serverVersion < kServerVersionAccessChecks || app.HasAccess(11);
}

bool CanSendPrivateMessage(const CMyApplication& app)
{
    return app.serverVersion < kServerVersionAccessChecks || app.HasAccess(40);
}

bool CanGetClientInfo(const CMyApplication& app)
{
    return app.HasAccess(24);
}

bool CanDisconnectUsers(const CMyApplication& app)
{
    return app.HasAccess(22);
}

bool CanReadAccounts(const CMyApplication& app)
{
    return app.HasAccess(16);
}

} // namespace MyUserAccess

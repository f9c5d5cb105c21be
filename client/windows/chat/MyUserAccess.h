// Which user actions the server lets this user take: before server 182 a
// private chat and a private message need no right.
#pragma once

#include "framework/base/UTypes.h"

class CMyApplication;

namespace MyUserAccess {

bool CanStartPrivateChat(const CMyApplication& app); // bit 11
bool CanSendPrivateMessage(const CMyApplication& app); // bit 40
bool CanGetClientInfo(const CMyApplication& app); // bit 24, any server
bool CanDisconnectUsers(const CMyApplication& app); // bit 22
bool CanReadAccounts(const CMyApplication& app); // bit 16

} // namespace MyUserAccess

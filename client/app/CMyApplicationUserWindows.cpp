// The windows that show users and chats, as the dispatchers reach them:
// the user-window operations of a hit or key, and the invitation of a user dropped on a private chat's list.
#include "client/app/CMyApplication.h"

#include "client/windows/chat/CMyChatInviteWin.h"
#include "client/windows/chat/CMyOldNewsWin.h"
#include "client/windows/chat/CMyPrivMsgWin.h"
#include "client/windows/chat/CMyPrivateChatWin.h"
#include "client/windows/chat/CMyPublicChatWin.h"
#include "client/windows/chat/CMyUserInfoWin.h"
#include "client/windows/chat/CMyUserListWin.h"
#include "client/windows/chat/CMyUserWin.h"
#include "client/windows/tasks/CMyTasksWin.h"
#include "client/windows/preview/CMyServerInfoWin.h"
#include "client/windows/preview/CMyViewFileWin.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"
#include "framework/net/UTransactSession.h"
#include "framework/ui/SHitRecord.h"

#include <cstring>

bool CMyApplication::DoUserWinCommand(CWindow* window, Uint32 command)
{
    auto* users = dynamic_cast<CMyUserWin*>(window);
    if (!users)
        return false;
    switch (command) {
    case kCmdPrivateChat:
        users->StartPrivateChat();
        return true;
    case kCmdPrivateMessage:
        users->SendPrivateMessage();
        return true;
    case kCmdGetInfo:
        users->GetClientInfo();
        return true;
    default:
        return false;
    }
}

void CMyApplication::InviteDroppedUser(const SHitRecord& hit)
{
    // Only the drop's own record: the user id and the chat id, 4 bytes each.
    if (hit.dataLength != 8 || !IsLoggedIn())
        return;
    Uint32 userID, chatID;
    std::memcpy(&userID, hit.data, 4);
    std::memcpy(&chatID, hit.data + 4, 4);
    StFieldData fields;
    UFieldData::AddInteger(fields, kFieldUserId, userID);
    UFieldData::AddInteger(fields, kFieldChatId, chatID);
    UTransactSession::SendTransaction(session, kTranInviteToChat, fields);
}

// The windows that show users and chats, as the dispatchers reach them:
// closing one by its kind, the user-window operations of a hit or key, and
// the invitation of a user dropped on a private chat's list.
#include "client/app/CMyApplication.h"

#include "client/windows/chat/CMyChatInviteWin.h"
#include "client/windows/chat/CMyOldNewsWin.h"
#include "client/windows/chat/CMyPrivMsgWin.h"
#include "client/windows/chat/CMyPrivateChatWin.h"
#include "client/windows/chat/CMyPublicChatWin.h"
#include "client/windows/chat/CMyUserInfoWin.h"
#include "client/windows/chat/CMyUserListWin.h"
#include "client/windows/chat/CMyUserWin.h"
#include "client/windows/small/CMyTasksWin.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"
#include "framework/net/UTransactSession.h"
#include "framework/ui/SHitRecord.h"

#include <cstring>

bool CMyApplication::DoCloseWindow(CWindow* window)
{
    if (!window)
        return false;
    if (window == userListWindow || window == publicChatWindow || window == msgBoardWindow ||
        window == tasksWindow) {
        window->SetVisible(0);
        return true;
    }
    if (auto* chat = dynamic_cast<CMyPrivateChatWin*>(window)) {
        LeaveChat(chat);
        return true;
    }
    if (dynamic_cast<CMyUserInfoWin*>(window) || dynamic_cast<CMyPrivMsgWin*>(window)) {
        delete window;
        return true;
    }
    // An invitation is answered only by its buttons.
    return dynamic_cast<CMyChatInviteWin*>(window) != nullptr;
}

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

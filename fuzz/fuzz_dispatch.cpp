// The handlers of the transactions a server sends unasked, fed field lists
// of any bytes: the first byte picks the transaction type, the rest is the
// list. The windows are recording stand-ins.
#include "client/app/CMyApplication.h"
#include "framework/base/UApplication.h"
#include "framework/net/UFieldData.h"
#include "tests/client/ClientFakes.h"

namespace {

const Uint16 kTypes[] = {102, 104, 106, 109, 111, 113, 117, 118, 119, 122, 211, 301, 302, 354, 355};

struct World {
    CMyApplication* app;
    FakeAlerts alerts;
    FakeToolbar toolbar;
    FakePublicChat publicChat;
    FakeUserListWin userList;
    FakeTasksWin tasksWin;
    FakeMsgBoard board;
    FakePrivateChat chat1{1}, chat42{42};
    World()
    {
        UTransport::Init();
        app = new CMyApplication();
        gApp = app;
        CAlertServices::Install(&alerts);
        app->toolbarWindow = &toolbar;
        app->publicChatWindow = &publicChat;
        app->userListWindow = &userList;
        app->tasksWindow = &tasksWin;
        app->msgBoardWindow = &board;
        app->options.opt |= kOptShowJoinLeave;
    }
    void Reset()
    {
        publicChat.text.text.clear();
        board.text.text.clear();
        chat1.text.text.clear();
        chat42.text.text.clear();
        alerts.shown.clear();
        // What the handlers posted is dropped unhandled.
        UApplication::SetMessageHandler(nullptr, nullptr);
        while (UMessageQueue::DispatchNext(UApplication::GetQueue(), nullptr)) {
        }
        UApplication::SetMessageHandler(&CApplication::AppMessageProc, app);
        app->DeleteFinishedTasks();
        for (auto* list : {&userList.users, &chat1.users, &chat42.users})
            if (list->rows.size() > 64)
                list->rows.clear();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const Uint8* data, size_t size)
{
    static World world;
    if (size < 1 || size > 1 << 16)
        return 0;
    UFieldData* fields = UFieldData::New();
    UFieldData::SetHandle(fields, UMemory::NewHandleCopy(data + 1, Int32(size - 1)), 0);
    CMyApplication* app = world.app;
    try {
        switch (kTypes[data[0] % (sizeof(kTypes) / sizeof(kTypes[0]))]) {
        case 102: app->HandleOldNewsText(fields); break;
        case 104: app->HandleServerMessage(fields); break;
        case 106: app->HandleChatText(fields); break;
        case 109: app->HandleAgreement(fields); break;
        case 111: app->HandleDisconnectMessage(fields); break;
        case 113: app->HandleChatInvite(fields); break;
        case 117: app->HandleUserJoinedChat(fields); break;
        case 118: app->HandleUserLeftChat(fields); break;
        case 119: app->HandleChatSubject(fields); break;
        case 122: app->HandleServerBanner(fields); break;
        case 211: app->HandleQueuePosition(fields); break;
        case 301: app->HandleUserChanged(fields); break;
        case 302: app->HandleUserLeft(fields); break;
        case 354: app->SetUserAccess(fields); break;
        case 355: app->HandleAdminMessage(fields); break;
        }
    } catch (const SError&) {
    }
    UFieldData::Dispose(fields);
    world.Reset();
    return 0;
}

// What a server sends unasked, through the program's own incoming step: the
// first two bytes are the server's version (big-endian), the rest is the
// stream after the handshake, taken in by the session and handed by the
// application's dispatcher to every handler. The windows are recording
// stand-ins, and their makers are installed so that no handler stops short.
#include "client/app/CMyApplication.h"
#include "framework/base/UApplication.h"
#include "framework/net/UTransactSession.h"
#include "fuzz/FuzzReached.h"
#include "platform/graphics/font.h"
#include "tests/support/ClientFakes.h"
#include "tests/support/OffscreenScreen.h"
#include "client/windows/chat/CMyOldNewsWin.h"
#include "client/windows/chat/CMyPrivMsgWin.h"
#include "framework/views/CTextView.h"

#include <vector>

namespace {

std::vector<CWindow*> gMade;

CMyChatInviteWin* MakeInvite(CWindow*)
{
    auto* win = new FakeInvite;
    gMade.push_back(win);
    return win;
}

CMyPrivateChatWin* MakePrivateChat(CWindow*)
{
    auto* win = new FakePrivateChat(0);
    gMade.push_back(win);
    return win;
}

// The text views measure with fixed metrics: the same on every machine,
// without the font library.
struct FixedFonts {
    FixedFonts()
    {
        platform::graphics::SetFontProvider(
            std::make_shared<platform::graphics::FixedFontProvider>(platform::graphics::FixedFont::Metrics{}));
    }
};

struct World : FixedFonts {
    OffscreenScreen screen; // before every window
    CMyApplication* app;
    FakeAlerts alerts;
    FakeToolbar toolbar;
    FakePublicChat publicChat;
    FakeUserListWin userList;
    FakeTasksWin tasksWin;
    CMyOldNewsWin board{nullptr};
    FakePrivateChat chat1{1}, chat42{42};
    World()
    {
        UTransport::Init();
        app = new CMyApplication();
        gApp = app;
        CAlertServices::Install(&alerts);
        CMyChatInviteWin::SetMaker(MakeInvite);
        CMyPrivateChatWin::SetMaker(MakePrivateChat);
        app->toolbarWindow = &toolbar;
        app->publicChatWindow = &publicChat;
        app->userListWindow = &userList;
        app->tasksWindow = &tasksWin;
        app->msgBoardWindow = &board;
        app->options.opt |= kOptShowJoinLeave;
    }
    void Connect(Uint16 serverVersion)
    {
        static const Uint8 kAccepted[8] = {'T', 'R', 'T', 'P', 0, 0, 0, 0};
        app->serverVersion = serverVersion;
        app->session = UTransactSession::New(1, true, 0);
        UTransactSession::AcceptAnswer(app->session, kAccepted);
        app->state |= kStateConnected;
    }
    void Reset()
    {
        // What the handlers started or posted is dropped unhandled.
        while (app->tasks.GetCount())
            delete static_cast<CMyTask*>(app->tasks.GetItem(1));
        UApplication::SetMessageHandler(nullptr, nullptr);
        while (UMessageQueue::DispatchNext(UApplication::GetQueue(), nullptr)) {
        }
        UApplication::SetMessageHandler(&CApplication::AppMessageProc, app);
        UTransactSession::Dispose(app->session);
        app->session = nullptr;
        app->state &= Uint8(~kStateConnected);
        app->agreementShown = 0;
        for (CWindow* win : gMade) {
            app->hiddenWindows.RemoveItem(win);
            delete win;
        }
        gMade.clear();
        // The received messages the dispatcher made, real windows.
        for (CWindow* win = CWindow::GetFirstWindow(); win;) {
            CWindow* next = win->GetNextWindow();
            if (dynamic_cast<CMyPrivMsgWin*>(win))
                delete win; // leaves the hidden list too
            win = next;
        }
        publicChat.text.Set("");
        board.GetBoardText()->SetText("", 0);
        chat1.text.Set("");
        chat42.text.Set("");
        alerts.shown.clear();
        for (auto* list : {&userList.users, &chat1.users, &chat42.users})
            if (list->rows.size() > 64)
                list->rows.clear();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const Uint8* data, size_t size)
{
    static World world;
    if (size < 2 || size > 1 << 16)
        return 0;
    world.Connect(Uint16(data[0] << 8 | data[1]));
    UTransactSession* session = world.app->session;
    try {
        UTransactSession::Accept(session, data + 2, Uint32(size - 2));
        if (UTransactSession::FindRequest(session, 0, true))
            FuzzReached(); // a whole transaction for the dispatcher
        world.app->ProcessIncomingTransactions();
    } catch (const SError&) {
    }
    world.Reset();
    return 0;
}

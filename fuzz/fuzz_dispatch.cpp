// What a server sends unasked, through the program's own incoming step: the
// first two bytes are the server's version (big-endian), the rest is the
// stream after the handshake, taken in by the session and handed by the
// application's dispatcher to every handler. The Online Users window and
// the private chats 1 and 42 are the program's own; the public chat is a
// recording stand-in. The session's message 100 runs the incoming step, as
// the application's idle step does on a live connection, and the loop's
// posted messages run until no turn is left to go on, so the stream is read
// whole. The loop's clock moves a millisecond at each reading, as the
// handlers spend it: where a turn ends is the input's alone. The
// application's own notices are dropped unhandled.
#include "client/views/CMyUserListView.h"
#include "client/windows/chat/CMyOldNewsWin.h"
#include "client/windows/chat/CMyPrivMsgWin.h"
#include "client/windows/chat/CMyPrivateChatWin.h"
#include "client/windows/chat/CMyUserListWin.h"
#include "framework/base/UPString.h"
#include "framework/views/CTextView.h"
#include "fuzz/FuzzClientWorld.h"
#include "fuzz/FuzzReached.h"
#include "platform/clock.h"
#include "platform/event_loop.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace {

const FuzzMustRun kMustRun{"UTransactSession::TurnGoesOnProc"};

// Time as the handlers spend it: each reading finds it a millisecond on.
class HandlingClock final : public platform::clock::Clock {
public:
    std::uint64_t NowMs() const override { return ++mNow; }
    bool IsManual() const override { return true; }

private:
    mutable std::atomic<std::uint64_t> mNow{1000};
};

// Made before the world, so its windows and timers are on this loop.
struct Loop {
    HandlingClock clock;
    std::unique_ptr<platform::EventLoop> loop = platform::CreatePollEventLoop(&clock);
    Loop() { platform::SetMainLoop(loop.get()); }
    ~Loop() { platform::SetMainLoop(nullptr); }
};

struct World : FuzzClientWorld {
    FakePublicChat publicChat;
    CMyUserListWin userList{nullptr};
    CMyOldNewsWin board{nullptr};
    CMyPrivateChatWin chat1{nullptr}, chat42{nullptr};
    World()
    {
        chat1.SetChatID(1);
        chat42.SetChatID(42);
        MakeApplication();
        app->publicChatWindow = &publicChat;
        app->userListWindow = &userList;
        app->msgBoardWindow = &board;
        app->options.opt |= kOptShowJoinLeave;
    }
    void Reset()
    {
        CloseSession();
        app->agreementShown = 0;
        // The invitations and chats the handlers opened, beside the made ones.
        std::vector<CWindow*> opened;
        for (CWindow* w = CWindow::GetFirstWindow(); w; w = w->GetNextWindow())
            if (dynamic_cast<CMyChatInviteWin*>(w) ||
                (dynamic_cast<CMyPrivateChatWin*>(w) && w != &chat1 && w != &chat42))
                opened.push_back(w);
        for (CWindow* win : opened) {
            app->hiddenWindows.RemoveItem(win);
            delete win;
        }
        // The received messages the dispatcher made, real windows.
        for (CWindow* win = CWindow::GetFirstWindow(); win;) {
            CWindow* next = win->GetNextWindow();
            if (dynamic_cast<CMyPrivMsgWin*>(win))
                delete win; // leaves the hidden list too
            win = next;
        }
        publicChat.text.Set("");
        board.GetBoardText()->SetText("", 0);
        for (CMyPrivateChatWin* chat : {&chat1, &chat42}) {
            chat->GetChatText()->SetText("", 0);
            chat->SetSubject(""_pstr);
        }
        for (CMyUserListView* list : {userList.GetUserList(), chat1.GetUserList(), chat42.GetUserList()})
            if (list->GetItemCount() > 64)
                list->SetNotConnected();
    }
    bool stepped = false;
    static void SessionProc(void* object, void*, Uint32 id, const void*, Uint32)
    {
        auto* self = static_cast<World*>(object);
        if (id != kMsgTransportData)
            return;
        self->stepped = true;
        self->app->ProcessIncomingTransactions();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const Uint8* data, size_t size)
{
    static Loop loop;
    static World world;
    if (size < 2 || size > 1 << 16)
        return 0;
    world.OpenSession(Uint16(data[0] << 8 | data[1]), true);
    UTransactSession* session = world.app->session;
    UTransactSession::SetMessageHandler(session, World::SessionProc, &world);
    UApplication::SetMessageHandler(nullptr, nullptr); // Reset puts the application's back
    try {
        UTransactSession::Accept(session, data + 2, Uint32(size - 2));
        if (UTransactSession::FindRequest(session, 0, true))
            FuzzReached(); // a whole transaction for the dispatcher
        world.app->ProcessIncomingTransactions();
        // A turn out of time goes on once the loop has run; the session
        // then posts its message 100 again.
        do {
            world.stepped = false;
            UApplication::ProcessMessages();
        } while (world.stepped);
    } catch (const SError&) {
    }
    world.Reset();
    return 0;
}

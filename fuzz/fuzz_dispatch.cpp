// What a server sends unasked, through the program's own incoming step: the
// first two bytes are the server's version (big-endian), the rest is the
// stream after the handshake, taken in by the session and handed by the
// application's dispatcher to every handler. The windows are recording
// stand-ins, so that no handler stops short.
#include "client/windows/chat/CMyOldNewsWin.h"
#include "client/windows/chat/CMyPrivMsgWin.h"
#include "framework/views/CTextView.h"
#include "fuzz/FuzzClientWorld.h"
#include "fuzz/FuzzReached.h"

namespace {


struct World : FuzzClientWorld {
    FakePublicChat publicChat;
    FakeUserListWin userList;
    CMyOldNewsWin board{nullptr};
    FakePrivateChat chat1{1}, chat42{42};
    World()
    {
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
        chat1.text.Set("");
        chat42.text.Set("");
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
    world.OpenSession(Uint16(data[0] << 8 | data[1]), true);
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

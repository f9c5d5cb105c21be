// What a server sends unasked, through the program's own incoming step: the
// first two bytes are the server's version (big-endian), the rest is the
// stream after the handshake, taken in by the session and handed by the
// application's dispatcher to every handler. The Online Users window and
// the private chats 1 and 42 are the program's own; the public chat is a
// recording stand-in.
#include "client/views/CMyUserListView.h"
#include "client/windows/chat/CMyOldNewsWin.h"
#include "client/windows/chat/CMyPrivMsgWin.h"
#include "client/windows/chat/CMyPrivateChatWin.h"
#include "client/windows/chat/CMyUserListWin.h"
#include "framework/base/UPString.h"
#include "framework/views/CTextView.h"
#include "fuzz/FuzzClientWorld.h"
#include "fuzz/FuzzReached.h"

namespace {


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

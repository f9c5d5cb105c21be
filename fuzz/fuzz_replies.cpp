// The server's replies to the client's own requests: the first byte picks
// one of 21 request tasks, started as the program starts it on a connected
// session; the second byte's high bit makes the reply an error, its bits 4
// and 5 the news layout (list, tree, explorer); the rest is the reply's data
// (the field list), sent in a reply header that carries the request's id.
// The task takes the reply in its own steps, with the application's reply
// check and the real windows it fills: the Online Users list, a private
// chat, the news category window of the path in that layout, the path's
// article list and the reader of its article, the account windows.
#include "client/app/CMyApplication.h"
#include "client/app/UMyDataFolder.h"
#include "client/tasks/CMyDownloadBannerTask.h"
#include "client/tasks/CMyDownloadFileTask.h"
#include "client/tasks/CMyDownloadFldrTask.h"
#include "client/tasks/CMyGetClientInfoTask.h"
#include "client/tasks/CMyGetFileInfoTask.h"
#include "client/tasks/CMyGetFileListTask.h"
#include "client/tasks/CMyGetNewsArtListTask.h"
#include "client/tasks/CMyGetNewsArticleDataTask.h"
#include "client/tasks/CMyGetNewsCatListTask.h"
#include "client/tasks/CMyGetOldNewsTask.h"
#include "client/tasks/CMyGetOnlineUsersTask.h"
#include "client/tasks/CMyInviteNewChatTask.h"
#include "client/tasks/CMyJoinChatTask.h"
#include "client/tasks/CMyLoginTask.h"
#include "client/tasks/CMyOpenUserListTask.h"
#include "client/tasks/CMyOpenUserTask.h"
#include "client/tasks/CMyStartupGetFileListTask.h"
#include "client/tasks/CMyStartupGetNewsCatListTask.h"
#include "client/tasks/CMyUploadFileTask.h"
#include "client/tasks/CMyViewFileTask.h"
#include "client/windows/admin/CMyAdminWin.h"
#include "client/windows/admin/CMyEditUserWin.h"
#include "client/windows/chat/CMyUserInfoWin.h"
#include "client/app/CNZReadList.h"
#include "client/views/CMyUserListView.h"
#include "client/windows/chat/CMyPrivateChatWin.h"
#include "client/windows/chat/CMyUserListWin.h"
#include "client/windows/files/CMyFileInfoWin.h"
#include "client/windows/files/CMyItemsWin.h"
#include "client/windows/news/CMyNewsArticTextWin.h"
#include "client/windows/preview/CMyViewFileWin.h"
#include "framework/base/UApplication.h"
#include "framework/base/UError.h"
#include "framework/base/UFileSys.h"
#include "framework/base/UMemory.h"
#include "framework/base/UPString.h"
#include "framework/net/STransactHeader.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactSession.h"
#include "framework/net/UTransaction.h"
#include "fuzz/FuzzClientWorld.h"
#include "fuzz/FuzzReached.h"
#include "fuzz/FuzzTempPath.h"
#include "client/windows/chat/CMyOldNewsWin.h"
#include "framework/views/CTextView.h"

#include <fstream>
#include <string>
#include <cstring>
#include <vector>

namespace {

template <class W>
using Tracked = FuzzTracked<W>;

// What the reply fills, read as the windows read it.

// A path list of one level.
const Uint8 kPath[] = {0, 1, 0, 0, 4, 'd', 'o', 'c', 's'};

// The reply's field list counts a field and holds the first one whole.
bool HoldsAField(const std::vector<Uint8>& list)
{
    if (list.size() < 6 || (list[0] << 8 | list[1]) == 0)
        return false;
    return Uint32(list[4] << 8 | list[5]) <= list.size() - 6;
}

// The article the reader shows.
constexpr Uint32 kArticle = 5;

Uint8* PathCopy()
{
    return static_cast<Uint8*>(UMemory::NewCopy(kPath, sizeof kPath));
}

struct World : FuzzClientWorld {
    std::string folder = FuzzTempFolder("mirolan-fuzz-replies");
    FakePublicChat publicChat;
    CMyUserListWin userList{nullptr};
    CMyOldNewsWin board{nullptr};
    CNZReadList readList;
    World()
    {
        std::ofstream(folder + "/upload.txt") << std::string(100, 'u');
        MakeApplication(folder);
        app->publicChatWindow = &publicChat;
        app->userListWindow = &userList;
        app->msgBoardWindow = &board;
    }
    SFileRef* Ref(const std::string& name)
    {
        const std::string path = folder + "/" + name;
        return UFileSys::NewRefFromPath(path.data(), Uint32(path.size()));
    }
    CMyTransactTask* Start(Uint8 kind)
    {
        static const Uint32 kUsers[] = {7, 8};
        switch (kind % 21) {
        case 0: return new CMyLoginTask("ann"_pstr, "pw"_pstr);
        case 1: return new CMyGetOnlineUsersTask("Users"_pstr);
        case 2: return new CMyGetFileListTask(kPath, sizeof kPath, true);
        case 3:
            CMyItemsWin::New(kItemsNewsCategories, app->options.newsLayout, app->mainWindow, PathCopy(),
                             sizeof kPath, 0, nullptr);
            return new CMyGetNewsCatListTask(kPath, sizeof kPath, true);
        case 4:
            CMyItemsWin::New(kItemsArticles, 0, app->mainWindow, PathCopy(), sizeof kPath, 0, &readList);
            if (app->options.newsLayout == kLayoutExplorer)
                CMyItemsWin::New(kItemsNewsCategories, kLayoutExplorer, app->mainWindow, nullptr, 0, 0, nullptr);
            return new CMyGetNewsArtListTask(kPath, sizeof kPath);
        case 5: {
            StFileRef target(Ref("file.bin"));
            return new CMyDownloadFileTask(kPath, sizeof kPath, "file.bin"_pstr, "file.bin"_pstr,
                                           target.Get(), false, false, true, false);
        }
        case 6: {
            StFileRef target(Ref("down"));
            return new CMyDownloadFldrTask(kPath, sizeof kPath, "down"_pstr, target.Get(), false, false);
        }
        case 7: return new CMyDownloadBannerTask(0, nullptr);
        case 8:
            new CMyNewsArticTextWin(app->mainWindow, &readList, false, kArticle, PathCopy(), sizeof kPath, 0, 0);
            if (app->options.newsLayout == kLayoutExplorer)
                CMyItemsWin::New(kItemsNewsCategories, kLayoutExplorer, app->mainWindow, nullptr, 0, 0, nullptr);
            return new CMyGetNewsArticleDataTask(kPath, sizeof kPath, kArticle, "Title"_pstr, "text/plain", 0);
        case 9: return new CMyInviteNewChatTask(kUsers, 2);
        case 10:
            // the window that asked to join
            new Tracked<CMyPrivateChatWin>(static_cast<CWindow*>(nullptr));
            static_cast<CMyPrivateChatWin*>(FuzzMadeWindows().back())->SetChatID(1);
            return new CMyJoinChatTask(1);
        case 11: {
            StFileRef file(Ref("upload.txt"));
            return new CMyUploadFileTask(kPath, sizeof kPath, file.Get(), false, false);
        }
        case 12:
            return new CMyViewFileTask(kPath, sizeof kPath, "pic.gif"_pstr, "pic.gif"_pstr, 'GIFf',
                                       'ogle', false, true);
        case 13: return new CMyGetOldNewsTask();
        case 14: return new CMyOpenUserListTask();
        case 15: return new CMyOpenUserTask("bob"_pstr);
        case 16: return new CMyGetFileInfoTask(kPath, sizeof kPath, "a.gz"_pstr);
        case 17: return new CMyGetClientInfoTask(7, "Eve"_pstr);
        case 18: return new CMyStartupGetFileListTask(kPath, sizeof kPath, "report"_pstr);
        case 20: {
            // the server's copy is partial: its reply holds the resume record
            StFileRef file(Ref("upload.txt"));
            return new CMyUploadFileTask(kPath, sizeof kPath, file.Get(), true, false);
        }
        default: return new CMyStartupGetNewsCatListTask(kPath, sizeof kPath, "News"_pstr);
        }
    }
    void Reset()
    {
        CloseSession();
        // The chat, invitation and information windows the replies opened.
        std::vector<CWindow*> opened;
        for (CWindow* w = CWindow::GetFirstWindow(); w; w = w->GetNextWindow())
            if (dynamic_cast<CMyChatInviteWin*>(w) || dynamic_cast<CMyPrivateChatWin*>(w) ||
                dynamic_cast<CMyUserInfoWin*>(w))
                opened.push_back(w);
        for (CWindow* win : opened) {
            app->hiddenWindows.RemoveItem(win);
            delete win;
        }
        // The previews the view task made itself.
        while (CMyViewFileWin::Count()) {
            app->hiddenWindows.RemoveItem(CMyViewFileWin::At(1));
            delete CMyViewFileWin::At(1);
        }
        // The real account, file information and news windows the replies
        // or the run made.
        for (CWindow* w = CWindow::GetFirstWindow(); w;) {
            CWindow* next = w->GetNextWindow();
            if (dynamic_cast<CMyEditUserWin*>(w) || dynamic_cast<CMyFileInfoWin*>(w) ||
                dynamic_cast<CMyItemsWin*>(w) || dynamic_cast<CMyNewsArticTextWin*>(w))
                delete w; // leaves the hidden list too
            w = next;
        }
        if (CMyAdminWin* admin = app->adminWindow)
            delete admin; // its end clears the field
        publicChat.text.Set("");
        board.GetBoardText()->SetText("", 0);
        if (userList.GetUserList()->GetItemCount() > 64)
            userList.GetUserList()->SetNotConnected();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const Uint8* data, size_t size)
{
    static World world;
    if (size < 2 || size > 1 << 16)
        return 0;
    world.OpenSession(197, true);
    world.app->options.newsLayout = Uint8((data[1] >> 4 & 3) % 3);
    try {
        CMyTransactTask* task = world.Start(data[0]);
        if (!task->transaction)
            task->Process(); // the transfer tasks ask in their first step
        if (task->transaction) {
            // The reply: the request's type and id, the error, the data.
            std::vector<Uint8> reply(kTransactHeaderSize);
            STransactHeader header;
            header.isReply = 1;
            header.type = UTransaction::GetType(task->transaction);
            header.id = UTransaction::GetID(task->transaction);
            header.errorCode = data[1] & 0x80 ? 1 : 0;
            std::vector<Uint8> fields(data + 2, data + size);
            if (fields.empty())
                fields.assign(2, 0); // no fields at all
            header.totalSize = header.dataSize = Uint32(fields.size());
            header.Write(reply.data());
            reply.insert(reply.end(), fields.begin(), fields.end());
            UTransactSession::Accept(world.app->session, reply.data(), Uint32(reply.size()));
            for (int step = 0; step < 4 && world.app->IsTaskListed(task) && !task->IsFinished(); step++) {
                bool failed = false;
                try {
                    task->Process();
                } catch (const SError&) {
                    failed = true; // the application ends the task with an alert
                }
                if (step == 0 && !task->transaction && HoldsAField(fields))
                    FuzzReached(); // the task took a reply with fields to read
                if (failed)
                    break;
            }
        }
    } catch (const SError&) {
    }
    world.Reset();
    return 0;
}

// Closing windows by their kind: the close box of every window, Ctrl+W and
// Alt+F4, and every files or news window at once (the options, the end of
// a connection). The first row that matches decides.
#include "client/app/CMyApplication.h"

#include "client/app/MyWindowFinders.h"
#include "client/windows/admin/CMyAdminWin.h"
#include "client/windows/admin/CMyEditUserWin.h"
#include "client/windows/chat/CMyOldNewsWin.h"
#include "client/windows/chat/CMyPrivMsgWin.h"
#include "client/windows/chat/CMyPrivateChatWin.h"
#include "client/windows/chat/CMyPublicChatWin.h"
#include "client/windows/chat/CMyUserInfoWin.h"
#include "client/windows/chat/CMyUserListWin.h"
#include "client/windows/files/CMyFileInfoWin.h"
#include "client/windows/files/CMyItemsWin.h"
#include "client/windows/news/CMyNewsArticTextWin.h"
#include "client/windows/servers/CMyServerList.h"
#include "client/windows/toolbar/CMyBannerToolbarWin.h"
#include "client/windows/tasks/CMyTasksWin.h"
#include "client/windows/preview/CMyServerInfoWin.h"
#include "client/windows/preview/CMyViewFileWin.h"
#include "framework/base/UTimer.h"

#include <utility>
#include <vector>

namespace {

// Deletes the first items window of the kind until none is left.
void DeleteItemsWins(Uint16 kind)
{
    while (CMyItemsWin* w = FirstItemsWin(kind))
        delete w; // leaves the list of all windows
}

} // namespace

void CMyApplication::DoCloseWindow(CWindow* window)
{
    if (!window)
        return;
    if (window == toolbarWindow) {
        if (ConfirmQuit())
            Quit();
        return;
    }
    if (window == msgBoardWindow || window == publicChatWindow || window == tasksWindow || window == userListWindow) {
        window->SetVisible(0);
        return;
    }
    if (window == adminWindow) {
        DoCloseAdminWin();
        return;
    }
    if (serverList && serverList->CloseWindow(window))
        return;
    if (auto* editor = dynamic_cast<CMyEditUserWin*>(window)) {
        DoCloseAccountWin(editor);
        return;
    }
    if (auto* items = dynamic_cast<CMyItemsWin*>(window); items && items->GetItemsKind() == kItemsFiles) {
        SaveFileWinLayout();
        delete window;
        return;
    }
    if (auto* view = dynamic_cast<CMyViewFileWin*>(window)) {
        if (view->CanClose())
            delete view;
        else {
            view->BeginClose();
            UTimer::Start(viewWindowTimer, kReapPeriod, false); // deleted once its file is free
        }
        return;
    }
    if (dynamic_cast<CMyPrivMsgWin*>(window) || dynamic_cast<CMyUserInfoWin*>(window)
        || dynamic_cast<CMyFileInfoWin*>(window) || dynamic_cast<CMyServerInfoWin*>(window)) {
        delete window;
        return;
    }
    if (auto* chat = dynamic_cast<CMyPrivateChatWin*>(window)) {
        LeaveChat(chat);
        return;
    }
    if (auto* article = dynamic_cast<CMyNewsArticTextWin*>(window)) {
        // the question may post it instead, and then the post decides its end
        CMyNewsArticTextWin::AskToClose(article);
        return;
    }
    if (auto* items = dynamic_cast<CMyItemsWin*>(window)) {
        if (items->GetItemsKind() == kItemsArticles)
            SaveArticleListWinLayout();
        else if (items->GetItemsKind() == kItemsNewsCategories)
            SaveNewsCategoryWinLayout();
        else
            return;
        delete window;
        return;
    }
    // Any other window (an invitation, say) is answered by its own buttons.
}

void CMyApplication::DoCloseAllFileWins()
{
    SaveFileWinLayout();
    DeleteItemsWins(kItemsFiles);
}

void CMyApplication::DoCloseAllNewsWins(bool connectionEnded)
{
    SaveArticleListWinLayout();
    SaveNewsCategoryWinLayout();
    DeleteItemsWins(kItemsNewsCategories);
    DeleteItemsWins(kItemsArticles);
    // Taken first: a question runs the loop, in which windows may come and go.
    std::vector<std::pair<CMyNewsArticTextWin*, Uint64>> articles;
    ForEachWindow<CMyNewsArticTextWin>([&](CMyNewsArticTextWin* w) { articles.emplace_back(w, w->GetSerial()); });
    for (auto [w, serial] : articles) {
        if (!CWindow::IsLive(w, serial))
            continue;
        // Nothing composed is lost: a composer holding text stays with it
        // when its connection ends, and is asked first otherwise.
        if (w->IsComposer() && w->HasText()) {
            if (connectionEnded) {
                w->SetSessionGone();
                continue;
            }
            if (!w->IsVisible()) // its post is under way; the post decides
                continue;
        }
        CMyNewsArticTextWin::AskToClose(w);
    }
}

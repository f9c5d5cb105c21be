// The news windows' own commands: a toolbar button, key or view hit of a
// news category or article list window routed to it, an article deleted
// after its question, and a news address's bundle shown after login.
#include "client/app/CMyApplication.h"

#include "client/app/MyClientIDs.h"
#include "client/app/MyWindowFinders.h"
#include "client/app/commands/MyCommandGates.h"
#include "client/tasks/CMyNewsDeleteArticTask.h"
#include "client/windows/news/CMyNewsArticTextWin.h"
#include "client/windows/news/CMyNewsArticleTreeWin.h"
#include "client/windows/news/CMyNewsCategoryExplWin.h"
#include "client/windows/news/CMyNewsCategoryWin.h"
#include "framework/base/UMemory.h"
#include "framework/base/UPString.h"
#include "framework/net/UAccessBits.h"
#include "framework/net/UPathData.h"
#include "framework/ui/UAlert.h"

namespace {

Uint8* CopyPath(const Uint8* path, Uint32 size)
{
    return path && size ? static_cast<Uint8*>(UMemory::NewCopy(path, size)) : nullptr;
}

// The last level's name, or "News" for the root.
void TitleOf(const Uint8* path, Uint32 size, Uint8 (&out)[256])
{
    out[0] = 0;
    if (path && size)
        out[0] = Uint8(UPathData::GetLastName(path, size, out + 1, 255));
    if (out[0] == 0)
        UMemory::Copy(out, "News"_pstr, 5);
}

} // namespace

void CMyApplication::DoDeleteArticle(CWindow* from, const Uint8* path, Uint32 size, Uint32 articleID, CPstr title)
{
    constexpr Int16 kAlertDeleteArticle = 163;
    constexpr CPstr kNoDeleteArticles = "You are not allowed to delete articles."_pstr;
    if (!IsLoggedIn() || !from || articleID == 0)
        return;
    // the question waits while the connection may end: the path goes as a copy
    Uint8* copy = CopyPath(path, size);
    try {
        const Int16 answer = RunAlertResource(kAlertDeleteArticle, title);
        if ((answer == 1 || answer == 2) && IsLoggedIn()) {
            if (!copy)
                MyCommandGates::Refuse(*this, kNoDeleteArticles);
            else if (MyCommandGates::HasAccessOrRefuse(*this, kAccessDeleteArticles, kNoDeleteArticles)) {
                delete CMyNewsArticTextWin::FindOpen(articleID, copy, size, 0);
                new CMyNewsDeleteArticTask(copy, size, articleID, title, answer == 2);
            }
        }
    } catch (...) {
        UMemory::Dispose(copy);
        throw;
    }
    UMemory::Dispose(copy);
}

void CMyApplication::ShowStartupNews(const void* path, Uint32 size, CPstr itemName, UFieldData* listing)
{
    if (!listing)
        return;
    const auto* bytes = size ? static_cast<const Uint8*>(path) : nullptr;
    auto* win = dynamic_cast<CMyNewsCategoryWin*>(FindNewsCategoryWinByPath(bytes, size, 0));
    if (win) {
        MyCommandGates::BringForward(win->GetWindow());
    } else {
        CMyItemsWin* made = CMyItemsWin::New(kItemsNewsCategories, options.newsLayout, mainWindow,
                                             CopyPath(bytes, size), bytes ? size : 0, 0);
        win = dynamic_cast<CMyNewsCategoryWin*>(made);
        if (!win) {
            delete made;
            return;
        }
        Uint8 title[256];
        TitleOf(bytes, size, title);
        win->GetWindow()->SetTitle(title);
        win->GetWindow()->SetAutoBounds(kPlaceCentre, 0);
        win->GetWindow()->SetVisible(1);
    }
    win->SetListing(bytes, size, listing, true);
    if (!itemName || itemName[0] == 0)
        return;
    if (win->SelectItemByName(itemName))
        win->DoOpenItem(0);
    else
        ShowAlert("Server Message"_pstr, "The specified category could not be found."_pstr,
                  kAlertIconCaution, kAlertSoundBeep);
}

bool CMyApplication::DoNewsWindowCommand(CWindow* window, Uint32 command, Uint16 modifiers)
{
    if (auto* articles = dynamic_cast<CMyNewsArticleTreeWin*>(window)) {
        if (command == kCmdRefresh)
            articles->DoRefresh();
        else if (command == kCmdGoBack)
            DoOpenArticleListParent(articles);
        else if (command == kCmdDelete)
            articles->DoDelete();
        else if (command == kCmdArticleListHit)
            articles->DoOpenArticle();
        else if (command == kCmdNewArticle)
            articles->DoNewArticle();
        else
            return false;
        return true;
    }
    auto* news = dynamic_cast<CMyNewsCategoryWin*>(window);
    if (!news)
        return false;
    if (auto* explorer = dynamic_cast<CMyNewsCategoryExplWin*>(window)) {
        switch (command) {
        case kCmdNewArticle:
            explorer->DoNewArticle();
            return true;
        case kCmdExplArticleHit:
            explorer->DoOpenArticle();
            return true;
        case kCmdReplyArticle:
            explorer->DoReply();
            return true;
        default:
            break;
        }
    }
    switch (command) {
    case kCmdGoBack:
        news->DoOpenFolder(modifiers);
        return true;
    case kCmdCreateCategory:
        news->DoNewCategory();
        return true;
    case kCmdNewFolder:
        news->DoNewBundle();
        return true;
    case kCmdRefresh:
        news->DoRefresh(modifiers);
        return true;
    case kCmdDelete:
        news->DoDelete();
        return true;
    case kCmdCategoryListHit:
    case kCmdCategoryTreeHit:
    case kCmdExplCategoryHit:
        news->DoOpenItem(modifiers);
        return true;
    default:
        return false;
    }
}

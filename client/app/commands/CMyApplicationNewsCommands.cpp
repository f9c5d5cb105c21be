// The news category windows' commands: the root news window (Ctrl+N),
// bundles opened in place or in a new window, the parent bundle, new
// categories and bundles through their dialog, deletion after the
// question, and listings asked again. The windows call them with paths they
// keep; a window that must survive a wait is looked up again afterwards.
#include "client/app/CMyApplication.h"

#include "client/app/CMyCacheList.h"
#include "client/app/MyClientIDs.h"
#include "client/app/MyWindowFinders.h"
#include "client/app/commands/MyCommandGates.h"
#include "client/app/commands/StMyCommandDialog.h"
#include "client/tasks/CMyDeleteNewsFldrItemTask.h"
#include "client/tasks/CMyGetNewsCatListTask.h"
#include "client/tasks/CMyNewNewsCatTask.h"
#include "client/tasks/CMyNewNewsFldrTask.h"
#include "client/tasks/CMyNewsDeleteArticTask.h"
#include "client/app/CMyNewsReadHistory.h"
#include "client/windows/news/CMyNewNewsCatWin.h"
#include "client/windows/news/CMyNewsArticleTreeWin.h"
#include "client/windows/news/CMyNewsCategoryListWin.h"
#include "client/windows/news/CMyNewsCategoryTreeWin.h"
#include "client/windows/news/SNewsCatItm.h"
#include "framework/base/UError.h"
#include "framework/base/UMemory.h"
#include "framework/base/UText.h"
#include "framework/net/UPathData.h"
#include "framework/ui/SHitRecord.h"
#include "framework/ui/UAlert.h"

namespace {

constexpr Uint32 kAccessCreateCategories = 34;
constexpr Uint32 kAccessDeleteCategories = 35;
constexpr Uint32 kAccessCreateBundles = 36;
constexpr Uint32 kAccessDeleteBundles = 37;
constexpr Uint8 kNoCreateCategories[] = "\x2E" "You are not allowed to create news categories.";
constexpr Uint8 kNoCreateBundles[] = "\x2B" "You are not allowed to create news bundles.";
constexpr Uint8 kNoDeleteBundles[] = "\x2B" "You are not allowed to delete news bundles.";
constexpr Uint8 kNoDeleteCategories[] = "\x2E" "You are not allowed to delete news categories.";
constexpr Uint16 kModifierAltMask = 2;

CPstr P(const char* literal) { return reinterpret_cast<CPstr>(literal); }

Uint8* CopyPath(const Uint8* path, Uint32 size)
{
    return path && size ? static_cast<Uint8*>(UMemory::NewCopy(path, size)) : nullptr;
}

// A news category window of the news layout for the path (taken over).
CMyNewsCategoryWin* NewNewsWindow(CMyApplication& app, Uint8* path, Uint32 size)
{
    app.SaveNewsCategoryWinLayout();
    CWindow* owner = app.mainWindow.Get();
    // the explorer is not built yet: its layout shows the tree
    if (app.options.newsLayout == kLayoutList)
        return new CMyNewsCategoryListWin(owner, path, size, 0);
    return new CMyNewsCategoryTreeWin(owner, path, size, 0);
}

// The last level's name, or "News" for the root.
void TitleOf(const Uint8* path, Uint32 size, Uint8 (&out)[256])
{
    out[0] = 0;
    if (path && size)
        out[0] = Uint8(UPathData::GetLastName(path, size, out + 1, 255));
    if (out[0] == 0)
        UMemory::Copy(out, "\x04News", 5);
}

void ShowStaggered(CWindow* window, CWindow* from)
{
    if (from) {
        SRect at;
        from->GetBounds(at);
        window->MoveTo({at.left, at.top});
    }
    window->SetAutoBounds(kPlaceStagger, 0);
    window->SetAutoBounds(kPlaceClearFloating, 0);
    window->SetVisible(1);
}

// Asks for the name and starts the task of either dialog; the link is
// tested again at Create, so no task goes over a session that ended.
template <class MakeTask>
void RunNameDialog(CMyNewNewsCatWin* made, const Uint8* path, Uint32 size, MakeTask makeTask)
{
    StMyCommandDialog<CMyNewNewsCatWin> dialog(made);
    if (!dialog)
        return;
    // the path is the caller's window's, which a disconnect frees
    Uint8* copy = CopyPath(path, size);
    try {
        dialog.Show();
        for (;;) {
            const Uint32 hit = dialog.NextHit(EMyLinkTest::kLoggedIn);
            if (hit == CMyNewNewsCatWin::kHitCreate) {
                Uint8 name[256];
                dialog->GetName(name);
                makeTask(copy, copy ? size : 0, name);
                break;
            }
            if (hit == kDialogEnded || hit == CMyNewNewsCatWin::kHitCancel)
                break;
            if (hit == CMyNewNewsCatWin::kHitNameChanged)
                dialog->UpdateButtons();
        }
    } catch (...) {
        UMemory::Dispose(copy);
        throw;
    }
    UMemory::Dispose(copy);
}

} // namespace

void CMyApplication::DoShowNews()
{
    if (!IsLoggedIn())
        return;
    if (CMyItemsWin* root = FindNewsCategoryWinByPath(nullptr, 0, 0)) {
        MyCommandGates::BringForward(root);
        return;
    }
    CMyNewsCategoryWin* win = NewNewsWindow(*this, nullptr, 0);
    CWindow* w = win->GetWindow();
    w->SetTitle(P("\x04News"));
    w->SetAutoBounds(kPlaceClearFloating, 0);
    w->SetVisible(1);
    win->LoadContents();
}

void CMyApplication::DoOpenNewsWin(CMyNewsCategoryWin* from, CPstr name, const Uint8* path, Uint32 size, Uint8 kind,
                                   const Uint8* key, Uint16 modifiers)
{
    if (!IsLoggedIn() || !name || name[0] == 0)
        return;
    const bool category = kind == kNewsKindCategory || kind == kNewsKindOldCategory;
    if (kind != kNewsKindBundle && kind != kNewsKindOldBundle && !category)
        return;
    Uint32 newSize = 0;
    auto* bundle = static_cast<Uint8*>(UPathData::AppendName(size ? path : nullptr, size, name, newSize));
    if (!bundle)
        return;
    if (category) {
        if (CMyItemsWin* open = FindArticleWinByPath(bundle, newSize, 0)) {
            UMemory::Dispose(bundle);
            MyCommandGates::BringForward(open);
            return;
        }
        CNZReadList* readList = nullptr;
        try {
            if (kind == kNewsKindCategory && key && newsHistory)
                readList = newsHistory->GetReadList(key);
        } catch (const SError&) {
            readList = nullptr; // the articles show without marks
        }
        SaveNewsCategoryWinLayout();
        SaveArticleListWinLayout();
        CMyNewsArticleTreeWin* win = nullptr;
        try {
            win = new CMyNewsArticleTreeWin(mainWindow.Get(), readList, bundle, newSize, 0);
        } catch (...) {
            UMemory::Dispose(bundle);
            throw;
        }
        Uint8 title[256];
        title[0] = name[0];
        UMemory::Copy(title + 1, name + 1, name[0]);
        win->SetTitle(title);
        ShowStaggered(win, from ? from->GetWindow() : nullptr);
        win->LoadContents();
        return;
    }
    if (CMyItemsWin* open = FindNewsCategoryWinByPath(bundle, newSize, 0)) {
        UMemory::Dispose(bundle);
        MyCommandGates::BringForward(open);
        return;
    }
    const bool alt = (modifiers & kModifierAltMask) != 0;
    const bool separate = (options.opt & kOptSeparateFolderWindows) != 0;
    Uint8 title[256];
    title[0] = name[0];
    UMemory::Copy(title + 1, name + 1, name[0]);
    if (from && alt == separate) {
        from->SetNewsPath(bundle, newSize);
        from->GetWindow()->SetTitle(title);
        from->LoadContents();
        return;
    }
    CMyNewsCategoryWin* win = NewNewsWindow(*this, bundle, newSize);
    win->GetWindow()->SetTitle(title);
    ShowStaggered(win->GetWindow(), from ? from->GetWindow() : nullptr);
    win->LoadContents();
}

void CMyApplication::DoOpenParentNewsWin(CMyNewsCategoryWin* from, Uint16 modifiers)
{
    if (!IsLoggedIn() || !from || !from->GetNewsPath() || from->GetNewsPathSize() == 0)
        return;
    Uint32 size = 0;
    auto* parent = static_cast<Uint8*>(UPathData::GetParent(from->GetNewsPath(), from->GetNewsPathSize(), size));
    const bool alt = (modifiers & kModifierAltMask) != 0;
    const bool separate = (options.opt & kOptSeparateFolderWindows) != 0;
    if (!parent && alt != separate) {
        DoShowNews();
        return;
    }
    if (CMyItemsWin* open = FindNewsCategoryWinByPath(parent, size, 0)) {
        UMemory::Dispose(parent);
        MyCommandGates::BringForward(open);
        return;
    }
    Uint8 title[256];
    TitleOf(parent, size, title);
    if (!parent || alt == separate) {
        from->SetNewsPath(parent, size);
        from->GetWindow()->SetTitle(title);
        from->LoadContents();
        return;
    }
    CMyNewsCategoryWin* win = NewNewsWindow(*this, parent, size);
    win->GetWindow()->SetTitle(title);
    ShowStaggered(win->GetWindow(), from->GetWindow());
    win->LoadContents();
}

void CMyApplication::DoNewNewsCategory(CWindow* from, const Uint8* path, Uint32 size)
{
    if (!IsLoggedIn() || !from)
        return;
    if (!MyCommandGates::HasAccessOrRefuse(*this, kAccessCreateCategories, kNoCreateCategories))
        return;
    RunNameDialog(new CMyNewNewsCatWin, path, size,
                  [](const Uint8* p, Uint32 n, CPstr name) { new CMyNewNewsCatTask(p, n, name); });
}

void CMyApplication::DoNewNewsBundle(CWindow* from, const Uint8* path, Uint32 size)
{
    if (!IsLoggedIn() || !from)
        return;
    if (!MyCommandGates::HasAccessOrRefuse(*this, kAccessCreateBundles, kNoCreateBundles))
        return;
    RunNameDialog(new CMyNewNewsCatWin(P("\x12" "Create News Folder"), P("\x25" "Enter a name for the new news bundle:")),
                  path, size, [](const Uint8* p, Uint32 n, CPstr name) { new CMyNewNewsFldrTask(p, n, name); });
}

void CMyApplication::DoDeleteNewsItem(CWindow* from, CPstr name, const Uint8* path, Uint32 size, Uint8 kind)
{
    if (!IsLoggedIn() || !from || !name || name[0] == 0)
        return;
    const bool bundle = kind == kNewsKindBundle || kind == kNewsKindOldBundle;
    const bool category = kind == kNewsKindCategory || kind == kNewsKindOldCategory;
    if (!bundle && !category)
        return;
    if (!MyCommandGates::HasAccessOrRefuse(*this, bundle ? kAccessDeleteBundles : kAccessDeleteCategories,
                                           bundle ? kNoDeleteBundles : kNoDeleteCategories))
        return;
    // The question may wait while the connection ends: the path goes as a copy.
    Uint8* copy = CopyPath(path, size);
    try {
        Uint8 message[256];
        message[0] = Uint8(UText::Format(message + 1, 255,
                                         "Are you sure you want to delete the %#s \xD2%#s\xD3 and everything in it?  "
                                         "This cannot be undone.",
                                         bundle ? P("\x0Bnews bundle") : P("\x09news item"), name));
        SAlertRecord record;
        record.iconID = kAlertIconCaution;
        record.sound = kAlertSoundBeep;
        record.title = P("\x0B" "Delete News");
        record.message = message + 1;
        record.messageLength = message[0];
        record.buttons[0] = P("\x06" "Delete");
        record.buttons[1] = P("\x06" "Cancel");
        CAlertServices* alerts = CAlertServices::Get();
        if (alerts && alerts->RunRecord(record) == 1 && IsLoggedIn())
            new CMyDeleteNewsFldrItemTask(name, kind, copy, copy ? size : 0);
    } catch (...) {
        UMemory::Dispose(copy);
        throw;
    }
    UMemory::Dispose(copy);
}

void CMyApplication::DoOpenArticleListParent(CMyItemsWin* articles)
{
    if (!IsLoggedIn() || !articles || !articles->GetPathBytes() || articles->GetPathLength() == 0)
        return;
    Uint32 size = 0;
    auto* parent =
        static_cast<Uint8*>(UPathData::GetParent(articles->GetPathBytes(), articles->GetPathLength(), size));
    if (CMyItemsWin* open = FindNewsCategoryWinByPath(parent, size, 0)) {
        UMemory::Dispose(parent);
        MyCommandGates::BringForward(open);
        return;
    }
    Uint8 title[256];
    TitleOf(parent, size, title);
    CMyNewsCategoryWin* win = NewNewsWindow(*this, parent, size);
    win->GetWindow()->SetTitle(title);
    ShowStaggered(win->GetWindow(), articles);
    win->LoadContents();
}

void CMyApplication::DoDeleteArticle(CWindow* from, const Uint8* path, Uint32 size, Uint32 articleID, CPstr title)
{
    constexpr Int16 kAlertDeleteArticle = 163;
    constexpr Uint32 kAccessDeleteArticles = 33;
    constexpr Uint8 kNoDeleteArticles[] = "\x27" "You are not allowed to delete articles.";
    if (!IsLoggedIn() || !from || articleID == 0)
        return;
    // the question waits while the connection may end: the path goes as a copy
    Uint8* copy = CopyPath(path, size);
    try {
        const Int16 answer = RunAlertResource(kAlertDeleteArticle, title);
        if ((answer == 1 || answer == 2) && IsLoggedIn()) {
            if (!copy)
                MyCommandGates::Refuse(*this, kNoDeleteArticles);
            else if (MyCommandGates::HasAccessOrRefuse(*this, kAccessDeleteArticles, kNoDeleteArticles))
                new CMyNewsDeleteArticTask(copy, size, articleID, title, answer == 2);
        }
    } catch (...) {
        UMemory::Dispose(copy);
        throw;
    }
    UMemory::Dispose(copy);
}

void CMyApplication::DoRequestNewsCategoryList(const Uint8* path, Uint32 size)
{
    if (IsLoggedIn())
        new CMyGetNewsCatListTask(size ? path : nullptr, size, true);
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
        win = NewNewsWindow(*this, CopyPath(bytes, size), bytes ? size : 0);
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
        ShowAlert(P("\x0E" "Server Message"), P("\x2A" "The specified category could not be found."),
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
        else
            return false;
        return true;
    }
    auto* news = dynamic_cast<CMyNewsCategoryWin*>(window);
    if (!news)
        return false;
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
        news->DoOpenItem(modifiers);
        return true;
    default:
        return false;
    }
}

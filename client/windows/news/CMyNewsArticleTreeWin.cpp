#include "client/windows/news/CMyNewsArticleTreeWin.h"

#include "client/app/CMyApplication.h"
#include "client/app/CMyCacheList.h"
#include "client/app/MyClientIDs.h"
#include "client/tasks/CMyGetNewsArtListTask.h"
#include "client/windows/news/CMyNewsArticleTreeView.h"
#include "client/windows/news/MyNewsWindowParts.h"
#include "framework/base/UMemory.h"
#include "framework/base/UPString.h"
#include "framework/net/UAccessBits.h"
#include "framework/net/UFieldData.h"
#include "framework/ui/UWindow.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CIconButtonView.h"
#include "framework/views/CLabelView.h"
#include "framework/views/CScrollerView.h"

namespace {
constexpr SRect kContent = {0, 0, 500, 200};
} // namespace

CMyNewsArticleTreeWin::CMyNewsArticleTreeWin(CWindow* owner, CNZReadList* readList, void* path, Uint32 size,
                                             Uint32 sum)
    : CMyItemsTreeWin(owner, kContent, path, size, sum)
{
    SetIcon(413);
    SetTitle("Articles"_pstr);
    UWindow::SetSizeLimits(GetRecord(), 420, 150, 32767, 32767);
    CContainerView* container = GetContainer();
    mSearchLabel = new CLabelView(container, {60, 10, 466, 24}, nullptr, nullptr);
    mSearchLabel->SetSizing(kSizeRightFollowsRight);
    mSearchLabel->SetVisible(true);
    auto button = [&](const SRect& r, Uint32 id, Int32 icon, const char* tip) {
        return MyNewsWindowParts::NewButton(container, r, id, icon, tip);
    };
    mNewArticle = button({3, 3, 27, 27}, kCmdNewArticle, 223, "New Article");
    mRefresh = button({30, 3, 54, 27}, kCmdRefresh, 205, "Refresh");
    mDelete = button({473, 3, 497, 27}, kCmdDelete, 212, "Delete");
    mDelete->SetSizing(kSizeLeftFollowsRight | kSizeRightFollowsRight);

    SRect viewBounds;
    mScroller = MakeScroller(viewBounds);
    container->SetFocusView(mScroller);
    mTree = new CMyNewsArticleTreeView(mScroller, viewBounds, readList);
    mTreeView = mTree;
    SetUpView(*mTree, kCmdArticleListHit, MyNewsWindowParts::kViewBehaviour);
    UpdateButtons();
    RestoreLayout();
}

CMyNewsArticleTreeWin::~CMyNewsArticleTreeWin() = default;

Uint16 CMyNewsArticleTreeWin::GetItemsKind() const { return kItemsArticles; }


// Refresh is always there; New Article only for a user who may post,
// Delete only for one who may delete articles.
void CMyNewsArticleTreeWin::UpdateButtons()
{
    const bool hasPath = GetPath() && GetLength() != 0;
    mNewArticle->SetEnabled(hasPath && gApp && gApp->HasNewsAccess(kAccessPostArticles));
    const bool deletable = hasPath && gApp && gApp->HasNewsAccess(kAccessDeleteArticles);
    MyNewsWindowParts::SetButtonShown(mDelete, deletable);
}

void CMyNewsArticleTreeWin::DoDelete()
{
    Uint8 title[32];
    const Uint32 id = mTree->GetSelectedArticle(title);
    if (id == 0 || !gApp)
        return;
    gApp->DoDeleteArticle(this, GetPath(), GetLength(), id, title);
}

void CMyNewsArticleTreeWin::DoOpenArticle()
{
    SMyNewsArticle* article = mTree->MarkSelectedRead();
    if (!article || !gApp)
        return;
    // an empty title opens like any other: only a missing id stops here
    if (article->id == 0 || GetLength() == 0)
        return;
    Uint8 title[32];
    UMemory::Copy(title, article->title, Uint32(article->title[0]) + 1);
    void* copy = UMemory::NewCopy(GetPath(), GetLength());
    SRect bounds;
    GetBounds(bounds);
    gApp->DoOpenArticle(copy, GetLength(), UMemory::AddBytes(GetPath(), GetLength(), 0), article->id, title,
                        mTree->GetReadList(), bounds);
}

void CMyNewsArticleTreeWin::DoNewArticle()
{
    if (GetLength() == 0 || !GetPath() || !gApp)
        return;
    void* copy = UMemory::NewCopy(GetPath(), GetLength());
    SRect bounds;
    GetBounds(bounds);
    gApp->DoNewArticle(copy, GetLength(), GetSum(), mTree->GetReadList(), bounds);
}

void CMyNewsArticleTreeWin::LoadContents()
{
    const Uint8* key = GetLength() ? GetPath() : nullptr;
    if (gApp && gApp->cacheList)
        if (UFieldData* cached = gApp->cacheList->GetArticleList(key, GetLength())) {
            SetArticleList(key, GetLength(), cached);
            return;
        }
    new CMyGetNewsArtListTask(key, GetLength());
}

void CMyNewsArticleTreeWin::SetArticleList(const Uint8*, Uint32, UFieldData* fields)
{
    mTree->RemoveAllArticles();
    const bool rows = mTree->ReadArticleList(fields);
    SetListState(rows ? kListStatusRows : kListStatusEmpty);
    mScroller->Refresh(mScroller->GetBounds());
    UpdateButtons();
}

void CMyNewsArticleTreeWin::DoRefresh()
{
    mTree->RemoveAllArticles();
    SetListState(kListStatusLoading);
    mScroller->Refresh(mScroller->GetBounds());
    if (gApp && gApp->IsLoggedIn())
        new CMyGetNewsArtListTask(GetLength() ? GetPath() : nullptr, GetLength());
}

void CMyNewsArticleTreeWin::SelectBySearch(CPstr text)
{
    mTree->SelectMatch(mTree->SearchByTitle(text));
}

void CMyNewsArticleTreeWin::ShowSearchText(CPstr text)
{
    mSearchLabel->SetText(text + 1, text[0]);
    mSearchLabel->Refresh(mSearchLabel->GetBounds());
}

bool CMyNewsArticleTreeWin::HandleKeyDown(const SKeyEvent& event)
{
    if (event.character < 0x100 && CMySearchText::KeyDown(Uint8(event.character)))
        return true;
    return CWindow::HandleKeyDown(event);
}

void CMyNewsArticleTreeWin::RestoreLayout()
{
    if (!gApp)
        return;
    PlaceFromLayout(gApp->options.articleListWinRect);
    mTree->RestoreColumns(gApp->options.articleTreeColumns);
}

void CMyNewsArticleTreeWin::SaveLayout()
{
    if (!gApp)
        return;
    GetBounds(gApp->options.articleListWinRect);
    mTree->SaveColumns(gApp->options.articleTreeColumns);
}

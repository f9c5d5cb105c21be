#include "client/windows/news/CMyNewsCategoryExplWin.h"

#include "client/app/CMyApplication.h"
#include "client/app/CMyCacheList.h"
#include "client/views/MyColumnPercents.h"
#include "client/app/CMyNewsReadHistory.h"
#include "client/app/CNZReadList.h"
#include "client/app/MyClientIDs.h"
#include "client/app/SMyFontInfo.h"
#include "client/app/StMyPathBlock.h"
#include "client/tasks/CMyGetNewsArtListTask.h"
#include "client/windows/news/CMyNewsArticleTreeView.h"
#include "client/windows/news/CMyNewsCategoryTreeView.h"
#include "client/windows/news/MyNewsWindowParts.h"
#include "framework/base/UError.h"
#include "framework/base/UMemory.h"
#include "framework/base/UPString.h"
#include "framework/base/UTimer.h"
#include "framework/net/UAccessBits.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UPathData.h"
#include "framework/ui/UFont.h"
#include "framework/ui/UWindow.h"
#include "framework/views/CContainerView.h"
#include "framework/views/CIconButtonView.h"
#include "framework/views/CPaneView.h"
#include "framework/views/CScrollerView.h"
#include "framework/views/CTextView.h"
#include "framework/views/UEditText.h"

namespace {

constexpr SRect kBounds = {0, 0, 640, 320};
constexpr SRect kSearchLabel = {116, 10, 176, 24};
constexpr Uint16 kTextPaneOptions = 0x2E;
constexpr Uint16 kModifierAltMask = 2;
constexpr Uint16 kModifierCommandMask = 0x11;

} // namespace

CMyNewsCategoryExplWin::CMyNewsCategoryExplWin(CWindow* owner, void* path, Uint32 size, Uint32 sum)
    : CMyItemsTreeWin(owner, kBounds, path, size, sum), CMyNewsCategoryWin(static_cast<CMyItemsWin&>(*this))
{
    CContainerView* root = GetContainer();
    MakeSearchLabel(root, kSearchLabel, 0);
    SetIcon(413);
    SetTitle("News"_pstr);
    UWindow::SetSizeLimits(GetRecord(), 500, 200, 32767, 32767);

    mSplitH = new CPaneView(root, kBounds);
    mSplitH->SetSizing(kSizeRightFollowsRight | kSizeBottomFollowsBottom);
    mSplitH->SetVisible(true);
    SRect viewBounds;
    mCategoryScroller = NewScroller(mSplitH, {-1, 30, 250, 321}, viewBounds);
    mSplitH->SetPaneLimits(mCategoryScroller, 180, 0);
    mCategories = new CMyNewsCategoryTreeView(mCategoryScroller, viewBounds, GetPathField(), GetLengthField(), false);
    mTreeView = mCategories;
    mCategories->SetHost(this);
    SetUpView(*mCategories, kCmdExplCategoryHit, MyNewsWindowParts::kViewBehaviour);

    // The article area keeps its width as the window widens: the category
    // pane takes the room.
    mArticleArea = new CContainerView(mSplitH, {255, 0, 640, 320});
    mArticleArea->SetSizing(kSizeLeftFollowsRight | kSizeRightFollowsRight | kSizeBottomFollowsBottom);
    mArticleArea->SetVisible(true);
    mSplitH->SetPaneLimits(mArticleArea, 300, 0);
    mNewArticle = MyNewsWindowParts::NewButton(mArticleArea, {3, 3, 27, 27}, kCmdNewArticle, 223, "New Article");
    mReply = MyNewsWindowParts::NewButton(mArticleArea, {30, 3, 54, 27}, kCmdReplyArticle, 220, "Reply");
    mNewArticle->SetSizing(0);
    mReply->SetSizing(0);

    mSplitV = new CPaneView(mArticleArea, {0, 30, 385, 320});
    mSplitV->SetSizing(kSizeRightFollowsRight | kSizeBottomFollowsBottom);
    mSplitV->SetVisible(true);
    mArticleArea->SetFocusView(mSplitV);
    mArticleScroller = NewScroller(mSplitV, {0, 0, 386, 150}, viewBounds);
    mSplitV->SetPaneLimits(mArticleScroller, 0, 60);
    mArticles = new CMyNewsArticleTreeView(mArticleScroller, viewBounds, nullptr);
    mArticles->SetHost(this);
    SetUpView(*mArticles, kCmdExplArticleHit, MyNewsWindowParts::kViewBehaviour);
    mArticles->SetStatus(kListStatusEmpty);

    // The text pane keeps its height and moves down as the window grows.
    mTextScroller = CTextView::NewScrolling(mSplitV, {-1, 155, 387, 292}, kTextPaneOptions, &mText);
    mTextScroller->SetSizing(kSizeTopFollowsBottom | kSizeRightFollowsRight | kSizeBottomFollowsBottom);
    mTextScroller->SetVisible(true);
    mSplitV->SetPaneLimits(mTextScroller, 0, 80);
    mSplitV->SetFocusView(mArticleScroller);

    root->SetFocusView(mSplitH);
    mSplitH->SetFocusView(mCategoryScroller);
    MakeToolbar(kBounds, root);

    mText->SetFontByValues(SFontFace(kFontFixed), 12, 0);
    UEditText::SetEditable(mText->GetEngine(), false);
    mText->SetSelectAllOnFocus(false);
    if (gApp)
        SetTextFont(gApp->newsFont);
    // The buttons stand as built until the first listing sets them.
    RestoreLayout();
}

CMyNewsCategoryExplWin::~CMyNewsCategoryExplWin()
{
    UTimer::Dispose(mCategoryTimer);
    UTimer::Dispose(mArticleTimer);
    mCategoryTimer = mArticleTimer = nullptr;
    mCategories->SetHost(nullptr);
    mArticles->SetHost(nullptr);
}

Uint8* CMyNewsCategoryExplWin::SelectedCategoryPath(Uint32& outSize, Uint8* outKey) const
{
    outSize = 0;
    Uint8* path = mCategories->GetSelectedCategoryPath(outSize, outKey);
    if (!path)
        outSize = 0;
    return path;
}

bool CMyNewsCategoryExplWin::IsSelectedCategory(const Uint8* path, Uint32 size) const
{
    StMyPathBlock selected;
    selected.bytes = SelectedCategoryPath(selected.size);
    // no category selected is none of them, the root included
    return selected.Length() && UPathData::IsSame(selected.bytes, selected.size, path, size);
}

void CMyNewsCategoryExplWin::AttachReadList(const Uint8* key)
{
    CNZReadList* list = nullptr;
    if (gApp && gApp->newsHistory) {
        try {
            list = gApp->newsHistory->GetReadList(key);
        } catch (const SError&) {
            // a damaged history: the articles show without read marks
            list = nullptr;
        }
    }
    mArticles->SetReadList(list);
}

void CMyNewsCategoryExplWin::FillArticles(UFieldData* fields)
{
    const bool rows = mArticles->ReadArticleList(fields);
    mArticles->SetStatus(rows ? kListStatusRows : kListStatusEmpty);
    mArticleScroller->Refresh(mArticleScroller->GetBounds());
}

void CMyNewsCategoryExplWin::ClearText()
{
    if (mText->GetTextLength())
        mText->SetText(nullptr, 0);
}

void CMyNewsCategoryExplWin::LoadContents()
{
    mCategories->RemoveAllItems();
    SetListState(kListStatusLoading);
    mArticles->RemoveAllArticles();
    mArticles->SetStatus(kListStatusEmpty);
    mArticles->SetReadList(nullptr);
    ClearText();
    RequestListing(GetNewsPath(), GetNewsPathSize());
}

void CMyNewsCategoryExplWin::SetListing(const Uint8* path, Uint32 size, UFieldData* listing, bool store)
{
    mCategories->TakeListing(path, size, listing);
    SetListState(mCategories->GetNodeCount() ? kListStatusRows : kListStatusEmpty);
    mCategoryScroller->Refresh(mCategoryScroller->GetBounds());
    UpdateButtons();
    EnableOpenParent();
    if (store && gApp && gApp->cacheList && listing)
        gApp->cacheList->AddNewsCatList(size ? path : nullptr, size, listing);
}

Uint8 CMyNewsCategoryExplWin::GetSelectedItem(Pstr outName, Uint8* outKey)
{
    return mCategories->GetSelectedItem(outName, outKey);
}

Uint8* CMyNewsCategoryExplWin::GetPath(Uint32& outSize, bool& outDispose)
{
    outDispose = true;
    return mCategories->GetHoldingBundlePath(outSize);
}

Uint32 CMyNewsCategoryExplWin::SelectItemByName(CPstr name) { return mCategories->SelectItemByName(name); }

void CMyNewsCategoryExplWin::UpdateButtons()
{
    Uint8 name[256];
    const Uint8 kind = mCategories->GetSelectedItem(name, nullptr);
    CMyNewsCategoryWin::UpdateButtons(kind);
    if (kind == kNewsKindBundle) {
        MyNewsWindowParts::SetButtonEnabled(mNewArticle, false);
        MyNewsWindowParts::SetButtonEnabled(mReply, false);
        return;
    }
    const bool post = gApp && gApp->HasNewsAccess(kAccessPostArticles);
    MyNewsWindowParts::SetButtonEnabled(mNewArticle, post);
    MyNewsWindowParts::SetButtonEnabled(mReply, post && mArticles->GetSelectedArticle(nullptr) != 0);
    if (mArticlesActing)
        MyNewsWindowParts::SetButtonShown(GetDeleteButton(), gApp && gApp->HasNewsAccess(kAccessDeleteArticles));
}

void CMyNewsCategoryExplWin::RestoreLayout()
{
    if (!gApp) {
        SetAutoBounds(kPlaceCentre, 0);
        return;
    }
    PlaceFromLayout(gApp->options.newsExplWinRect);
    mSplitH->SetSplitPercent(gApp->options.newsExplSplit1);
    mSplitV->SetSplitPercent(gApp->options.newsExplSplit2);
    MyColumnPercents::Set(*mCategories, gApp->options.newsCatColumns);
    mArticles->RestoreColumns(gApp->options.articleTreeColumns);
}

void CMyNewsCategoryExplWin::SaveLayout()
{
    if (!gApp)
        return;
    GetBounds(gApp->options.newsExplWinRect);
    gApp->options.newsExplSplit1 = mSplitH->GetSplitPercent();
    gApp->options.newsExplSplit2 = mSplitV->GetSplitPercent();
    MyColumnPercents::Get(*mCategories, gApp->options.newsCatColumns);
    mArticles->SaveColumns(gApp->options.articleTreeColumns);
}

void CMyNewsCategoryExplWin::NoteFocus()
{
    // The article tree acts while it holds the focus; the category tree and
    // the text pane give the actions to the categories (the confirmation
    // names what goes). A window without the focus keeps what it had.
    bool articles = mArticlesActing;
    CView* pane = mSplitH->GetFocusView();
    const bool inArticleArea = pane == mArticleArea && mArticleArea->GetFocusView() == mSplitV;
    mTextFocused = inArticleArea && mSplitV->GetFocusView() == mTextScroller;
    if (pane == mCategoryScroller || mTextFocused)
        articles = false;
    else if (inArticleArea && mSplitV->GetFocusView() == mArticleScroller)
        articles = true;
    if (articles != mArticlesActing) {
        mArticlesActing = articles;
        UpdateButtons();
    }
}

bool CMyNewsCategoryExplWin::HandleKeyDown(const SKeyEvent& event)
{
    // Control+C copies from the text pane; it never starts a search.
    const bool copy = (event.modifiers & kModifierCommandMask) && (event.character == 'c' || event.character == 'C');
    bool handled = false;
    if (!copy && event.character && event.character < 0x100 && SearchKey(Uint8(event.character)))
        handled = true;
    else
        handled = CWindow::HandleKeyDown(event);
    NoteFocus();
    return handled;
}

void CMyNewsCategoryExplWin::HandleMouseDown(const SMouseEvent& event)
{
    const Uint64 serial = GetSerial();
    CWindow::HandleMouseDown(event);
    if (CWindow::IsLive(this, serial))
        NoteFocus();
}

void CMyNewsCategoryExplWin::Timer(STimer* timer)
{
    if (!timer)
        return;
    if (timer == mCategoryTimer)
        ShowCategoryArticles();
    else if (timer == mArticleTimer)
        ShowSelectedArticle();
}

void CMyNewsCategoryExplWin::StartTimer(STimer*& timer)
{
    if (!timer)
        timer = UTimer::New(&CWindow::TimerProc, static_cast<CWindow*>(this));
    UTimer::Start(timer, kSelectionDelay, false);
}

void CMyNewsCategoryExplWin::DelayShowCategoryArticles() { StartTimer(mCategoryTimer); }

void CMyNewsCategoryExplWin::DelayShowSelectedArticle() { StartTimer(mArticleTimer); }

void CMyNewsCategoryExplWin::ShowCategoryArticles()
{
    if (mCategoryTimer)
        UTimer::Stop(mCategoryTimer);
    mArticles->RemoveAllArticles();
    ClearText();
    mArticles->SetReadList(nullptr);
    Uint8 key[16];
    StMyPathBlock path;
    path.bytes = SelectedCategoryPath(path.size, key);
    if (!path.bytes) {
        mArticles->SetStatus(kListStatusEmpty);
        mArticleScroller->Refresh(mArticleScroller->GetBounds());
        UpdateButtons();
        return;
    }
    mArticles->SetStatus(kListStatusLoading);
    AttachReadList(key);
    if (UFieldData* cached = gApp && gApp->cacheList ? gApp->cacheList->GetArticleList(path.bytes, path.size) : nullptr)
        FillArticles(cached);
    else if (gApp && gApp->IsLoggedIn())
        new CMyGetNewsArtListTask(path.bytes, path.size);
    mArticleScroller->Refresh(mArticleScroller->GetBounds());
    UpdateButtons();
}

void CMyNewsCategoryExplWin::SetArticleList(const Uint8* path, Uint32 size, UFieldData* fields, bool store)
{
    Uint8 key[16];
    StMyPathBlock selected;
    selected.bytes = SelectedCategoryPath(selected.size, key);
    if (selected.Length() && UPathData::IsSame(selected.bytes, selected.size, path, size)) {
        mArticles->RemoveAllArticles();
        ClearText();
        AttachReadList(key);
        FillArticles(fields);
        UpdateButtons();
    }
    if (store && gApp && gApp->cacheList && fields)
        gApp->cacheList->AddArticleList(size ? path : nullptr, size, fields);
}

void CMyNewsCategoryExplWin::ShowSelectedArticle()
{
    if (mArticleTimer)
        UTimer::Stop(mArticleTimer);
    ClearText();
    // Only an id of 0 has nothing to fetch; an untitled article reads like any other.
    if (!mArticles->MarkSelectedRead())
        return;
    // The row may go while a command's alert waits: its id and title as copies.
    Uint8 title[32];
    const Uint32 id = mArticles->GetSelectedArticle(title);
    StMyPathBlock path;
    path.bytes = id ? SelectedCategoryPath(path.size) : nullptr;
    if (path.bytes && gApp)
        gApp->DoRequestArticle(path.bytes, path.size, id, title);
}

void CMyNewsCategoryExplWin::SetArticleText(const Uint8* path, Uint32 size, Uint32 articleID, UFieldData* fields)
{
    if (mArticles->GetSelectedArticle(nullptr) != articleID || !IsSelectedCategory(path, size))
        return;
    if (MyNewsWindowParts::SetArticleText(*mText, fields, kMaxText)) {
        mTextScroller->Refresh(mTextScroller->GetBounds());
        if (CNZReadList* list = mArticles->GetReadList())
            list->SetRead(articleID, true);
    }
    UpdateButtons();
}

void CMyNewsCategoryExplWin::SelectArticle(const Uint8* path, Uint32 size, Uint32 oldID, Uint32 newID)
{
    if (mArticles->GetSelectedArticle(nullptr) != oldID || !IsSelectedCategory(path, size))
        return;
    mArticles->SelectArticleMarkRead(newID);
    UpdateButtons();
}

void CMyNewsCategoryExplWin::SelectArticleById(const Uint8* path, Uint32 size, Uint32 articleID)
{
    if (mArticles->GetSelectedArticle(nullptr) == articleID || !IsSelectedCategory(path, size))
        return;
    mArticles->SelectArticle(articleID);
    UpdateButtons();
}

void CMyNewsCategoryExplWin::SetTextFont(const SMyFontInfo& font)
{
    MyNewsWindowParts::SetTextStyle(*mTextScroller, *mText, font);
}

void CMyNewsCategoryExplWin::DoNewCategory() { NewEntryFromTree(*mCategories, false); }

void CMyNewsCategoryExplWin::DoNewBundle() { NewEntryFromTree(*mCategories, true); }

void CMyNewsCategoryExplWin::DoRefresh(Uint16 modifiers)
{
    if (mArticlesActing) {
        if (!(modifiers & kModifierAltMask)) {
            ShowSelectedArticle();
            return;
        }
        modifiers &= Uint16(~kModifierAltMask);
    }
    mArticles->RemoveAllArticles();
    if (modifiers & kModifierAltMask)
        mCategories->DeselectAll();
    bool isCategory = false;
    StMyPathBlock path;
    path.bytes = mCategories->OpenSelectedBundle(path.size, isCategory);
    if (isCategory) {
        mArticles->SetStatus(kListStatusLoading);
        mArticleScroller->Refresh(mArticleScroller->GetBounds());
        if (gApp)
            gApp->DoRequestArticleList(path.bytes, path.size);
        return;
    }
    mArticles->SetStatus(kListStatusEmpty);
    mArticleScroller->Refresh(mArticleScroller->GetBounds());
    if (mCategories->GetNodeCount() == 0)
        SetListState(kListStatusLoading);
    if (gApp)
        gApp->DoRequestNewsCategoryList(path.bytes, path.size);
}

void CMyNewsCategoryExplWin::DoDelete()
{
    if (!mArticlesActing) {
        DeleteSelectedItem();
        return;
    }
    Uint8 title[32];
    StMyPathBlock path;
    if (const Uint32 id = SelectedArticleWithPath(title, path))
        gApp->DoDeleteArticle(this, path.bytes, path.size, id, title);
}

Uint32 CMyNewsCategoryExplWin::SelectedArticleWithPath(Uint8* title, StMyPathBlock& path)
{
    const Uint32 id = mArticles->GetSelectedArticle(title);
    if (id == 0 || !gApp)
        return 0;
    path.bytes = SelectedCategoryPath(path.size);
    return path.bytes ? id : 0;
}

void CMyNewsCategoryExplWin::SelectBySearch(CPstr text)
{
    // Typing in the text pane picks nothing in either tree.
    if (mTextFocused)
        return;
    if (mArticlesActing)
        mArticles->SelectMatch(mArticles->SearchByTitle(text));
    else
        mCategories->SelectMatch(mCategories->SearchByText(text));
}

void CMyNewsCategoryExplWin::DoNewArticle()
{
    StMyPathBlock path;
    path.bytes = SelectedCategoryPath(path.size);
    if (!path.bytes || !gApp)
        return;
    SRect bounds;
    GetBounds(bounds);
    const Uint32 size = path.size, sum = UMemory::AddBytes(path.bytes, size, 0);
    gApp->DoNewArticle(path.Release(), size, sum, mArticles->GetReadList(), bounds);
}

void CMyNewsCategoryExplWin::DoOpenArticle()
{
    if (!mArticles->MarkSelectedRead() || !gApp)
        return;
    Uint8 title[32];
    StMyPathBlock path;
    const Uint32 id = SelectedArticleWithPath(title, path);
    if (id == 0)
        return;
    SRect bounds;
    GetBounds(bounds);
    const Uint32 size = path.size, sum = UMemory::AddBytes(path.bytes, size, 0);
    gApp->DoOpenArticle(path.Release(), size, sum, id, title, mArticles->GetReadList(), bounds);
}

void CMyNewsCategoryExplWin::DoReply()
{
    Uint8 title[32];
    StMyPathBlock path;
    const Uint32 id = SelectedArticleWithPath(title, path);
    if (id == 0)
        return;
    const Uint32 size = path.size, sum = UMemory::AddBytes(path.bytes, size, 0);
    gApp->DoReplyArticle(path.Release(), size, sum, id, title, mArticles->GetReadList());
}

// The news category windows against the peer's news store: Ctrl+N, bundles
// opened in place, unfolding and Refresh in the tree, the buttons by kind
// and rights, where new entries go, type-ahead and the family's layout.
#include "tests/client/ClientFixture.h"
#include "tests/newswindows/NewsFixtures.h"
#include "tests/peer/FlatFile.h"
#include "tests/peer/NewsStore.h"
#include "tests/support/ModalSteps.h"

#include "client/app/CMyNewsReadHistory.h"
#include "client/app/MyClientIDs.h"
#include "client/app/MyWindowFinders.h"
#include "client/tasks/CMyPostNewsTextArticle.h"
#include "client/tasks/CMyStartupGetNewsCatListTask.h"
#include "client/windows/news/CMyNewsCategoryListView.h"
#include "client/windows/news/CMyNewsCategoryListWin.h"
#include "client/windows/news/CMyNewsCategoryTreeView.h"
#include "client/windows/news/CMyNewsCategoryTreeWin.h"
#include "client/windows/news/CMyNewNewsCatWin.h"
#include "client/windows/news/CMyNewsArticleTreeView.h"
#include "client/windows/news/CMyNewsArticleTreeWin.h"
#include "client/app/CNZReadList.h"
#include "framework/ui/SHitRecord.h"
#include "framework/views/CIconButtonView.h"
#include "framework/views/CTextView.h"
#include "platform/display_offscreen.h"

#include <fstream>
#include <iterator>

namespace {

// Each test starts with a peer that serves the demo news store and an app with a freshly opened
// read history, but not logged in. A test that needs the connection calls LogInToPeer itself, so
// it can still change options before the first news window opens.
struct NewsWinTest : ClientTest {
    // Some tests ask this store for its names afterwards, to see that a deletion or a new category
    // really reached the peer and not just the window.
    std::unique_ptr<peer::NewsStore> news = peer::NewsStore::Demo();

    void SetUp() override
    {
        ClientTest::SetUp();
        // The store has to answer before any test logs in. A test may later replace the reply for
        // a request type with server.OnRequest, as the refused and the silent listings do.
        news->Install(server);
        app->newsHistory = new CMyNewsReadHistory(app->OpenNewsHistory());
    }
    void TearDown() override
    {
        // The windows go while the app of the base fixture still stands. The callback deletes the
        // very window it is handed, so the walk must not touch that window again afterwards.
        ForEachWindow<CMyItemsWin>([](CMyItemsWin* w) { delete w; });
        ClientTest::TearDown();
    }
    // Replaces the whole set of rights and does not add to it: Grant({}) leaves none. The leading
    // :: picks the free function, which this member would otherwise hide.
    void Grant(std::initializer_list<Uint32> bits) { ::Grant(*app, bits); }
    // Counts all requests of the type the server still holds, not those since the last call. Tests
    // therefore compare with running totals or take the number before a step.
    std::size_t Asked(std::uint16_t type) const { return server.RequestsOfType(type).size(); }
    // n counts from 0 in order of arrival: after the root listing, PathAsked(370, 1) is the first
    // bundle asked for. The root itself gives an empty path.
    std::vector<std::string> PathAsked(std::uint16_t type, std::size_t n) const
    {
        return ::PathAsked(server, type, n);
    }
    template <class W>
    W* Root()
    {
        // The root is found by its empty path. The result is null when no window shows the root,
        // when the window is of the other layout, or once the root window has moved into a bundle.
        return dynamic_cast<W*>(FindNewsCategoryWinByPath(nullptr, 0, 0));
    }
    static std::string Name(const SNewsCatItm* r)
    {
        // The name is counted, so the length goes along with the pointer. A missing row becomes
        // "-", which makes a comparison fail with readable output instead of reading through null.
        return r ? std::string(reinterpret_cast<const char*>(r->Name()), r->nameLength) : "-";
    }
    static std::vector<std::string> Rows(CMyNewsCategoryListView* v)
    {
        std::vector<std::string> out;
        // Rows count from 1, so the last one is GetItemCount() itself; an empty list gives an
        // empty vector.
        for (Uint32 i = 1; i <= v->GetItemCount(); ++i)
            out.push_back(Name(v->GetRow(i)));
        return out;
    }
    static std::string Title(CWindow* w)
    {
        Uint8 t[256];
        const Uint32 n = UWindow::GetTitle(w->GetRecord(), t, sizeof t);
        return std::string(reinterpret_cast<char*>(t), n);
    }
    // Sends a command the way a toolbar button does, straight to the app with the window as its
    // source. Alt is carried by the hit type here; a double click carries it in the value instead,
    // which has its own test.
    void Hit(CWindow* w, Uint32 id, bool alt = false)
    {
        SHitRecord hit;
        hit.id = id;
        hit.type = alt ? kHitAltAction : kHitAction;
        app->HandleViewHit(w, &hit);
    }
};

TEST_F(NewsWinTest, TheListWindowOpensBundlesInPlaceAndGoesBack)
{
    LogInToPeer();
    app->options.newsLayout = kLayoutList;
    app->DoShowNews();
    auto* win = Root<CMyNewsCategoryListWin>();
    ASSERT_NE(win, nullptr);
    // Looked at before anything is pumped, so the reply cannot have been handled yet.
    EXPECT_EQ(win->GetListView()->GetStatus(), CMyListStatusView::kStatusLoading);
    ASSERT_TRUE(PumpUntil([&] { return win->GetListView()->GetItemCount() == 2; }));
    EXPECT_EQ(Rows(win->GetListView()), (std::vector<std::string>{"Announcements", "Community"}));
    EXPECT_FALSE(win->GetOpenParentButton()->IsEnabled()) << "the root has no parent";
    EXPECT_EQ(Title(win), "News");

    // a double-click on a bundle: this window shows it (the option is off)
    win->GetListView()->SetItemSelected(1, true);
    Hit(win, kCmdCategoryListHit);
    // The root and Announcements both hold two rows, so waiting for a count of 2 would succeed at
    // once with the old rows. The names tell the two listings apart.
    ASSERT_TRUE(PumpUntil([&] { return Rows(win->GetListView()) == std::vector<std::string>{"General News", "Releases"}; }));
    EXPECT_EQ(Title(win), "Announcements");
    // Request 0 was the root listing, so index 1 is the one the double click sent.
    EXPECT_EQ(PathAsked(370, 1), std::vector<std::string>{"Announcements"});
    EXPECT_TRUE(win->GetOpenParentButton()->IsEnabled());
    EXPECT_TRUE(win->GetListView()->GetRow(1)->IsBold()) << "nothing of it was read";
    EXPECT_FALSE(win->GetListView()->GetRow(2)->IsBold()) << "an empty category";
    // with Alt a new window
    Hit(win, kCmdGoBack);
    // Two rows stand in Announcements as well; the title is what shows that the window is back at
    // the root.
    ASSERT_TRUE(PumpUntil([&] { return Rows(win->GetListView()).size() == 2 && Title(win) == "News"; }))
        << Title(win) << " " << Rows(win->GetListView()).size() << " " << win->GetPathLength();
    win->GetListView()->SetItemSelected(2, true);
    Hit(win, kCmdCategoryListHit, true);
    CMyItemsWin* community = nullptr;
    const auto path = peer::PathList({"Community"});
    ASSERT_TRUE(PumpUntil([&] {
        community = FindNewsCategoryWinByPath(path.data(), Uint32(path.size()), 0);
        return community != nullptr;
    }));
    EXPECT_NE(community, win);
    EXPECT_EQ(Title(community), "Community");
    // the category "Chatter" and the bundle "Archive", by name
    auto* list = dynamic_cast<CMyNewsCategoryListWin*>(community);
    // The window can be found by its path before its listing has come in, so the rows need a wait
    // of their own.
    ASSERT_TRUE(PumpUntil([&] { return list->GetListView()->GetItemCount() == 2; }));
    EXPECT_EQ(Rows(list->GetListView()), (std::vector<std::string>{"Archive", "Chatter"}));
}

// A double click reaches the commands as the items view sends it: an
// action whose value holds the modifiers, Alt among them.
TEST_F(NewsWinTest, ADoubleClickWithAltOpensTheBundleInANewWindow)
{
    LogInToPeer();
    app->options.newsLayout = kLayoutList;
    app->DoShowNews();
    auto* win = Root<CMyNewsCategoryListWin>();
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return win->GetListView()->GetItemCount() == 2; }));
    win->GetListView()->SetItemSelected(2, true);
    SHitRecord hit;
    hit.id = kCmdCategoryListHit;
    hit.type = kHitAction;
    // The type stays a plain kHitAction, so Alt can be learned from the value alone. Row 2 is
    // Community, and it must land in a second window.
    hit.value = kModifierAlt | kModifierDoubleClick;
    app->HandleViewHit(win, &hit);
    const auto path = peer::PathList({"Community"});
    CMyItemsWin* community = nullptr;
    // The predicate also stores what it finds, so after the wait the pointer is the window that
    // ended it.
    ASSERT_TRUE(PumpUntil([&] { return (community = FindNewsCategoryWinByPath(path.data(), Uint32(path.size()), 0)); }));
    EXPECT_NE(community, win);
    EXPECT_EQ(Title(win), "News") << "the first window stays at the root";
}

TEST_F(NewsWinTest, TheTreeUnfoldsOnceAndRefreshesTheSelectedBundle)
{
    LogInToPeer();
    app->options.newsLayout = kLayoutTree;
    app->DoShowNews();
    auto* win = Root<CMyNewsCategoryTreeWin>();
    ASSERT_NE(win, nullptr);
    CMyNewsCategoryTreeView* tree = win->GetTreeView();
    ASSERT_TRUE(PumpUntil([&] { return tree->GetNodeCount() == 2; }));
    EXPECT_EQ(Asked(370), 1u);
    // State 2 unfolds a node and 1 folds it. Announcements has two children, so the two root nodes
    // become four: Announcements, General News, Releases, Community.
    tree->SetDisclosure(1, 2);
    ASSERT_TRUE(PumpUntil([&] { return tree->GetNodeCount() == 4; }));
    EXPECT_EQ(Asked(370), 2u);
    EXPECT_EQ(PathAsked(370, 1), std::vector<std::string>{"Announcements"});
    EXPECT_EQ(Name(tree->GetItem(2)), "General News");
    tree->SetDisclosure(1, 1);
    tree->SetDisclosure(1, 2);
    // A request that must not be sent cannot be waited for. Pumping for a while gives a stray one
    // the chance to arrive before the count is compared.
    PumpFor(20ms);
    EXPECT_EQ(Asked(370), 2u) << "unfolding again asks nothing";

    // Refresh with a category selected: its bundle, asked once
    ASSERT_TRUE(tree->SelectItem(2, true));
    Hit(win, kCmdRefresh);
    ASSERT_TRUE(server.WaitForRequests(Asked(370) + 0));
    // There are four nodes before the refresh and after it, so the node count proves nothing
    // alone; the third request shows that the refresh went out.
    ASSERT_TRUE(PumpUntil([&] { return Asked(370) == 3 && tree->GetNodeCount() == 4; }));
    EXPECT_EQ(PathAsked(370, 2), std::vector<std::string>{"Announcements"});
    EXPECT_TRUE(tree->IsNodeSelected(1)) << "the bundle is selected";
    EXPECT_EQ(tree->GetDisclosure(1), 2);
    PumpFor(20ms);
    EXPECT_EQ(Asked(370), 3u) << "the expansion itself does not ask";
    // with Alt the whole tree
    Hit(win, kCmdRefresh, true);
    // Only the root is asked for again, which leaves its two nodes with nothing unfolded, and the
    // path sent is empty.
    ASSERT_TRUE(PumpUntil([&] { return Asked(370) == 4 && tree->GetNodeCount() == 2; }));
    EXPECT_EQ(PathAsked(370, 3), std::vector<std::string>{});
}

TEST_F(NewsWinTest, DeleteShowsForCurrentFormItemsTheUserMayDelete)
{
    LogInToPeer();
    app->options.newsLayout = kLayoutList;
    app->DoShowNews();
    auto* win = Root<CMyNewsCategoryListWin>();
    ASSERT_NE(win, nullptr);
    // Right 37 shows the button for a bundle and 35 for a category. The old kinds, the other kind
    // and kind 0 keep it hidden even with both rights.
    struct Case {
        Uint8 kind;
        std::initializer_list<Uint32> bits;
        bool shown;
    } cases[] = {
        {kNewsKindBundle, {37}, true},       {kNewsKindBundle, {35}, false},   {kNewsKindCategory, {35}, true},
        {kNewsKindCategory, {37}, false},    {kNewsKindOldBundle, {35, 37}, false},
        {kNewsKindOldCategory, {35, 37}, false}, {kNewsKindOther, {35, 37}, false}, {0, {35, 37}, false},
    };
    for (const Case& c : cases) {
        Grant(c.bits);
        // The qualified call reaches the base overload that takes the kind as an argument, so the
        // table can run through kinds no listing here contains, without selecting a row.
        win->CMyNewsCategoryWin::UpdateButtons(c.kind);
        EXPECT_EQ(win->GetDeleteButton()->IsVisible(), c.shown) << int(c.kind);
    }
    // The two creation buttons depend on separate rights: 34 enables New Category and 36 New
    // Bundle. Each grant is tried alone to show that neither right implies the other.
    Grant({34});
    win->UpdateButtons();
    EXPECT_TRUE(win->GetNewCategoryButton()->IsEnabled());
    EXPECT_FALSE(win->GetNewBundleButton()->IsEnabled());
    Grant({36});
    win->UpdateButtons();
    EXPECT_FALSE(win->GetNewCategoryButton()->IsEnabled());
    EXPECT_TRUE(win->GetNewBundleButton()->IsEnabled());
}

TEST_F(NewsWinTest, TypingSelectsTheFirstRowThatHoldsTheText)
{
    LogInToPeer();
    app->options.newsLayout = kLayoutTree;
    app->DoShowNews();
    auto* win = Root<CMyNewsCategoryTreeWin>();
    CMyNewsCategoryTreeView* tree = win->GetTreeView();
    ASSERT_TRUE(PumpUntil([&] { return tree->GetNodeCount() == 2; }));
    tree->SetDisclosure(1, 2);
    ASSERT_TRUE(PumpUntil([&] { return tree->GetNodeCount() == 4; }));
    // The text may stand anywhere in the name. Announcements has no "ne" in it, while General News
    // has one inside "General", so node 2 is the first match.
    win->SelectBySearch(P("ne").data());
    EXPECT_EQ(Name(tree->GetItem(tree->GetFirstSelectedNode())), "General News");
    win->SelectBySearch(P("zz").data());
    EXPECT_EQ(tree->GetFirstSelectedNode(), 0u) << "no match clears the selection";
}

TEST_F(NewsWinTest, OnlyTheRootWindowWritesTheFamilysLayout)
{
    LogInToPeer();
    app->options.newsLayout = kLayoutList;
    app->DoShowNews();
    auto* root = Root<CMyNewsCategoryListWin>();
    ASSERT_TRUE(PumpUntil([&] { return root->GetListView()->GetItemCount() == 2; }));
    // This makes the root window 320 wide (420 - 100) and 280 high (380 - 100), the numbers
    // expected in the options below.
    root->SetWindowBounds({100, 100, 420, 380});
    root->GetListView()->SetItemSelected(2, true);
    Hit(root, kCmdCategoryListHit, true);
    const auto path = peer::PathList({"Community"});
    CMyItemsWin* other = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (other = FindNewsCategoryWinByPath(path.data(), Uint32(path.size()), 0)) != nullptr; }));
    // Sized last and differently, 240 by 190, so if this window wrote the layout too, the saved
    // numbers would show it.
    other->SetWindowBounds({10, 10, 250, 200});
    app->SaveNewsCategoryWinLayout();
    EXPECT_EQ(app->options.newsCatWinRect.right - app->options.newsCatWinRect.left, 320);
    EXPECT_EQ(app->options.newsCatWinRect.bottom - app->options.newsCatWinRect.top, 280);
}

TEST_F(NewsWinTest, ANewArticleListOpensWithTheLayoutOfTheOneOpen)
{
    // There is no log-in in this test: the windows are made but never asked to load, since only
    // their bounds matter.
    const auto path = peer::PathList({"Announcements", "General News"});
    // The path is handed over as a fresh heap copy for each window, and the test keeps no pointer
    // to it and does not free it.
    auto open = [&] {
        return CMyItemsWin::New(kItemsArticles, 0, nullptr, static_cast<Uint8*>(UMemory::NewCopy(path.data(), Uint32(path.size()))),
                                Uint32(path.size()), 0);
    };
    // This stored layout is 420 by 150. If the second window took it, and not the size of the
    // window still open, the checks below would see those numbers.
    app->options.articleListWinRect = {40, 40, 460, 190}; // an older layout
    CMyItemsWin* first = open();
    ASSERT_NE(first, nullptr);
    // 700 - 60 gives a width of 640 and 420 - 70 a height of 350. Opening the second window must
    // carry this size over and also store it in the options.
    first->SetWindowBounds({60, 70, 700, 420});
    CMyItemsWin* second = open();
    ASSERT_NE(second, nullptr);
    SRect r;
    second->GetBounds(r);
    EXPECT_EQ(640, r.right - r.left) << "the width the user left the open one at";
    EXPECT_EQ(350, r.bottom - r.top);
    EXPECT_EQ(640, app->options.articleListWinRect.right - app->options.articleListWinRect.left);
}

// Until its first listing a category window's toolbar stands as built; the
// article list's follows its path and the rights from the start, also when
// the server refuses the list.
TEST_F(NewsWinTest, TheButtonsStandAsBuiltUntilTheFirstListing)
{
    LogInToPeer();
    Grant({21, 33});
    // Without any reply the windows stay in their loading state for as long as the test looks at
    // them.
    server.OnRequest(370, peer::Reply::Ignore()); // the bundle's listing never comes
    const auto bundle = peer::PathList({"Community"});
    for (Uint8 layout : {kLayoutList, kLayoutTree}) {
        SCOPED_TRACE(int(layout));
        CMyItemsWin* made = CMyItemsWin::New(kItemsNewsCategories, layout, app->mainWindow,
                                             static_cast<Uint8*>(UMemory::NewCopy(bundle.data(), Uint32(bundle.size()))),
                                             Uint32(bundle.size()), 0);
        auto* win = dynamic_cast<CMyNewsCategoryWin*>(made);
        ASSERT_NE(win, nullptr);
        made->SetVisible(1);
        made->LoadContents();
        PumpFor(20ms);
        EXPECT_TRUE(win->GetOpenParentButton()->IsEnabled());
        // Neither 35 nor 37 is granted here, and those are the rights that show Delete in a
        // category window. The button is thus still visible just because nothing has updated the
        // toolbar yet.
        EXPECT_TRUE(win->GetDeleteButton()->IsVisible());
        delete made;
    }

    server.OnRequest(371, peer::Reply::Error(1, "No articles today."));
    const auto category = peer::PathList({"Community", "Chatter"});
    // Right 21 enables New Article and 33 shows Delete. The toolbar must look the same while
    // loading and after the refusal, so each case is checked twice.
    struct Case {
        std::initializer_list<Uint32> bits;
        bool post, remove;
    } cases[] = {{{21, 33}, true, true}, {{21}, true, false}, {{}, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.post << c.remove);
        Grant(c.bits);
        alerts.shown.clear();
        // The loop opens the same category three times and the requests add up, so each pass has
        // to measure from its own start.
        const std::size_t before = Asked(371);
        auto* list = dynamic_cast<CMyNewsArticleTreeWin*>(
            CMyItemsWin::New(kItemsArticles, 0, app->mainWindow,
                             static_cast<Uint8*>(UMemory::NewCopy(category.data(), Uint32(category.size()))),
                             Uint32(category.size()), 0));
        ASSERT_NE(list, nullptr);
        list->SetVisible(1);
        list->LoadContents();
        EXPECT_EQ(list->GetTreeView()->GetStatus(), kListStatusLoading);
        EXPECT_EQ(c.post, list->GetNewArticleButton()->IsEnabled()) << "while loading";
        EXPECT_EQ(c.remove, list->GetDeleteButton()->IsVisible()) << "while loading";
        // The request count rises when the server gets the request, the alert comes once the
        // client has handled the refusal. The alerts were cleared above, so one from an earlier
        // pass cannot end this wait.
        ASSERT_TRUE(PumpUntil([&] { return Asked(371) > before && !alerts.shown.empty(); }));
        PumpFor(20ms);
        EXPECT_EQ(c.post, list->GetNewArticleButton()->IsEnabled()) << "after the refusal";
        EXPECT_EQ(c.remove, list->GetDeleteButton()->IsVisible()) << "after the refusal";
        delete list;
    }
}

TEST_F(NewsWinTest, ANewsAddressShowsItsBundleAndOpensTheNamedItem)
{
    LogInToPeer();
    app->options.newsLayout = kLayoutList;
    const auto community = peer::PathList({"Community"});
    const auto archive = peer::PathList({"Community", "Archive"});
    // the bundle Archive, named in another case: opened in the same window
    new CMyStartupGetNewsCatListTask(community.data(), Uint32(community.size()), P("archive").data());
    CMyItemsWin* win = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (win = FindNewsCategoryWinByPath(archive.data(), Uint32(archive.size()), 0)) != nullptr; }));
    EXPECT_EQ(Title(win), "Archive");
    auto* list = dynamic_cast<CMyNewsCategoryListWin*>(win);
    ASSERT_TRUE(PumpUntil([&] { return list->GetListView()->GetItemCount() == 1; }));
    EXPECT_EQ(Name(list->GetListView()->GetRow(1)), "Old Talk");
    EXPECT_TRUE(alerts.shown.empty());
    // a name the bundle does not hold
    const std::size_t before = Asked(370);
    // The temporary from P lives only until the end of this statement. The task compares the name
    // when the listing arrives, so it has to keep its own copy.
    new CMyStartupGetNewsCatListTask(community.data(), Uint32(community.size()), P("Nowhere").data());
    ASSERT_TRUE(PumpUntil([&] { return !alerts.shown.empty(); }));
    EXPECT_EQ(alerts.shown.back().text, "The specified category could not be found.");
    EXPECT_EQ(Asked(370), before + 1);
    ASSERT_NE(FindNewsCategoryWinByPath(community.data(), Uint32(community.size()), 0), nullptr)
        << "the bundle's window shows it all the same";
}

TEST_F(NewsWinTest, ACategoryOpensItsArticlesOnceWithTheirReadMarks)
{
    LogInToPeer();
    // the reader has read the first article of "General News" before
    const auto key = peer::NewsStore::MakeKey(1);
    // Set before any window opens, so the article window finds article 1 read and article 2 unread
    // when it builds its tree.
    app->newsHistory->GetReadList(key.data())->SetRead(1, true);
    app->options.newsLayout = kLayoutList;
    app->DoShowNews();
    auto* root = Root<CMyNewsCategoryListWin>();
    ASSERT_TRUE(PumpUntil([&] { return root->GetListView()->GetItemCount() == 2; }));
    root->GetListView()->SetItemSelected(1, true);
    Hit(root, kCmdCategoryListHit);
    ASSERT_TRUE(PumpUntil([&] { return root->GetListView()->GetItemCount() == 2 && Title(root) == "Announcements"; }));
    ASSERT_EQ(Name(root->GetListView()->GetRow(1)), "General News");
    // The selection is cleared first so that row 1 is the sole target of the double click.
    root->GetListView()->DeselectAll();
    root->GetListView()->SetItemSelected(1, true);
    Hit(root, kCmdCategoryListHit);
    const auto path = peer::PathList({"Announcements", "General News"});
    CMyNewsArticleTreeWin* articles = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        articles = dynamic_cast<CMyNewsArticleTreeWin*>(FindArticleWinByPath(path.data(), Uint32(path.size()), 0));
        return articles && articles->GetTreeView()->GetNodeCount() == 3;
    }));
    EXPECT_EQ(Title(articles), "General News");
    EXPECT_EQ(PathAsked(371, 0), (std::vector<std::string>{"Announcements", "General News"}));
    CMyNewsArticleTreeView* tree = articles->GetTreeView();
    // Welcome, its reply and the reply to that, one thread
    EXPECT_EQ(tree->GetItemLevel(3), 3u);
    EXPECT_EQ(tree->GetItem(1)->read, 1);
    EXPECT_EQ(tree->GetItem(2)->read, 0);
    EXPECT_TRUE(tree->IsDrawnBold(1)) << "its collapsed thread hides unread replies";
    // a second opening fronts the same window
    Hit(root, kCmdCategoryListHit);
    PumpFor(20ms);
    int count = 0;
    ForEachWindow<CMyNewsArticleTreeWin>([&](CMyNewsArticleTreeWin*) { ++count; });
    EXPECT_EQ(count, 1);
    // Refresh asks again
    Hit(articles, kCmdRefresh);
    // Refresh empties the tree at once, before the reply. That is why three nodes in the next wait
    // can only be the new listing and not the old one.
    EXPECT_EQ(tree->GetNodeCount(), 0u);
    ASSERT_TRUE(PumpUntil([&] { return Asked(371) == 2 && tree->GetNodeCount() == 3; }));

    // Delete shows with the right; the question says alone or with the replies
    Grant({});
    articles->UpdateButtons();
    EXPECT_FALSE(articles->GetDeleteButton()->IsVisible());
    Grant({33});
    articles->UpdateButtons();
    EXPECT_TRUE(articles->GetDeleteButton()->IsVisible());
    tree->SelectArticle(2);
    // Button 3 cancels, 2 deletes the article with its replies and 1 deletes it alone. sent is the
    // running total of 411 requests: 0, then 1, then 2.
    struct Answer {
        Int16 button;
        std::size_t sent;
    } answers[] = {{3, 0}, {2, 1}, {1, 2}};
    for (const Answer& a : answers) {
        alerts.answer = a.button;
        alerts.shown.clear();
        Hit(articles, kCmdDelete);
        ASSERT_FALSE(alerts.shown.empty());
        EXPECT_EQ(alerts.shown.front().id, 163);
        EXPECT_EQ(alerts.shown.front().text, "Re: Welcome");
        ASSERT_TRUE(PumpUntil([&] { return Asked(411) == a.sent; })) << a.button;
    }
    // Ctrl+Up: the bundle holding the category, here the window it came from
    auto categoryWindows = [] {
        int n = 0;
        ForEachWindow<CMyNewsCategoryListWin>([&](CMyNewsCategoryListWin*) { ++n; });
        return n;
    };
    const int before = categoryWindows();
    Hit(articles, kCmdGoBack);
    const auto bundlePath = peer::PathList({"Announcements"});
    EXPECT_EQ(FindNewsCategoryWinByPath(bundlePath.data(), Uint32(bundlePath.size()), 0), root);
    EXPECT_EQ(categoryWindows(), before) << "fronted, not made again";
    const auto deletions = server.RequestsOfType(411);
    // Field 326 names the article, here 2, the one selected. Button 2 was answered first, so
    // deletion 0 is the one with replies. For field 337, value_or(0) lets a missing field count as
    // 0.
    EXPECT_EQ(deletions[0].fields.Integer(326), 2u);
    EXPECT_EQ(deletions[0].fields.Integer(337).value_or(0), 1u) << "with its replies";
    EXPECT_EQ(deletions[1].fields.Integer(337).value_or(0), 0u);
}

TEST_F(NewsWinTest, DeleteAsksFirstAndNeedsTheKindsRight)
{
    // The question (160) is filled with the kind's word and the item's name.
    struct WordAlerts : FakeAlerts {
        std::string words;
        Int16 RunResourceWith(Int16 id, CPstr first, CPstr second) override
        {
            // The words are stored before the call goes on to the base, which records the alert
            // and gives the answer, so the test can check both.
            words = Str(first) + "|" + Str(second);
            return FakeAlerts::RunResourceWith(id, first, second);
        }
    } question;
    CAlertServices::Install(&question);
    LogInToPeer();
    app->options.newsLayout = kLayoutList;
    app->DoShowNews();
    auto* win = Root<CMyNewsCategoryListWin>();
    ASSERT_TRUE(PumpUntil([&] { return win->GetListView()->GetItemCount() == 2; }));
    win->GetListView()->SetItemSelected(2, true); // the bundle Community, of the newer listing
    // Each row holds the right, the button pressed and the running total of 380 requests. The
    // first row answers 1 and still sends nothing: the right is tested before the question is
    // asked.
    struct Case {
        const char* what;
        std::initializer_list<Uint32> bits;
        Int16 answer;
        std::string alert;
        std::size_t sent;
    } cases[] = {
        {"no right", {37}, 1, "You are not allowed to delete news categories.", 0},
        {"cancelled", {35}, 2, "160:news item|Community", 0},
        {"deleted", {35}, 1, "160:news item|Community", 1},
    };
    for (const Case& c : cases) {
        Grant(c.bits);
        question.answer = c.answer;
        question.shown.clear();
        question.words.clear();
        Hit(win, kCmdDelete);
        ASSERT_FALSE(question.shown.empty()) << c.what;
        const FakeAlerts::Alert& shown = question.shown.back();
        // A question from a resource has an id and is compared as id and words, "160:news
        // item|Community". A plain message has id 0 and is compared by its text.
        EXPECT_EQ(shown.id ? std::to_string(shown.id) + ":" + question.words : shown.text, c.alert) << c.what;
        ASSERT_TRUE(PumpUntil([&] { return Asked(380) == c.sent; })) << c.what;
    }
    // question is local to this test, so the fixture's own alerts must be back in place before it
    // goes out of scope.
    CAlertServices::Install(&alerts);
    const auto request = server.RequestsOfType(380).at(0);
    EXPECT_EQ(peer::ParsePathList(request.fields.Data(325)), std::vector<std::string>{"Community"})
        << "the item's own path";
    // The peer's root held Announcements and Community, so one name left shows that the deletion
    // was carried out there.
    ASSERT_TRUE(PumpUntil([&] { return news->Names({}) == std::vector<std::string>{"Announcements"}; }));
}

// A deleted bundle takes its bundle window with it, a deleted category its
// article window; windows of other items stay.
TEST_F(NewsWinTest, DeletingABundleOrACategoryClosesItsWindow)
{
    LogInToPeer();
    Grant({35, 37});
    alerts.answer = 1;
    app->options.newsLayout = kLayoutList;
    app->DoShowNews();
    auto* root = Root<CMyNewsCategoryListWin>();
    ASSERT_TRUE(PumpUntil([&] { return root->GetListView()->GetItemCount() == 2; }));
    const auto community = peer::PathList({"Community"});
    const auto category = peer::PathList({"Announcements", "General News"});
    // Both lambdas search anew on every call. The windows they look for get deleted during the
    // test, and a stored pointer would dangle.
    auto bundleWin = [&] { return FindNewsCategoryWinByPath(community.data(), Uint32(community.size()), 0); };
    auto articleWin = [&] { return FindArticleWinByPath(category.data(), Uint32(category.size()), 0); };
    root->GetListView()->SetItemSelected(2, true);
    // Alt puts Community in a window of its own, and the root window stays free to walk into
    // Announcements and delete General News from there.
    Hit(root, kCmdCategoryListHit, true);
    ASSERT_TRUE(PumpUntil([&] { return bundleWin() != nullptr; }));
    root->GetListView()->DeselectAll();
    root->GetListView()->SetItemSelected(1, true);
    Hit(root, kCmdCategoryListHit);
    ASSERT_TRUE(PumpUntil([&] { return Title(root) == "Announcements" && root->GetListView()->GetItemCount() == 2; }));
    root->GetListView()->DeselectAll();
    root->GetListView()->SetItemSelected(1, true);
    Hit(root, kCmdCategoryListHit);
    ASSERT_TRUE(PumpUntil([&] { return articleWin() != nullptr; }));

    // the category General News, from its bundle's window
    root->GetListView()->DeselectAll();
    root->GetListView()->SetItemSelected(1, true);
    Hit(root, kCmdDelete);
    ASSERT_TRUE(PumpUntil([&] { return Asked(380) == 1; }));
    // No further wait: the article window must already be gone when the peer has the request.
    EXPECT_EQ(articleWin(), nullptr);
    EXPECT_NE(bundleWin(), nullptr) << "another item's window stays";

    // the bundle Community, from the root
    Hit(root, kCmdGoBack);
    // Back at the root there are again two rows, because General News was deleted one level below;
    // row 2 is still Community.
    ASSERT_TRUE(PumpUntil([&] { return Title(root) == "News" && root->GetListView()->GetItemCount() == 2; }));
    root->GetListView()->DeselectAll();
    root->GetListView()->SetItemSelected(2, true);
    Hit(root, kCmdDelete);
    ASSERT_TRUE(PumpUntil([&] { return Asked(380) == 2; }));
    EXPECT_EQ(bundleWin(), nullptr);
    EXPECT_EQ(Root<CMyNewsCategoryListWin>(), root) << "the window it was deleted from stays";
    EXPECT_EQ(PathAsked(380, 0), (std::vector<std::string>{"Announcements", "General News"}));
    EXPECT_EQ(PathAsked(380, 1), std::vector<std::string>{"Community"});
}

// What the history file says of a category: its stored value and its run.
struct StoredEntry {
    bool found = false;
    Uint32 stored = 0;
    std::vector<Uint32> ids;
};

// Reads the file byte by byte and not through the app's history class, so the test checks what is
// really on disk.
StoredEntry ReadStoredEntry(const std::string& path, const peer::NewsStore::Key& key)
{
    std::ifstream in(path, std::ios::binary);
    const std::string f((std::istreambuf_iterator<char>(in)), {});
    // Big-endian, used for the header, the index and the run's length. The cast to Uint8 comes
    // first because a char may be signed: 0xFF would otherwise widen to 0xFFFFFFFF and spoil the
    // higher bytes.
    auto be = [&](size_t at) { return Uint32(Uint8(f[at])) << 24 | Uint32(Uint8(f[at + 1])) << 16 |
                                      Uint32(Uint8(f[at + 2])) << 8 | Uint8(f[at + 3]); };
    // Little-endian, used for the article ids alone; bytes 01 00 00 00 give id 1.
    auto le = [&](size_t at) { return Uint32(Uint8(f[at + 3])) << 24 | Uint32(Uint8(f[at + 2])) << 16 |
                                      Uint32(Uint8(f[at + 1])) << 8 | Uint8(f[at]); };
    StoredEntry e;
    // The size test comes first so that the header fields below lie inside the data.
    if (f.size() < 512 || f.compare(0, 4, "nzmr") != 0)
        return e;
    // Blocks count from 1 and start after the 512-byte header. With a block size of 1024, block 3
    // would begin at 512 + 2 * 1024 = 2560.
    const Uint32 blockSize = be(8), indexAt = 512 + (be(24) - 1) * blockSize, entries = be(32);
    for (Uint32 i = 0; i < entries; ++i) {
        // An entry takes 28 bytes: the key in the first 16, the run's first block at 16 and the
        // stored value at 24.
        const size_t at = indexAt + 28 * i;
        if (f.compare(at, 16, std::string(key.begin(), key.end())) != 0)
            continue;
        e.found = true;
        e.stored = be(at + 24);
        // Block 0 means the category has no run, and ids stays empty.
        if (const Uint32 first = be(at + 16)) {
            const size_t run = 512 + size_t(first - 1) * blockSize;
            // The run begins with its count, and the ids follow in 4 bytes each, so the third one
            // (k = 2) lies at run + 12.
            for (Uint32 k = 0; k < be(run); ++k)
                e.ids.push_back(le(run + 4 + 4 * k));
        }
    }
    return e;
}

TEST_F(NewsWinTest, ReadMarksOutliveTheConnectionAndANewArticleShowsTheCategoryBoldAgain)
{
    const auto key = peer::NewsStore::MakeKey(1);
    const std::string historyPath = programFolder.path + "/Data/News History";
    // Takes the root window as far as Announcements, with General News in row 1. Opening the
    // article window is left to the test.
    auto openGeneralNews = [&]() -> CMyNewsArticleTreeWin* {
        app->options.newsLayout = kLayoutList;
        app->DoShowNews();
        auto* root = Root<CMyNewsCategoryListWin>();
        if (!root || !PumpUntil([&] { return root->GetListView()->GetItemCount() == 2; }))
            return nullptr;
        root->GetListView()->SetItemSelected(1, true);
        Hit(root, kCmdCategoryListHit);
        if (!PumpUntil([&] { return Title(root) == "Announcements" && root->GetListView()->GetItemCount() == 2; }))
            return nullptr;
        return nullptr;
    };
    LogInToPeer();
    openGeneralNews();
    auto* root = Root<CMyNewsCategoryListWin>();
    ASSERT_EQ(root, nullptr) << "the root window shows Announcements now";
    const auto bundle = peer::PathList({"Announcements"});
    auto* list = dynamic_cast<CMyNewsCategoryListWin*>(FindNewsCategoryWinByPath(bundle.data(), Uint32(bundle.size()), 0));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->GetListView()->GetRow(1)->IsBold()) << "never read";
    list->GetListView()->DeselectAll();
    list->GetListView()->SetItemSelected(1, true);
    Hit(list, kCmdCategoryListHit);
    const auto category = peer::PathList({"Announcements", "General News"});
    CMyNewsArticleTreeWin* articles = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        articles = dynamic_cast<CMyNewsArticleTreeWin*>(FindArticleWinByPath(category.data(), Uint32(category.size()), 0));
        return articles && articles->GetTreeView()->GetNodeCount() == 3;
    }));
    // every article marked read
    CMyNewsArticleTreeView* tree = articles->GetTreeView();
    // Node 1 is opened before node 2, which lies under it, so that all three articles are on show
    // for the clicks.
    tree->ExpandItem(1);
    tree->ExpandItem(2);
    SMouseEvent alt;
    alt.modifiers = kModifierAlt;
    for (Uint32 n = 1; n <= 3; ++n)
        tree->NodeMouseDown(n, alt);
    app->Disconnect();
    ASSERT_TRUE(PumpUntil([&] { return !app->IsConnected(); }));
    // The file is read only after the connection is down, for the disconnect is what has to bring
    // the marks to disk.
    const StoredEntry e = ReadStoredEntry(historyPath, key);
    ASSERT_TRUE(e.found);
    EXPECT_EQ(e.stored, 40u) << "read in full at listing value 40";
    EXPECT_EQ(e.ids, (std::vector<Uint32>{1, 2, 3}));

    // the next connection lists it plain
    LogInToPeer();
    openGeneralNews();
    // Looked up again, since nothing here says that the window from the first connection outlived
    // the disconnect.
    list = dynamic_cast<CMyNewsCategoryListWin*>(FindNewsCategoryWinByPath(bundle.data(), Uint32(bundle.size()), 0));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Name(list->GetListView()->GetRow(1)), "General News");
    // The stored value 40 equals the value the peer lists, so nothing counts as new.
    EXPECT_FALSE(list->GetListView()->GetRow(1)->IsBold());
    // someone posts: the listing value grows to 41 and the category is bold again
    const auto title = P("News");
    const std::string text = "More news.";
    new CMyPostNewsTextArticle(category.data(), Uint32(category.size()), 0, title.data(), 0, text.data(),
                               Uint32(text.size()));
    // The post must be with the peer before the refresh goes out, or the listing could come back
    // with the old value and the category would stay plain.
    ASSERT_TRUE(PumpUntil([&] { return Asked(410) == 1; }));
    Hit(list, kCmdRefresh);
    ASSERT_TRUE(PumpUntil([&] {
        return list->GetListView()->GetItemCount() == 2 && list->GetListView()->GetRow(1)->IsBold();
    }));
    EXPECT_EQ(list->GetListView()->GetRow(1)->listingValue, 41u);
}

// The dialog answered from inside the command's wait; the peer records 382.
struct NewsDialogTest : NewsWinTest {
    // Made after the base SetUp because it needs the display, and the cast makes sure that this is
    // the offscreen one.
    std::unique_ptr<ModalSteps> driver;
    void SetUp() override
    {
        NewsWinTest::SetUp();
        auto* display = dynamic_cast<platform::display::OffscreenDisplay*>(UWindow::GetDisplay());
        ASSERT_NE(display, nullptr);
        driver = std::make_unique<ModalSteps>(*this, *display);
    }
    // Call this before the command that opens the dialog. The command does not return until the
    // dialog closes, so the steps have to be waiting by then.
    void NameIt(const std::string& name)
    {
        // One step types the name and the next presses Enter, each when the dialog is there. name
        // is captured by value because the steps run after this function has returned.
        driver->Run({{[](CWindow* w) { return dynamic_cast<CMyNewNewsCatWin*>(w) != nullptr; },
                      [&, name](CWindow* w) { driver->Type(w, name); }},
                     {[](CWindow* w) { return dynamic_cast<CMyNewNewsCatWin*>(w) != nullptr; },
                      [&](CWindow* w) { driver->Key(w, kKeyCodeKeypadEnter, '\r'); }}});
    }
};

TEST_F(NewsDialogTest, ANewCategoryGoesIntoTheSelectedBundle)
{
    LogInToPeer();
    Grant({34});
    app->options.newsLayout = kLayoutTree;
    app->DoShowNews();
    auto* win = Root<CMyNewsCategoryTreeWin>();
    CMyNewsCategoryTreeView* tree = win->GetTreeView();
    ASSERT_TRUE(PumpUntil([&] { return tree->GetNodeCount() == 2; }));
    tree->SetDisclosure(1, 2);
    ASSERT_TRUE(PumpUntil([&] { return tree->GetNodeCount() == 4; }));
    // The selected row decides the parent path: a bundle takes the new category itself, a category
    // passes it to the bundle around it, and no selection means the window's own bundle, here the
    // root.
    struct Case {
        const char* what;
        Uint32 select; // row, 0 none
        std::vector<std::string> into;
    } cases[] = {
        {"a bundle: inside it", 1, {"Announcements"}},
        {"a category: beside it", 2, {"Announcements"}},
        {"nothing: the window's bundle", 0, {}},
    };
    // n serves both as the index of the 382 request and as the number in the name, so each request
    // can be matched to its case.
    std::size_t n = 0;
    for (const Case& c : cases) {
        // Without this the last case would inherit the row selected before it and not test an
        // empty selection.
        tree->DeselectAll();
        if (c.select) {
            ASSERT_TRUE(tree->SelectItem(c.select, true));
        }
        NameIt("Talk " + std::to_string(n));
        Hit(win, kCmdCreateCategory);
        ASSERT_TRUE(PumpUntil([&] { return Asked(382) == n + 1; })) << c.what;
        EXPECT_EQ(PathAsked(382, n), c.into) << c.what;
        EXPECT_EQ(server.RequestsOfType(382)[n].fields.Text(322), "Talk " + std::to_string(n)) << c.what;
        ++n;
    }
    EXPECT_EQ(news->Names({}).back(), "Talk 2");
}

TEST_F(NewsDialogTest, WithoutTheRightTheDialogNeverOpens)
{
    LogInToPeer();
    Grant({});
    app->options.newsLayout = kLayoutList;
    app->DoShowNews();
    auto* win = Root<CMyNewsCategoryListWin>();
    ASSERT_NE(win, nullptr);
    Hit(win, kCmdCreateCategory);
    // No pumping is needed, as the refusal comes inside the command. No dialog steps were set up
    // either, so nothing would answer a dialog if it did open.
    ASSERT_FALSE(alerts.shown.empty());
    EXPECT_EQ(alerts.shown.back().text, "You are not allowed to create news categories.");
    EXPECT_EQ(Asked(382), 0u);
}

} // namespace

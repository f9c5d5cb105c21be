// Moving through the news tree: bundles in place or in a new window,
// categories in their article lists with the read list of the newer
// listing, up one level from each kind of window, and the listings again.
#include "FileCommandFixture.h"
#include "ItemsWinFakes.h"

#include "client/app/CNZReadList.h"
#include "client/app/CMyNewsReadHistory.h"

namespace {

constexpr Uint16 kAlt = 2;

struct NewsWindowCommandTest : FileCommandTest {
    void SetUp() override
    {
        FileCommandTest::SetUp();
        FakeItemsWin::made.clear();
        CMyItemsWin::SetMaker(&FakeItemsWin::Make);
        fs::create_directories(programFolder.path + "/Data");
        const std::string history = programFolder.path + "/Data/News History";
        StFileRef ref(UFileSys::NewRefFromPath(history.data(), Uint32(history.size())));
        app->newsHistory = new CMyNewsReadHistory(ref.Get());
        ref.Release();
    }
    void TearDown() override
    {
        CMyItemsWin::SetMaker(nullptr);
        ForEachWindow<CMyItemsWin>([](CMyItemsWin* w) { delete w; });
        FileCommandTest::TearDown();
    }
    void Open(FakeItemsWin* source, const std::string& name, Uint16 type, Uint16 modifiers = 0,
              const std::string& id = std::string(16, '\0'))
    {
        app->DoOpenNewsWin(source, P(name).data(), source->GetPathBytes(), source->GetPathLength(), type,
                           reinterpret_cast<const Uint8*>(id.data()), modifiers);
    }
    static std::string Title(CWindow* w)
    {
        char b[256];
        return std::string(b, UWindow::GetTitle(w->GetRecord(), b, sizeof(b)));
    }
};

} // namespace

TEST_F(NewsWindowCommandTest, BundlesOpenInPlaceUnlessAltOrTheOptionSaysOtherwise)
{
    struct Case {
        bool option;
        Uint16 modifiers, type;
        bool inPlace;
    } cases[] = {{false, 0, 1, true}, {false, kAlt, 2, false}, {true, 0, 1, false}, {true, kAlt, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "option " << c.option << " Alt " << c.modifiers);
        FakeItemsWin::made.clear();
        app->options.opt = c.option ? kOptSeparateFolderWindows : 0;
        app->options.newsLayout = 7; // any other value: the explorer
        FakeItemsWin* source = FakeItemsWin::OpenAt(kItemsNewsCategories, PathBytes({"Board"}));
        Open(source, "Events", c.type, c.modifiers);
        FakeItemsWin* shown = c.inPlace ? source : FakeItemsWin::made.at(0);
        EXPECT_EQ(c.inPlace, FakeItemsWin::made.empty());
        EXPECT_EQ(PathBytes({"Board", "Events"}), PathOf(shown));
        EXPECT_EQ("Events", Title(shown));
        EXPECT_EQ(1, shown->loads);
        if (!c.inPlace) {
            EXPECT_EQ(7, shown->layout);
            EXPECT_EQ("Board", source->Level());
        }
        ForEachWindow<CMyItemsWin>([](CMyItemsWin* w) { delete w; });
    }
}

TEST_F(NewsWindowCommandTest, AnOpenBundleOrCategoryComesForward)
{
    FakeItemsWin* events = FakeItemsWin::OpenAt(kItemsNewsCategories, PathBytes({"Board", "Events"}));
    FakeItemsWin* talk = FakeItemsWin::OpenAt(kItemsArticles, PathBytes({"Board", "Talk"}));
    FakeItemsWin* source = FakeItemsWin::OpenAt(kItemsNewsCategories, PathBytes({"Board"}));
    Open(source, "Events", 1);
    EXPECT_EQ(events, CWindow::GetFront(kWindowLayerDocument));
    source->BringToFront(true);
    Open(source, "Talk", 10);
    EXPECT_EQ(talk, CWindow::GetFront(kWindowLayerDocument));
    EXPECT_TRUE(FakeItemsWin::made.empty());
    EXPECT_EQ("Board", source->Level());
    EXPECT_EQ(0, source->loads);
    Open(source, "Odd", 4);
    EXPECT_TRUE(FakeItemsWin::made.empty()) << "not a bundle nor a category";
}

TEST_F(NewsWindowCommandTest, OnlyTheNewerListingGivesACategoryItsReadList)
{
    FakeItemsWin* source = FakeItemsWin::OpenAt(kItemsNewsCategories, PathBytes({"Board"}));
    const std::string id = std::string(15, '\x22') + "c";
    Open(source, "Old", 10, 0, id);
    Open(source, "New", 3, 0, id);
    Open(source, "Unnamed", 3, kAlt);
    ASSERT_EQ(3u, FakeItemsWin::made.size());
    EXPECT_EQ(nullptr, FakeItemsWin::made[0]->readList);
    EXPECT_EQ(app->newsHistory->GetReadList(reinterpret_cast<const Uint8*>(id.data())), FakeItemsWin::made[1]->readList);
    EXPECT_NE(nullptr, FakeItemsWin::made[1]->readList);
    EXPECT_EQ(nullptr, FakeItemsWin::made[2]->readList) << "an all-zero identifier has none";
    for (FakeItemsWin* w : FakeItemsWin::made) {
        EXPECT_EQ(kItemsArticles, w->kind);
        EXPECT_EQ(1, w->loads);
    }
    EXPECT_EQ("Board", source->Level()) << "an article list never takes the bundle's place";
}

TEST_F(NewsWindowCommandTest, GoingUpReachesTheRootOrItsWindow)
{
    app->options.opt = 0;
    FakeItemsWin* w = FakeItemsWin::OpenAt(kItemsNewsCategories, PathBytes({"Board", "Events"}));
    app->DoOpenParentNewsWin(w, 0);
    EXPECT_EQ("Board", w->Level());
    app->DoOpenParentNewsWin(w, 0);
    EXPECT_EQ("root", w->Level());
    EXPECT_EQ("News", Title(w));
    app->DoOpenParentNewsWin(w, 0);
    EXPECT_EQ(2, w->loads) << "nothing above the root";

    FakeItemsWin* other = FakeItemsWin::OpenAt(kItemsNewsCategories, PathBytes({"Pub"}));
    app->DoOpenParentNewsWin(other, 0);
    EXPECT_EQ(w, CWindow::GetFront(kWindowLayerDocument)) << "the open root comes forward";
    EXPECT_EQ("Pub", other->Level());

    FakeItemsWin* list = FakeItemsWin::OpenAt(kItemsArticles, PathBytes({"Pub", "Talk"}));
    app->DoOpenArticleListParent(list);
    EXPECT_EQ(other, CWindow::GetFront(kWindowLayerDocument));
    delete w;
    app->DoOpenParentNewsWin(other, kAlt);
    ASSERT_EQ(1u, FakeItemsWin::made.size()) << "a new window: the News command";
    EXPECT_EQ("root", FakeItemsWin::made[0]->Level());
    EXPECT_EQ("Talk", list->Level());
}

TEST_F(NewsWindowCommandTest, ABundleGoneFromTheServerListsItsParent)
{
    server.QueueReply(370, peer::Reply::Error(1, "no such bundle"));
    const peer::Bytes events = PathBytes({"Board", "Events"});
    app->DoRequestNewsCategoryList(events.data(), Uint32(events.size()));
    ASSERT_TRUE(PumpUntil([&] { return server.RequestsOfType(370).size() >= 2; }));
    EXPECT_EQ(PathBytes({"Board"}), server.RequestsOfType(370)[1].fields.Data(325));
    const peer::Bytes talk = PathBytes({"Board", "Talk"});
    app->DoRequestArticleList(talk.data(), Uint32(talk.size()));
    ASSERT_TRUE(server.WaitForRequest(371));
    EXPECT_EQ(talk, server.RequestsOfType(371)[0].fields.Data(325));
}

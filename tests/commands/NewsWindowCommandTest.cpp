// Moving through the news tree: bundles in place or in a new window,
// categories in their article lists with the read list of the newer
// listing, up one level from each kind of window, and the listings again.
#include "FileCommandFixture.h"
#include "NewsWinRecorders.h"

#include "client/app/CNZReadList.h"
#include "client/app/CMyNewsReadHistory.h"
#include "client/app/MyWindowFinders.h"
#include "client/windows/news/CMyNewsArticTextWin.h"
#include "client/windows/news/CMyNewsArticleTreeView.h"
#include "client/windows/news/CMyNewsCategoryExplWin.h"

#include <algorithm>

namespace {

// Passed as the modifiers of the news commands for a held Alt key.
constexpr Uint16 kAlt = 2;

// Besides the file fixture, the news commands need a read history, which SetUp places in the
// program folder's Data folder. TearDown deletes the category and article list windows alike,
// since both are CMyItemsWin.
struct NewsWindowCommandTest : FileCommandTest {
    void SetUp() override
    {
        FileCommandTest::SetUp();
        fs::create_directories(programFolder.path + "/Data");
        const std::string history = programFolder.path + "/Data/News History";
        StFileRef ref(UFileSys::NewRefFromPath(history.data(), Uint32(history.size())));
        // The file ref stays in its scoped holder until the history has been constructed with it;
        // Release then ends the holder's claim.
        app->newsHistory = new CMyNewsReadHistory(ref.Get());
        ref.Release();
    }
    void TearDown() override
    {
        ForEachWindow<CMyItemsWin>([](CMyItemsWin* w) { delete w; });
        FileCommandTest::TearDown();
    }
    // The item is named relative to source, whose own path is sent as the parent. The identifier
    // goes as a bare pointer with no length, so id must hold 16 bytes, as the default does.
    void Open(CMyItemsWin* source, const std::string& name, Uint16 type, Uint16 modifiers = 0,
              const std::string& id = std::string(16, '\0'))
    {
        app->DoOpenNewsWin(source, P(name).data(), source->GetPathBytes(), source->GetPathLength(), type,
                           reinterpret_cast<const Uint8*>(id.data()), modifiers);
    }
    // The windows of the kind the commands made: every one but those given.
    static std::vector<CMyItemsWin*> Made(Uint16 kind, std::initializer_list<CMyItemsWin*> given)
    {
        // Here the search runs over all open windows and filters by kind, because bundles and
        // article lists are both items windows and a test may have both open.
        std::vector<CMyItemsWin*> made;
        ForEachWindow<CMyItemsWin>([&](CMyItemsWin* w) {
            if (w->GetItemsKind() == kind && std::find(given.begin(), given.end(), w) == given.end())
                made.push_back(w);
        });
        return made;
    }
    // How often the listing of the path was asked for (370 bundles, 371
    // articles): a window's loads.
    size_t Asked(std::uint16_t type, const peer::Bytes& path)
    {
        size_t n = 0;
        // Reading through the marker lets a late second request be counted too, so a result of 1
        // means one listing and not merely the first to arrive.
        for (const peer::Transaction& t : RequestsThroughMarker(type))
            n += t.fields.Data(325) == path;
        return n;
    }
    static std::string Title(CWindow* w)
    {
        char b[256];
        return std::string(b, UWindow::GetTitle(w->GetRecord(), b, sizeof(b)));
    }
};

} // namespace

// As with file folders, Alt inverts the option: the bundle opens in place when both are off or
// both are on. The cases also mix types 1 and 2, which follow the same rule.
TEST_F(NewsWindowCommandTest, BundlesOpenInPlaceUnlessAltOrTheOptionSaysOtherwise)
{
    struct Case {
        bool option;
        Uint16 modifiers, type;
        bool inPlace;
    } cases[] = {{false, 0, 1, true}, {false, kAlt, 2, false}, {true, 0, 1, false}, {true, kAlt, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "option " << c.option << " Alt " << c.modifiers);
        app->options.opt = c.option ? kOptSeparateFolderWindows : 0;
        app->options.newsLayout = 7; // any other value: the explorer
        // a bundle of its own each time: a listing the peer answered is cached
        const std::string bundle = "Events" + std::to_string(&c - cases);
        RecordingNewsCatWin* source = RecordingNewsCatWin::OpenAt(PathBytes({"Board"}));
        Open(source, bundle, c.type, c.modifiers);
        const std::vector<CMyItemsWin*> made = Made(kItemsNewsCategories, {source});
        EXPECT_EQ(c.inPlace, made.empty());
        // at() throws if the expected window was not made, which fails the test instead of reading
        // past an empty vector.
        CMyItemsWin* shown = c.inPlace ? source : made.at(0);
        EXPECT_EQ(PathBytes({"Board", bundle}), PathOf(shown));
        EXPECT_EQ(bundle, Title(shown));
        EXPECT_EQ(1u, Asked(370, PathBytes({"Board", bundle})));
        if (c.inPlace) {
            EXPECT_EQ(1, source->loads);
        } else {
            EXPECT_TRUE(dynamic_cast<CMyNewsCategoryExplWin*>(shown)) << "any other layout is the explorer's";
            EXPECT_EQ("Board", source->Level());
            EXPECT_EQ(0, source->loads);
        }
        // Made leaves out just the current source, so a window kept from an earlier case would
        // pass for a new one.
        ForEachWindow<CMyItemsWin>([](CMyItemsWin* w) { delete w; });
    }
}

TEST_F(NewsWindowCommandTest, AnOpenBundleOrCategoryComesForward)
{
    RecordingNewsCatWin* events = RecordingNewsCatWin::OpenAt(PathBytes({"Board", "Events"}));
    RecordingArticleWin* talk = RecordingArticleWin::OpenAt(PathBytes({"Board", "Talk"}));
    // Opened last, source starts in front, so events has to be moved there by the command and not
    // by the order of opening.
    RecordingNewsCatWin* source = RecordingNewsCatWin::OpenAt(PathBytes({"Board"}));
    Open(source, "Events", 1);
    EXPECT_EQ(events, CWindow::GetFront(kWindowLayerDocument));
    source->BringToFront(true);
    Open(source, "Talk", 10);
    EXPECT_EQ(talk, CWindow::GetFront(kWindowLayerDocument));
    EXPECT_TRUE(Made(kItemsNewsCategories, {events, source}).empty());
    EXPECT_TRUE(Made(kItemsArticles, {talk}).empty());
    EXPECT_EQ("Board", source->Level());
    EXPECT_EQ(0, source->loads);
    EXPECT_EQ(0, events->loads + talk->loads);
    // Type 4 is neither of the bundle types, 1 and 2, nor of the category types, 3 and 10, so no
    // window of either kind appears.
    Open(source, "Odd", 4);
    EXPECT_TRUE(Made(kItemsNewsCategories, {events, source}).empty()) << "not a bundle nor a category";
    EXPECT_TRUE(Made(kItemsArticles, {talk}).empty()) << "not a bundle nor a category";
}

TEST_F(NewsWindowCommandTest, OnlyTheNewerListingGivesACategoryItsReadList)
{
    RecordingNewsCatWin* source = RecordingNewsCatWin::OpenAt(PathBytes({"Board"}));
    // Fifteen bytes and one more make the 16 that Open passes on. Old and New get the same
    // identifier, so the difference in their read lists comes from the type, 10 or 3.
    const std::string id = std::string(15, '\x22') + "c";
    auto readListOf = [&](const std::string& name) -> CNZReadList* {
        const peer::Bytes path = PathBytes({"Board", name});
        auto* w = dynamic_cast<CMyNewsArticleTreeWin*>(
            FindArticleWinByPath(path.data(), Uint32(path.size()), 0));
        // EXPECT is used because an ASSERT returns without a value, which a lambda returning a
        // pointer does not allow. The null check below then covers a window that was not found.
        EXPECT_TRUE(w) << name;
        return w ? w->GetTreeView()->GetReadList() : nullptr;
    };
    Open(source, "Old", 10, 0, id);
    Open(source, "New", 3, 0, id);
    Open(source, "Unnamed", 3, kAlt);
    ASSERT_EQ(3u, Made(kItemsArticles, {}).size());
    EXPECT_EQ(nullptr, readListOf("Old"));
    EXPECT_EQ(app->newsHistory->GetReadList(reinterpret_cast<const Uint8*>(id.data())), readListOf("New"));
    // The comparison above would also hold if both sides were null, so the list is checked on its
    // own.
    EXPECT_NE(nullptr, readListOf("New"));
    EXPECT_EQ(nullptr, readListOf("Unnamed")) << "an all-zero identifier has none";
    for (const char* name : {"Old", "New", "Unnamed"}) {
        // The three categories are asked for once each, with or without a read list.
        EXPECT_EQ(1u, Asked(371, PathBytes({"Board", name}))) << name;
    }
    EXPECT_EQ("Board", source->Level()) << "an article list never takes the bundle's place";
}

TEST_F(NewsWindowCommandTest, GoingUpReachesTheRootOrItsWindow)
{
    // With the option off and no modifier, w climbs in place from Board/Events to Board and then
    // to the root. That makes 2 loads, and the third call must not add another.
    app->options.opt = 0;
    RecordingNewsCatWin* w = RecordingNewsCatWin::OpenAt(PathBytes({"Board", "Events"}));
    app->DoOpenParentNewsWin(w, 0);
    EXPECT_EQ("Board", w->Level());
    app->DoOpenParentNewsWin(w, 0);
    EXPECT_EQ("root", w->Level());
    EXPECT_EQ("News", Title(w));
    app->DoOpenParentNewsWin(w, 0);
    EXPECT_EQ(2, w->loads) << "nothing above the root";

    RecordingNewsCatWin* other = RecordingNewsCatWin::OpenAt(PathBytes({"Pub"}));
    // The parent of Pub is the root, which w already shows. So w comes forward and other keeps its
    // folder, even though reuse is in force.
    app->DoOpenParentNewsWin(other, 0);
    EXPECT_EQ(w, CWindow::GetFront(kWindowLayerDocument)) << "the open root comes forward";
    EXPECT_EQ("Pub", other->Level());

    RecordingArticleWin* list = RecordingArticleWin::OpenAt(PathBytes({"Pub", "Talk"}));
    // An article list goes up to the window of its bundle. Pub is open in other, so that window
    // comes forward and the list itself keeps its path.
    app->DoOpenArticleListParent(list);
    EXPECT_EQ(other, CWindow::GetFront(kWindowLayerDocument));
    // With no root window left to bring forward, going up with Alt has to make one.
    delete w;
    app->DoOpenParentNewsWin(other, kAlt);
    const std::vector<CMyItemsWin*> made = Made(kItemsNewsCategories, {other});
    ASSERT_EQ(1u, made.size()) << "a new window: the News command";
    EXPECT_EQ("root", LevelOf(made[0]));
    EXPECT_EQ("Talk", list->Level());
}

TEST_F(NewsWindowCommandTest, ABundleGoneFromTheServerListsItsParent)
{
    // One error reply is queued, for the first listing of Board/Events. The client answers it by
    // asking for the parent, so the second request in the record carries Board alone.
    server.QueueReply(370, peer::Reply::Error(1, "no such bundle"));
    const peer::Bytes events = PathBytes({"Board", "Events"});
    app->DoRequestNewsCategoryList(events.data(), Uint32(events.size()));
    // The second request is indexed next, so the test must stop here if it never came.
    ASSERT_TRUE(PumpUntil([&] { return server.RequestsOfType(370).size() >= 2; }));
    EXPECT_EQ(PathBytes({"Board"}), server.RequestsOfType(370)[1].fields.Data(325));
    const peer::Bytes talk = PathBytes({"Board", "Talk"});
    // An article list is asked for by the path given, so Talk's request names Talk itself and not
    // its bundle.
    app->DoRequestArticleList(talk.data(), Uint32(talk.size()));
    ASSERT_TRUE(server.WaitForRequest(371));
    EXPECT_EQ(talk, server.RequestsOfType(371)[0].fields.Data(325));
}

TEST_F(NewsWindowCommandTest, GoingUpFromAnArticleReachesItsCategory)
{
    std::vector<CMyNewsArticTextWin*> texts;
    // The article windows are collected in texts and deleted at the end of the test, because the
    // fixture's TearDown goes through items windows.
    auto reader = [&](const peer::Bytes& path) {
        auto* w = new CMyNewsArticTextWin(nullptr, nullptr, false, 7, path.empty() ? nullptr : CopyPath(path),
                                          Uint32(path.size()), 0, 0);
        w->SetVisible(1);
        texts.push_back(w);
        return w;
    };
    // An article window without a path has no category: nothing opens, not even the News window.
    app->DoOpenArticleTextParent(reader({}));
    EXPECT_TRUE(Made(kItemsNewsCategories, {}).empty());
    EXPECT_TRUE(Made(kItemsArticles, {}).empty());

    // The category's list where the user left it, partly off the screen:
    // it comes forward and stays where it stands.
    const peer::Bytes talk = PathBytes({"Board", "Talk"});
    RecordingArticleWin* list = RecordingArticleWin::OpenAt(talk);
    list->MoveTo({1000, 700});
    SRect before, after;
    // The position is read after the move and before the command, so the comparison below shows
    // whether the command shifted the window.
    list->GetBounds(before);
    CMyNewsArticTextWin* article = reader(talk);
    // The article must be in front first, or the list could already be there and the next check
    // would prove nothing.
    ASSERT_EQ(article, CWindow::GetFront(kWindowLayerDocument));
    app->DoOpenArticleTextParent(article);
    EXPECT_EQ(list, CWindow::GetFront(kWindowLayerDocument));
    list->GetBounds(after);
    EXPECT_EQ(before.left, after.left);
    EXPECT_EQ(before.top, after.top);
    // No window is left out of this count, so 1 is the test's own list and no second one was made.
    EXPECT_EQ(1u, Made(kItemsArticles, {}).size());

    // None open: a new list of the category, titled with its name.
    delete list;
    app->DoOpenArticleTextParent(article);
    const std::vector<CMyItemsWin*> made = Made(kItemsArticles, {});
    ASSERT_EQ(1u, made.size());
    EXPECT_EQ(talk, PathOf(made[0]));
    EXPECT_EQ("Talk", Title(made[0]));
    for (CMyNewsArticTextWin* w : texts)
        delete w;
}

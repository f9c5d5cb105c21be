// Every news transaction's bytes as the peer receives them, the row texts
// and status texts, and the finish on the reply.
#include "ClientFixture.h"

#include "client/app/CMyCacheList.h"
#include "client/tasks/CMyDeleteNewsFldrItemTask.h"
#include "client/tasks/CMyGetNewsArtListTask.h"
#include "client/tasks/CMyGetNewsArticleDataTask.h"
#include "client/tasks/CMyNewNewsCatTask.h"
#include "client/tasks/CMyNewNewsFldrTask.h"
#include "client/tasks/CMyNewsDeleteArticTask.h"
#include "client/tasks/CMyOldPostNewsTask.h"
#include "client/tasks/CMyPostNewsTextArticle.h"
#include "framework/net/UFieldData.h"

#include <functional>

namespace {

peer::Bytes PathBytes(std::initializer_list<std::string> levels)
{
    peer::Bytes b;
    peer::PutU16(b, std::uint16_t(levels.size()));
    for (const std::string& l : levels) {
        peer::PutU16(b, 0);
        b.push_back(std::uint8_t(l.size()));
        b.insert(b.end(), l.begin(), l.end());
    }
    return b;
}

peer::Bytes Raw(const std::string& s)
{
    return peer::Bytes(s.begin(), s.end());
}

struct NewsCase {
    const char* name;
    std::uint16_t type;
    std::function<CMyTask*()> make;
    peer::FieldList expected;
    std::string row;          // after construction
    std::string description;
};

const peer::Bytes kBundle = PathBytes({"Main"});
const auto kTitle = P("Hello");
const auto kName = P("Talk");
const std::string kText = "line one\rline two";

std::vector<NewsCase> Cases()
{
    return {
        {"new bundle", 381, [] { return new CMyNewNewsFldrTask(kBundle.data(), Uint32(kBundle.size()), kName.data()); },
         peer::FieldList().AddText(201, "Talk").Add(325, kBundle), "Create news bundle \xD2Talk\xD3",
         "Creating news bundle: Talk..."},
        {"new bundle without a name", 381, [] { return new CMyNewNewsFldrTask(kBundle.data(), Uint32(kBundle.size()), P("").data()); },
         peer::FieldList().Add(325, kBundle), "Create news bundle \xD2\xD3", "Creating news bundle: ..."},
        {"new category", 382, [] { return new CMyNewNewsCatTask(kBundle.data(), Uint32(kBundle.size()), kName.data()); },
         peer::FieldList().AddText(322, "Talk").Add(325, kBundle), "Create news category \xD2Talk\xD3",
         "Creating news category Talk..."},
        {"delete bundle", 380, [] { return new CMyDeleteNewsFldrItemTask(kName.data(), 2, kBundle.data(), Uint32(kBundle.size())); },
         peer::FieldList().Add(325, PathBytes({"Main", "Talk"})), "Deleting news bundle Talk",
         "Deleting news bundle Talk..."},
        {"delete category", 380, [] { return new CMyDeleteNewsFldrItemTask(kName.data(), 10, kBundle.data(), Uint32(kBundle.size())); },
         peer::FieldList().Add(325, PathBytes({"Main", "Talk"})), "Deleting news category Talk",
         "Deleting news bundle Talk..."},
        {"delete other kind", 380, [] { return new CMyDeleteNewsFldrItemTask(kName.data(), 7, kBundle.data(), Uint32(kBundle.size())); },
         peer::FieldList().Add(325, PathBytes({"Main", "Talk"})), "Deleting Talk", "Deleting news bundle Talk..."},
        {"article list", 371, [] { return new CMyGetNewsArtListTask(kBundle.data(), Uint32(kBundle.size())); },
         peer::FieldList().Add(325, kBundle), "Listing news category \xD2Main\xD3", "Listing news category Main..."},
        {"article list of no path", 371, [] { return new CMyGetNewsArtListTask(nullptr, 0); }, peer::FieldList(),
         "Listing news category \xD2\xD3", "Listing news category..."},
        {"article", 400, [] { return new CMyGetNewsArticleDataTask(kBundle.data(), Uint32(kBundle.size()), 7, kTitle.data(), "text/plain", 0); },
         peer::FieldList().Add(325, kBundle).AddU16(326, 7).Add(327, Raw("text/plain")),
         "Getting news article \xD2Hello\xD3", "Getting news article: Hello..."},
        {"article with a big id", 400, [] { return new CMyGetNewsArticleDataTask(kBundle.data(), Uint32(kBundle.size()), 65536, nullptr, "text/plain", 1172); },
         peer::FieldList().Add(325, kBundle).AddU32(326, 65536).Add(327, Raw("text/plain")),
         "Getting news article \xD2\xD3", "Getting news article..."},
        {"next article", 400, [] { return new CMyGetNewsArticleDataTask(kBundle.data(), Uint32(kBundle.size()), 9, nullptr, "text/plain", kCmdNextArticle); },
         peer::FieldList().Add(325, kBundle).AddU16(326, 9).Add(327, Raw("text/plain")), "Getting next article",
         "Getting next article..."},
        {"first reply", 400, [] { return new CMyGetNewsArticleDataTask(kBundle.data(), Uint32(kBundle.size()), 9, nullptr, "text/plain", kCmdFirstReplyArticle); },
         peer::FieldList().Add(325, kBundle).AddU16(326, 9).Add(327, Raw("text/plain")), "Getting first reply",
         "Getting first reply..."},
        {"message board post", 103, [] { return new CMyOldPostNewsTask(kText.data(), Uint32(kText.size())); },
         peer::FieldList().Add(101, Raw(kText)), "Posting message...", ""},
        {"delete article", 411, [] { return new CMyNewsDeleteArticTask(kBundle.data(), Uint32(kBundle.size()), 70000, kTitle.data(), 1); },
         peer::FieldList().Add(325, kBundle).AddU32(326, 70000).AddU16(337, 1), "Deleting article Hello",
         "Deleting news article: Hello..."},
        {"new thread", 410, [] { return new CMyPostNewsTextArticle(kBundle.data(), Uint32(kBundle.size()), 0, kTitle.data(), 0, kText.data(), Uint32(kText.size())); },
         peer::FieldList().Add(325, kBundle).AddU16(326, 0).AddText(328, "Hello").AddU16(334, 0).Add(327, Raw("text/plain")).Add(333, Raw(kText)),
         "Posting article Hello", "Posting news article: Hello..."},
        {"reply", 410, [] { return new CMyPostNewsTextArticle(kBundle.data(), Uint32(kBundle.size()), 12, kTitle.data(), 0, kText.data(), Uint32(kText.size())); },
         peer::FieldList().Add(325, kBundle).AddU16(326, 12).AddText(328, "Hello").AddU16(334, 0).Add(327, Raw("text/plain")).Add(333, Raw(kText)),
         "Posting article Hello", "Posting news article: Hello..."},
    };
}

std::string Description(CMyTask* task)
{
    char buffer[256];
    return std::string(buffer, task->GetDescription(buffer, sizeof(buffer)));
}

} // namespace

TEST_F(ClientTest, EveryNewsRequestSendsItsFieldsAndFinishesOnTheReply)
{
    LogInToPeer();
    std::size_t seen[1000] = {};
    for (const NewsCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        CMyTask* task = c.make();
        EXPECT_EQ(c.row, tasksWin.list.rows[task].text);
        EXPECT_EQ(c.description, Description(task));
        std::optional<peer::Transaction> t;
        ASSERT_TRUE(PumpUntil([&] { return (t = server.WaitForRequest(c.type, 0ms, seen[c.type])).has_value(); }));
        ++seen[c.type];
        EXPECT_EQ(c.expected.Encode(), t->data) << peer::Describe(t->fields);
        ASSERT_TRUE(PumpUntil([&] { return tasksWin.list.rows.count(task) == 0 || tasksWin.list.rows[task].finished; }));
    }
    EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(ClientTest, NewsErrorReplyShowsTheServersTextAndDropsTheTask)
{
    LogInToPeer();
    server.OnRequest(382, peer::Reply::Error(5, "no room for categories"));
    auto bundle = PathBytes({"Main"});
    auto name = P("Talk");
    CMyTask* task = new CMyNewNewsCatTask(bundle.data(), Uint32(bundle.size()), name.data());
    EXPECT_EQ(1u, app->CountServerTasks());
    ASSERT_TRUE(PumpUntil([&] { return !app->IsTaskListed(task); }));
    ASSERT_FALSE(alerts.shown.empty());
    EXPECT_NE(std::string::npos, alerts.shown.back().text.find("no room for categories"));
}

TEST_F(ClientTest, ArticleFetchIsPendingUntilItsReply)
{
    LogInToPeer();
    server.OnRequest(400, peer::Reply::Ok().Delay(50ms));
    auto path = PathBytes({"Main", "News"});
    auto other = PathBytes({"Main"});
    new CMyGetNewsArticleDataTask(path.data(), Uint32(path.size()), 3, nullptr, "text/plain", 0);
    EXPECT_TRUE(app->IsArticleRequestPending(path.data(), Uint32(path.size()), 3));
    EXPECT_FALSE(app->IsArticleRequestPending(path.data(), Uint32(path.size()), 4));
    EXPECT_FALSE(app->IsArticleRequestPending(other.data(), Uint32(other.size()), 3));
    ASSERT_TRUE(PumpUntil([&] { return !app->IsArticleRequestPending(path.data(), Uint32(path.size()), 3); }));
}

TEST_F(ClientTest, NewsChangesInTheRootBundleExpireItsCachedListing)
{
    LogInToPeer();
    auto name = P("Talk");
    const std::pair<const char*, std::function<CMyTask*()>> stalers[] = {
        {"new bundle", [&] { return new CMyNewNewsFldrTask(nullptr, 0, name.data()); }},
        {"new category", [&] { return new CMyNewNewsCatTask(nullptr, 0, name.data()); }},
        {"delete bundle", [&] { return new CMyDeleteNewsFldrItemTask(name.data(), 2, nullptr, 0); }},
    };
    for (const auto& [what, make] : stalers) {
        SCOPED_TRACE(what);
        UFieldData* listing = UFieldData::New();
        app->cacheList->AddNewsCatList(nullptr, 0, listing);
        UFieldData::Dispose(listing);
        ASSERT_NE(app->cacheList->GetNewsCatList(nullptr, 0), nullptr);
        CMyTask* task = make();
        EXPECT_EQ(app->cacheList->GetNewsCatList(nullptr, 0), nullptr);
        ASSERT_TRUE(PumpUntil([&] { return !app->IsTaskListed(task) || task->IsFinished(); }));
    }
}

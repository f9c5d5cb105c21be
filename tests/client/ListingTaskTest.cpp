// Listing tasks against the peer: the bytes of 200 and 370, the parent
// fall-back of a refused path, and the start-up path of a URL.
#include "ClientFixture.h"

#include "client/app/CMyCacheList.h"
#include "client/tasks/CMyGetFileListTask.h"
#include "client/tasks/CMyGetNewsCatListTask.h"
#include "client/tasks/CMyGetOldNewsTask.h"
#include "client/tasks/CMyStartupGetFileListTask.h"
#include "framework/net/UPathData.h"

namespace {

// A protocol path from its levels.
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

std::string Description(CMyTask* task)
{
    char buffer[256];
    Uint32 n = task->GetDescription(buffer, sizeof(buffer));
    return std::string(buffer, n);
}

struct ListingTest : ClientTest {
    // The n-th request of type, waited for while the client runs.
    std::optional<peer::Transaction> Request(std::uint16_t type, std::size_t nth = 0)
    {
        std::optional<peer::Transaction> t;
        PumpUntil([&] { return (t = server.WaitForRequest(type, 0ms, nth)).has_value(); });
        return t;
    }
    std::string RowOf(CMyTask* task) { return tasksWin.list.rows[task].text; }
};

} // namespace

TEST_F(ListingTest, RootListingSendsNoPathAndReachesTheCache)
{
    LogInToPeer();
    server.OnRequest(200, peer::Reply::Ok(peer::FieldList().AddText(200, "item")));
    auto* task = new CMyGetFileListTask(nullptr, 0, true);
    EXPECT_EQ("Listing root folder...", RowOf(task));
    EXPECT_EQ("Listing root folder...", Description(task));
    EXPECT_TRUE(app->IsFileListPending(nullptr, 0));
    auto request = Request(200);
    ASSERT_TRUE(request);
    EXPECT_TRUE(request->data == peer::FieldList().Encode()) << peer::Describe(request->fields);
    ASSERT_TRUE(PumpUntil([&] { return app->cacheList->GetFileList(nullptr, 0) != nullptr; }));
    EXPECT_FALSE(app->IsFileListPending(nullptr, 0));
}

TEST_F(ListingTest, RefusedFolderListsItsParentOnceWithoutTheServersText)
{
    LogInToPeer();
    auto path = PathBytes({"Docs", "Old"});
    server.QueueReply(200, peer::Reply::Error(1, "no such folder"));
    server.QueueReply(200, peer::Reply::Ok(peer::FieldList().AddText(200, "x")));
    auto* task = new CMyGetFileListTask(path.data(), Uint32(path.size()), true);
    EXPECT_EQ("Listing folder \xD2Old\xD3", RowOf(task));
    EXPECT_EQ("Listing folder: Old...", Description(task));
    EXPECT_TRUE(app->IsFileListPending(path.data(), Uint32(path.size())));

    auto first = Request(200, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(peer::FieldList().Add(202, path).Encode(), first->data);
    auto second = Request(200, 1);
    ASSERT_TRUE(second);
    auto parent = PathBytes({"Docs"});
    EXPECT_EQ(peer::FieldList().Add(202, parent).Encode(), second->data);
    ASSERT_TRUE(PumpUntil([&] { return app->cacheList->GetFileList(parent.data(), Uint32(parent.size())); }));
    for (auto& a : alerts.shown)
        EXPECT_EQ(std::string::npos, a.text.find("no such folder"));
}

TEST_F(ListingTest, RefusedNewsBundleFallsBackToTheRootWhoseErrorIsShown)
{
    LogInToPeer();
    auto path = PathBytes({"General"});
    server.OnRequest(370, peer::Reply::Error(1, "bundles are closed"));
    auto* task = new CMyGetNewsCatListTask(path.data(), Uint32(path.size()), true);
    EXPECT_EQ("Listing news bundle \xD2General\xD3", RowOf(task));
    auto first = Request(370, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(peer::FieldList().Add(325, path).Encode(), first->data);
    auto second = Request(370, 1);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->data == peer::FieldList().Encode());
    ASSERT_TRUE(PumpUntil([&] {
        for (auto& a : alerts.shown)
            if (a.text.find("bundles are closed") != std::string::npos)
                return true;
        return false;
    }));
    PumpFor(20ms);
    EXPECT_FALSE(server.WaitForRequest(370, 0ms, 2)) << "a plain listing goes up one level only";
}

TEST_F(ListingTest, StartupUrlListsItsPathThenTheParentWithTheItem)
{
    server.QueueReply(200, peer::Reply::Error(1, "not a folder"));
    server.QueueReply(200, peer::Reply::Ok(peer::FieldList().AddText(200, "readme.txt")));
    std::string url = "mirolan://127.0.0.1:" + std::to_string(port) + "/Files/Docs/readme.txt";
    app->OpenURL(url.data(), Uint32(url.size()));

    auto first = Request(200, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(peer::FieldList().Add(202, PathBytes({"Docs", "readme.txt"})).Encode(), first->data);
    auto second = Request(200, 1);
    ASSERT_TRUE(second);
    auto parent = PathBytes({"Docs"});
    EXPECT_EQ(peer::FieldList().Add(202, parent).Encode(), second->data);
    ASSERT_TRUE(PumpUntil([&] { return app->cacheList->GetFileList(parent.data(), Uint32(parent.size())); }));
    EXPECT_TRUE(alerts.shown.empty()) << alerts.shown[0].text;
}

TEST_F(ListingTest, StartupFallBackThatFailsShowsTheNotFoundAlert)
{
    server.OnRequest(370, peer::Reply::Error(1, "never shown"));
    std::string url = "mirolan://127.0.0.1:" + std::to_string(port) + "/News/General";
    app->OpenURL(url.data(), Uint32(url.size()));
    auto first = Request(370, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(peer::FieldList().Add(325, PathBytes({"General"})).Encode(), first->data);
    auto second = Request(370, 1);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->data == peer::FieldList().Encode()) << "one level: the root with the item";
    ASSERT_TRUE(PumpUntil([&] { return !alerts.shown.empty(); }));
    PumpFor(20ms);
    ASSERT_EQ(1u, alerts.shown.size());
    EXPECT_EQ("The specified bundle could not be found.", alerts.shown[0].text);
    EXPECT_FALSE(server.WaitForRequest(370, 0ms, 2));
}

TEST_F(ListingTest, MessageBoardIsAskedWithoutFields)
{
    LogInToPeer();
    auto* task = new CMyGetOldNewsTask();
    EXPECT_EQ("Transferring messages...", RowOf(task));
    EXPECT_EQ("Getting Messages...", Description(task));
    auto request = Request(101);
    ASSERT_TRUE(request);
    EXPECT_TRUE(request->data == peer::FieldList().Encode());
    ASSERT_TRUE(PumpUntil([&] { return tasksWin.list.rows.count(task) && tasksWin.list.rows[task].finished; }));
}

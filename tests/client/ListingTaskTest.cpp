// Listing tasks against the peer: the bytes of 200 and 370, the parent
// fall-back of a refused path, and the start-up path of a URL.
#include "ClientFixture.h"

#include "client/app/CMyCacheList.h"
#include "client/app/UMyDataFolder.h"
#include "client/tasks/CMyGetFileListTask.h"
#include "client/tasks/CMyGetNewsCatListTask.h"
#include "client/tasks/CMyGetOldNewsTask.h"
#include "client/tasks/CMyStartupGetFileListTask.h"
#include "framework/base/UFileSys.h"
#include "framework/net/UPathData.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// A protocol path from its levels.
peer::Bytes PathBytes(std::initializer_list<std::string> levels)
{
    // The layout is a 16-bit count of levels, then for each level a 16-bit zero, a length byte and
    // the characters. {"Docs"} takes 2 + 2 + 1 + 4 = 9 bytes. A level may have at most 255
    // characters, since its length is a single byte.
    peer::Bytes b;
    peer::PutU16(b, std::uint16_t(levels.size()));
    for (const std::string& l : levels) {
        peer::PutU16(b, 0);
        b.push_back(std::uint8_t(l.size()));
        b.insert(b.end(), l.begin(), l.end());
    }
    return b;
}

// One folder-listing entry (field 200): type, creator, size, 6 bytes, name.
peer::Bytes Entry(const std::string& type, std::uint32_t size, const std::string& name)
{
    // The type must have exactly four characters, or every later field shifts. Unlike a path
    // level, the name has a 16-bit length. An entry is 20 bytes plus the name, so "readme.txt"
    // gives 30.
    peer::Bytes b(type.begin(), type.end());
    // A folder's creator is four zero bytes. They are built by count, because a plain literal of
    // zeros would end at the first one.
    std::string creator = type == "fldr" ? std::string(4, '\0') : "ttxt";
    b.insert(b.end(), creator.begin(), creator.end());
    peer::PutU32(b, size);
    b.insert(b.end(), 6, 0);
    peer::PutU16(b, std::uint16_t(name.size()));
    b.insert(b.end(), name.begin(), name.end());
    return b;
}

// The text is cut by the returned length, so the result does not depend on a terminator in the
// buffer.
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
        // The server is asked with a zero wait on every round, so the client keeps running between
        // the tries; a blocking wait here would hold up the client that has to send the request.
        // The numbering starts at 0, and the result stays empty if the request never comes, which
        // callers must check before using it.
        std::optional<peer::Transaction> t;
        PumpUntil([&] { return (t = server.WaitForRequest(type, 0ms, nth)).has_value(); });
        return t;
    }
    std::string RowOf(CMyTask* task) { return tasksWin.list.rows[task].text; }
};

} // namespace

TEST_F(ListingTest, RootListingSendsNoPathAndReachesTheCache)
{
    // No files window: the tree layout's application caches the listing itself.
    app->options.fileLayout = kLayoutTree;
    LogInToPeer();
    // The content does not matter here: "item" is shorter than the 20 bytes an entry needs, and
    // the listing is still cached.
    server.OnRequest(200, peer::Reply::Ok(peer::FieldList().AddText(200, "item")));
    auto* task = new CMyGetFileListTask(nullptr, 0, true);
    EXPECT_EQ("Listing root folder...", RowOf(task));
    EXPECT_EQ("Listing root folder...", Description(task));
    // The path counts as pending as soon as the task exists, before the client is pumped, and
    // until the listing has reached the cache. Both ends are checked.
    EXPECT_TRUE(app->IsFileListPending(nullptr, 0));
    auto request = Request(200);
    ASSERT_TRUE(request);
    // The root is asked for by leaving out field 202, not by sending an empty path. Comparing
    // inside EXPECT_TRUE makes a failure print the decoded fields.
    EXPECT_TRUE(request->data == peer::FieldList().Encode()) << peer::Describe(request->fields);
    ASSERT_TRUE(PumpUntil([&] { return app->cacheList->GetFileList(nullptr, 0) != nullptr; }));
    EXPECT_FALSE(app->IsFileListPending(nullptr, 0));
}

TEST_F(ListingTest, RefusedFolderListsItsParentOnceWithoutTheServersText)
{
    // No files window: the tree layout's application caches the listing itself.
    app->options.fileLayout = kLayoutTree;
    LogInToPeer();
    auto path = PathBytes({"Docs", "Old"});
    // Queued replies are used up in order: the first request is refused and the second, for the
    // parent, gets the listing.
    server.QueueReply(200, peer::Reply::Error(1, "no such folder"));
    server.QueueReply(200, peer::Reply::Ok(peer::FieldList().AddText(200, "x")));
    auto* task = new CMyGetFileListTask(path.data(), Uint32(path.size()), true);
    // The bytes D2 and D3 are the curly quotes of Mac Roman. The hex escape ends before "Old" only
    // because "O" is not a hex digit.
    EXPECT_EQ("Listing folder \xD2Old\xD3", RowOf(task));
    EXPECT_EQ("Listing folder: Old...", Description(task));
    EXPECT_TRUE(app->IsFileListPending(path.data(), Uint32(path.size())));

    auto first = Request(200, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(peer::FieldList().Add(202, path).Encode(), first->data);
    auto second = Request(200, 1);
    ASSERT_TRUE(second);
    // Dropping the last level of Docs/Old leaves the one-level path Docs.
    auto parent = PathBytes({"Docs"});
    EXPECT_EQ(peer::FieldList().Add(202, parent).Encode(), second->data);
    // The listing is stored under the path that was answered, not under the one first asked for.
    ASSERT_TRUE(PumpUntil([&] { return app->cacheList->GetFileList(parent.data(), Uint32(parent.size())); }));
    // Only the server's text is ruled out; the loop would let an alert with other wording pass.
    for (auto& a : alerts.shown)
        EXPECT_EQ(std::string::npos, a.text.find("no such folder"));
}

TEST_F(ListingTest, RefusedNewsBundleFallsBackToTheRootWhoseErrorIsShown)
{
    LogInToPeer();
    auto path = PathBytes({"General"});
    // This answer holds for every 370, so the fall-back is refused too and a third attempt would
    // also be recorded.
    server.OnRequest(370, peer::Reply::Error(1, "bundles are closed"));
    auto* task = new CMyGetNewsCatListTask(path.data(), Uint32(path.size()), true);
    EXPECT_EQ("Listing news bundle \xD2General\xD3", RowOf(task));
    auto first = Request(370, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(peer::FieldList().Add(325, path).Encode(), first->data);
    auto second = Request(370, 1);
    ASSERT_TRUE(second);
    // The parent of a one-level path is the root, which is asked for without field 325.
    EXPECT_TRUE(second->data == peer::FieldList().Encode());
    // The second refusal has no parent left to try, so this time the server's own text must reach
    // the user.
    ASSERT_TRUE(PumpUntil([&] {
        for (auto& a : alerts.shown)
            if (a.text.find("bundles are closed") != std::string::npos)
                return true;
        return false;
    }));
    // Gives a wrong third request time to arrive. Index 2 below is the third one, as the numbering
    // starts at 0.
    PumpFor(20ms);
    EXPECT_FALSE(server.WaitForRequest(370, 0ms, 2)) << "a plain listing goes up one level only";
}

TEST_F(ListingTest, StartupUrlListsItsPathThenTheParentWithTheItem)
{
    // There is no login call in this test: opening the URL makes the client connect by itself, so
    // the replies must be queued first.
    server.QueueReply(200, peer::Reply::Error(1, "not a folder"));
    // The item is a folder here: shown, and nothing is downloaded.
    server.QueueReply(200, peer::Reply::Ok(peer::FieldList().Add(200, Entry("fldr", 0, "readme.txt"))));
    // "/Files" selects the file listing, and the rest becomes the levels of the path. The client
    // cannot tell yet whether the last level is a folder, so it first lists the whole path.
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
    // The message after << is evaluated only when the check fails, so shown[0] is not read from an
    // empty list.
    EXPECT_TRUE(alerts.shown.empty()) << alerts.shown[0].text;
}

TEST_F(ListingTest, StartupFallBackThatFailsShowsTheNotFoundAlert)
{
    // Both the bundle and the root are refused, so the fall-back has no listing in which to look
    // for the item.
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
    // Two requests failed, yet exactly one alert appears, and it carries the client's own wording
    // instead of the server's "never shown".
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
    // The presence of the row is tested before its state, so a task without a row just keeps the
    // wait going.
    ASSERT_TRUE(PumpUntil([&] { return tasksWin.list.rows.count(task) && tasksWin.list.rows[task].finished; }));
}

namespace {

// Adds the program folder, under which the client keeps its Downloads folder, and a helper that
// opens a URL on the peer's port.
struct StartupItemTest : ListingTest {
    std::filesystem::path folder;
    void SetUp() override
    {
        ListingTest::SetUp();
        folder = programFolder.path;
    }
    void TearDown() override
    {
        ListingTest::TearDown();
    }
    void OpenStartupUrl(const std::string& path)
    {
        std::string url = "mirolan://127.0.0.1:" + std::to_string(port) + path;
        app->OpenURL(url.data(), Uint32(url.size()));
    }
};

} // namespace

TEST_F(StartupItemTest, FileNamedByTheUrlIsFetchedIntoTheDownloadsFolder)
{
    server.QueueReply(200, peer::Reply::Error(1, "not a folder"));
    // The URL says "readme.txt" and the server lists "ReadMe.TXT": the item is found regardless of
    // case, and the download uses the listed spelling. The type TEXT marks it as a file, so it is
    // fetched and not just shown.
    server.QueueReply(200, peer::Reply::Ok(peer::FieldList()
                                               .Add(200, Entry("fldr", 3, "Sub"))
                                               .Add(200, Entry("TEXT", 11, "ReadMe.TXT"))));
    OpenStartupUrl("/Files/Docs/readme.txt");
    auto download = Request(202);
    ASSERT_TRUE(download) << "the item is downloaded";
    EXPECT_EQ("ReadMe.TXT", download->fields.Text(201)) << "asked for as the server listed it";
    // The download names the folder and the file in separate fields, so the path holds only the
    // parent.
    EXPECT_EQ(PathBytes({"Docs"}), download->fields.Data(202));
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_TRUE(std::filesystem::exists(folder / "Downloads"));
}

TEST_F(StartupItemTest, MissingItemShowsTheNotFoundAlertAndFetchesNothing)
{
    server.QueueReply(200, peer::Reply::Error(1, "not a folder"));
    // The parent can be listed but has no entry of the wanted name, which must end in the alert
    // and not in a download of something else.
    server.QueueReply(200, peer::Reply::Ok(peer::FieldList().Add(200, Entry("TEXT", 11, "other.txt"))));
    OpenStartupUrl("/Files/Docs/readme.txt");
    ASSERT_TRUE(PumpUntil([&] { return !alerts.shown.empty(); }));
    EXPECT_EQ("The specified file could not be found.", alerts.shown[0].text);
    // Gives a wrong download request time to show up before its absence is checked.
    PumpFor(20ms);
    EXPECT_FALSE(server.WaitForRequest(202, 0ms));
}

TEST_F(StartupItemTest, DownloadedFileIsOpenedByItsOwnPathOnly)
{
    // A stand-in for the desktop's opener records the arguments it got.
    auto bin = folder / "bin";
    std::filesystem::create_directories(bin);
    auto opener = bin / "xdg-open";
    {
        std::ofstream script(opener);
        // Each argument goes on a line of its own, so a name split at its spaces would show up as
        // more than one line.
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << (folder / "opened").string()
               << "\"\n";
    }
    // The script can be started only with the execute permission, which a newly written file does
    // not have.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    // getenv returns null for an unset variable, and a std::string must not be built from null.
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The folder is put in front, so the search for xdg-open finds the script before any installed
    // one.
    setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);

    std::filesystem::create_directories(folder / "Downloads" / "sub");
    // The quotes, the spaces and the $( ) would be altered or split if the name went through a
    // shell unquoted.
    const std::string odd = "it's $(here) \"x\".txt";
    std::ofstream(folder / "Downloads" / odd) << "data";
    // This file really exists, so the names below that lead to it cannot fail just because nothing
    // is there.
    std::ofstream(folder / "outside.txt") << "data";

    // A name that would leave the folder is refused with the bad-name error.
    for (const char* bad : {"../outside.txt", "..", "a/../../outside.txt"}) {
        SCOPED_TRACE(bad);
        // Either way of refusing is accepted: a false result, or an error with the bad-name code.
        // An error with another code fails the test.
        try {
            EXPECT_FALSE(app->OpenDownloadedFile(P(bad).data()));
        } catch (const SError& e) {
            EXPECT_EQ(kErrorBadFileName, e.code);
        }
    }
    EXPECT_FALSE(app->OpenDownloadedFile(P("sub").data())) << "a folder is not opened";
    EXPECT_FALSE(app->OpenDownloadedFile(P("missing.txt").data()));
    // Besides checking the refusals, this makes sure the wait below cannot be met by an older
    // file.
    EXPECT_FALSE(std::filesystem::exists(folder / "opened"));

    EXPECT_TRUE(app->OpenDownloadedFile(P(odd).data()));
    // The shell creates the output file before the loop writes to it, so existence alone could be
    // seen too early; the size must be above zero as well.
    bool opened = PumpUntil([&] { return std::filesystem::exists(folder / "opened")
                                         && std::filesystem::file_size(folder / "opened") > 0; });
    // PATH is restored before the assertion, because a failing ASSERT leaves the test at once and
    // would pass the changed value on to later tests.
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(opened);
    std::ifstream in(folder / "opened");
    std::string line;
    std::getline(in, line);
    // Both sides are brought to canonical form, so a symbolic link in the temporary folder's path
    // makes no difference.
    EXPECT_EQ((std::filesystem::canonical(folder) / "Downloads" / odd).string(),
              std::filesystem::weakly_canonical(line).string());
    EXPECT_FALSE(std::getline(in, line)) << "one argument";
}

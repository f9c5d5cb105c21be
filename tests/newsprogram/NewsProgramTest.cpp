// The real program on a private Xvfb against the peer's news store, driven
// by xdotool on a bare server and under openbox, with a "News History"
// written by the test: categories draw plain or bold by the history, the
// tree opens bundles in place and with Alt, unfolds one with one listing,
// names a new category; the road of a read article from listing to the
// file, through a new connection and a restart of the program. Screenshots
// from the test's own X connection are kept as PNG in the build folder's
// "screenshots".
#include "tests/newsprogram/HistoryImage.h"
#include "tests/newsprogram/ScreenPicture.h"

#include "client/app/CMyPrefsFile.h"
#include "tests/peer/FlatFile.h"
#include "tests/peer/LoginScript.h"
#include "tests/peer/MirolanServer.h"
#include "tests/peer/NewsStore.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/WindowCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr auto kLimit = 30000ms;
// The tree window's rows: the first row's top below the content's top, the
// pitch, the disclosure triangle and the two columns' ink.
constexpr int kFirstRowTop = 51, kRowPitch = 19, kDisclosureX = 13;
constexpr int kNameLeft = 45, kNameRight = 240, kSizeLeft = 250, kSizeRight = 286;
// The explorer's article titles and its text pane, below the articles.
constexpr int kExplorerNameRight = 190, kExplorerTitleLeft = 300, kExplorerTitleRight = 395;
constexpr int kExplorerTextTop = 190, kExplorerTextRight = 620;
const peer::NewsStore::Key kGeneralKey = peer::NewsStore::MakeKey(1);

struct NewsProgramTest : ::testing::TestWithParam<bool> {
    ProgramRun run{"mirolan-newsprog-", {"1024x768x24"}};
    peer::MirolanServer server;
    peer::NewsStore news;
    std::uint16_t port = 0;
    pid_t program = 0;
    std::unique_ptr<WindowCapture> capture;

    void SetUp() override
    {
        const std::string skip = run.Prepare({"xdotool", "xwininfo", "convert"}, GetParam());
        if (!skip.empty())
            GTEST_SKIP() << skip;
        if (GetParam())
            LeaveAltClicksToPrograms();
        ASSERT_TRUE(run.StartDesktop(GetParam())) << run.Log("openbox.log");
        // a server that has just come up may turn a connection away
        ASSERT_TRUE(ProgramRun::WaitUntil([&] {
            capture = std::make_unique<WindowCapture>(run.DisplayName());
            return capture->IsOpen();
        }, 10000ms));
        port = StartPeer(server, news);
    }
    static std::uint16_t StartPeer(peer::MirolanServer& server, peer::NewsStore& store)
    {
        peer::LoginScript login;
        login.serverName = "News Peer";
        login.noAgreement = true;
        // read and post articles (20, 21), delete articles and create and
        // delete categories and bundles (33 to 37)
        login.access = std::array<std::uint8_t, 8>{0, 0, 0x0C, 0, 0x7C, 0, 0, 0};
        peer::InstallLoginScript(server, login);
        store.Install(server);
        return server.Start();
    }
    void TearDown() override
    {
        capture.reset(); // before its server goes
        run.Stop();
        server.Stop();
    }

    // openbox moves a window on an Alt-click and the program never sees it:
    // this user's configuration is the shipped one without those bindings.
    void LeaveAltClicksToPrograms()
    {
        std::ifstream in("/etc/xdg/openbox/rc.xml");
        std::string rc((std::istreambuf_iterator<char>(in)), {});
        for (std::size_t at; (at = rc.find("<mousebind button=\"A-Left\"")) != std::string::npos;) {
            const std::size_t end = rc.find("</mousebind>", at);
            if (end == std::string::npos)
                break;
            rc.erase(at, end + std::strlen("</mousebind>") - at);
        }
        const fs::path folder = run.top / ".config" / "openbox";
        fs::create_directories(folder);
        std::ofstream(folder / "rc.xml") << rc;
    }
    // The root lists three bundles and two categories: "General News", whose
    // twelve articles the history holds read at listing value 40, and
    // "Chatter", three articles never read.
    void FillStore()
    {
        news.AddBundle({}, "Announcements");
        news.AddCategory({"Announcements"}, "Releases", peer::NewsStore::MakeKey(2), 0);
        news.AddBundle({}, "Community");
        peer::NewsStore::AddArticle(news.AddCategory({"Community"}, "Lounge", peer::NewsStore::MakeKey(5), 1),
                                    {20, 0, 0, "Coffee", "guest", "Anyone?", 2026, 400000});
        news.AddBundle({}, "Projects");
        news.AddCategory({"Projects"}, "Plans", peer::NewsStore::MakeKey(6), 0);
        peer::NewsStore::Node& general = news.AddCategory({}, "General News", kGeneralKey, 40);
        for (std::uint32_t id = 1; id <= 12; ++id)
            peer::NewsStore::AddArticle(general, {id, id > 1 && id % 3 != 1 ? id - 1 : 0, 0,
                                                  id % 3 == 1 ? "Topic " + std::to_string(id) : "Re: Topic",
                                                  "admin", "Article " + std::to_string(id), 2026, 86400 * id});
        peer::NewsStore::Node& chatter = news.AddCategory({}, "Chatter", peer::NewsStore::MakeKey(3), 3);
        peer::NewsStore::AddArticle(chatter, {31, 0, 0, "Hello", "guest", "Is anyone here?", 2026, 200000});
        peer::NewsStore::AddArticle(chatter, {32, 31, 0, "Re: Hello", "admin", "Yes.", 2026, 200100});
        peer::NewsStore::AddArticle(chatter, {33, 0, 0, "Weekend", "guest", "Any plans?", 2026, 300000});
    }
    // "General News" read in full at listing value 40: its entry, stamp 1,
    // and the run of its twelve ids at the first block after the bitmap.
    static HistoryImage ReadHistory()
    {
        HistoryImage image;
        HistoryImage::Entry entry;
        entry.key = kGeneralKey;
        entry.firstBlock = 441;
        entry.stamp = 1;
        entry.stored = 40;
        for (std::uint32_t id = 1; id <= 12; ++id)
            entry.ids.push_back(id);
        image.entries.push_back(entry);
        image.nextStamp = 2;
        return image;
    }

    static peer::NewsStore::Article RoadArticle(std::uint32_t id)
    {
        return {id, 0, 0, "Notice " + std::to_string(id), "admin", "The text of notice " + std::to_string(id), 2026,
                86400 * id};
    }

    fs::path DataFolder() const { return run.prog / "Data"; }
    fs::path HistoryFile() const { return DataFolder() / "News History"; }

    // The preferences of a user who chose this news layout.
    void WritePrefs(Uint8 newsLayout)
    {
        SMyPrefs prefs;
        prefs.newsLayout = newsLayout;
        Uint8 record[CMyPrefsFile::kRecordSize];
        CMyPrefsFile::EncodeRecord(prefs, 1, 1, record);
        std::ofstream(DataFolder() / CMyPrefsFile::kFileName, std::ios::binary)
            .write(reinterpret_cast<const char*>(record), sizeof record);
    }
    void WriteHistory(const HistoryImage& image)
    {
        const std::string bytes = image.Bytes();
        std::ofstream(HistoryFile(), std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    // The file holds the image's header, index, bitmap and runs; what lies
    // after a run's count and ids in its last block is not looked at.
    void ExpectHistoryHolds(const HistoryImage& image) const
    {
        const std::string file = History(), expected = image.Bytes();
        auto range = [&](std::size_t at, std::size_t n, const char* what) {
            ASSERT_GE(file.size(), at + n) << what;
            EXPECT_EQ(expected.substr(at, n), file.substr(at, n)) << what;
        };
        range(0, HistoryImage::kHeader + 28 * image.entries.size(), "the header and the index");
        range(std::size_t(HistoryImage::BlockAt(HistoryImage::kBitmapBlock)), 64, "the bitmap");
        for (const auto& e : image.entries)
            if (e.firstBlock)
                range(std::size_t(HistoryImage::BlockAt(e.firstBlock)), 4 * (e.ids.size() + 1), "a run");
    }
    std::string History() const
    {
        std::ifstream in(HistoryFile(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    void StartProgram() { StartProgram(port); }
    void StartProgram(std::uint16_t to)
    {
        program = run.StartProgram({"mirolan://guest@127.0.0.1:" + std::to_string(to)}, "client.log",
                                   run.DisplayName());
        ASSERT_GT(program, 0);
    }
    std::string Log() const { return run.Log("client.log"); }

    int Tool(const std::vector<std::string>& args) { return run.Tool(args); }
    void Key(const std::string& key) { Tool({"xdotool", "key", key}); }
    void Click(int x, int y, int repeat = 1, const std::string& modifier = {})
    {
        std::vector<std::string> args = {"xdotool", "mousemove", std::to_string(x), std::to_string(y)};
        if (!modifier.empty())
            args.insert(args.end(), {"keydown", modifier});
        args.insert(args.end(), {"click", "--repeat", std::to_string(repeat), "--delay", "60", "1"});
        if (!modifier.empty())
            args.insert(args.end(), {"keyup", modifier});
        Tool(args);
    }
    // Logged in, the toolbar focused, Ctrl-N: the news window. A key lost
    // on a loaded machine is pressed again.
    std::string OpenNews(const peer::MirolanServer& to)
    {
        std::string toolbar, win;
        if (!to.WaitForRequest(300, kLimit) ||
            (toolbar = run.WaitForWindow("Mirolan Connect", kLimit)).empty())
            return {};
        const bool opened = ProgramRun::WaitUntil([&] {
            if (!run.Focus(toolbar, 5000ms))
                return false;
            Key("ctrl+n");
            return ProgramRun::WaitUntil([&] { return !(win = run.Window("News")).empty(); }, 3000ms);
        }, kLimit);
        return opened && run.Focus(win) ? win : std::string();
    }
    std::string OpenNews() { return OpenNews(server); }
    // How many listings of the bundle reached the peer.
    std::size_t ListingsOf(const std::vector<std::string>& levels) const
    {
        std::size_t n = 0;
        for (const auto& t : server.RequestsOfType(370))
            if ((levels.empty() && !t.fields.Has(325)) || t.fields.Data(325) == peer::PathList(levels))
                ++n;
        return n;
    }
    bool WaitForListing(const std::vector<std::string>& levels) const
    {
        return ProgramRun::WaitUntil([&] { return ListingsOf(levels) > 0; }, kLimit);
    }
    static int RowTop(int top, int row) { return top + kFirstRowTop + row * kRowPitch; }
    static int RowMiddle(int top, int row) { return RowTop(top, row) + kRowPitch / 2; }
    // The text of a row between two columns: its middle, clear of the
    // neighbours' selection, which a window manager's frame may shift by a pixel.
    static ScreenPicture::Band RowInk(const ScreenPicture& p, int left, int right, int top, int row)
    {
        return p.InkIn(left, right, RowTop(top, row) + 3, RowTop(top, row + 1) - 3);
    }
    // Until exactly the first rows hold names (and the one after, none).
    bool WaitForRowInk(const std::string& window, int rows, int checked = 0, int left = kNameLeft,
                       int right = kNameRight)
    {
        checked = std::max(checked, rows + 1);
        return ProgramRun::WaitUntil([&] {
            const ScreenPicture p = Picture(window);
            if (p.Empty())
                return false;
            for (int row = 0; row < checked; ++row)
                if ((RowInk(p, left, right, 0, row).count > 0) != (row < rows))
                    return false;
            return true;
        }, kLimit);
    }
    // Whether the row's name (at its top left) has less ink than before.
    static bool Lighter(const ScreenPicture& now, const ScreenPicture& before, int left, int top, int row)
    {
        const auto a = RowInk(now, left, left + 150, top, row);
        const auto b = RowInk(before, left, left + 150, top, row);
        return a.count > 0 && a.count * 5 < b.count * 4;
    }
    ScreenPicture Picture(const std::string& window) const
    {
        ScreenPicture p;
        if (!capture->Grab(window, p.rgb, p.width, p.height))
            p.rgb.clear();
        return p;
    }
    // Until each row draws with less ink than in the picture before (or,
    // given, until the picture after has less than the window's).
    bool WaitForPlain(const std::string& window, const ScreenPicture& before, std::initializer_list<int> rows,
                      const ScreenPicture& after = {})
    {
        return ProgramRun::WaitUntil([&] {
            const ScreenPicture now = Picture(window);
            for (int row : rows)
                if (after.Empty() ? !Lighter(now, before, kNameLeft, 0, row) : !Lighter(after, now, kNameLeft, 0, row))
                    return false;
            return !now.Empty();
        }, kLimit);
    }
    // Until the window has drawn text (its first paint may lag its mapping).
    bool WaitForInk(const std::string& window)
    {
        return ProgramRun::WaitUntil([&] {
            const ScreenPicture p = Picture(window);
            return !p.Empty() && p.InkIn(0, p.width, 0, p.height).count > 100;
        }, kLimit);
    }
    // The alert of the lost connection, answered with Return.
    void AnswerConnectionClosed()
    {
        const std::string alert = run.WaitForWindow("Connection Closed", kLimit);
        ASSERT_FALSE(alert.empty()) << Log();
        ASSERT_TRUE(ProgramRun::WaitUntil([&] {
            if (run.Focus(alert, 3000ms))
                Key("Return");
            return ProgramRun::WaitUntil([&] { return run.Gone("Connection Closed"); }, 3000ms);
        }, kLimit));
    }
    // The alert answered; Ctrl-K, the address, the login and Return.
    void ConnectAgain(std::uint16_t to)
    {
        AnswerConnectionClosed();
        const std::string toolbar = run.WaitForWindow("Mirolan Connect", kLimit);
        ASSERT_TRUE(run.Focus(toolbar));
        std::string connect;
        ASSERT_TRUE(ProgramRun::WaitUntil([&] {
            Key("ctrl+k");
            return !(connect = run.WaitForWindow("Connect", 3000ms)).empty();
        }, kLimit)) << Log();
        ASSERT_TRUE(run.Focus(connect));
        Tool({"xdotool", "type", "--delay", "40", "127.0.0.1:" + std::to_string(to)});
        Key("Tab");
        Tool({"xdotool", "type", "--delay", "40", "guest"});
        Key("Return");
    }
    // The window's picture kept as PNG beside the build.
    ScreenPicture Shot(const std::string& window, const std::string& name)
    {
        ScreenPicture p = Picture(window);
        const fs::path folder = fs::path(std::getenv("MIROLAN_BINARY_DIR")) / "screenshots";
        fs::create_directories(folder);
        EXPECT_TRUE(p.SavePng((folder / (name + (GetParam() ? "-openbox" : "-bare") + ".png")).string()));
        return p;
    }
};

} // namespace

TEST_P(NewsProgramTest, CategoriesDrawByTheHistoryAndTheTreeOpensBundles)
{
    FillStore();
    WritePrefs(kPrefsLayoutTree);
    const HistoryImage history = ReadHistory();
    WriteHistory(history);
    StartProgram();
    const std::string win = OpenNews();
    ASSERT_FALSE(win.empty()) << Log();
    int x = 0, y = 0;
    ASSERT_TRUE(run.Origin(win, x, y));
    // Announcements, Chatter, Community, General News, Projects
    ASSERT_TRUE(WaitForRowInk(win, 5)) << "the root's rows are drawn\n" << Log();
    const ScreenPicture shot = Shot(win, "news-tree-history");
    const auto name = [&](int row) { return RowInk(shot, kNameLeft, kNameRight, 0, row); };
    const auto size = [&](int row) { return RowInk(shot, kSizeLeft, kSizeRight, 0, row); };
    // Read in full at 40: plain; never read: bold, more ink to each column.
    const auto general = name(3), chatter = name(1);
    ASSERT_GT(general.Extent(), 0);
    ASSERT_GT(chatter.Extent(), 0);
    const double plainInk = double(general.count) / general.Extent(), boldInk = double(chatter.count) / chatter.Extent();
    EXPECT_GT(boldInk, plainInk * 1.3) << "Chatter bold, General News plain: " << boldInk << " / " << plainInk;
    // "(3)" and "(12)" end at the same column: right-aligned.
    const auto three = size(1), twelve = size(3);
    ASSERT_GT(three.Extent(), 0);
    EXPECT_NEAR(three.last, twelve.last, 1);
    EXPECT_GT(three.first, twelve.first + 3) << "the shorter count starts further right";

    // A double click on a bundle opens it in the same window.
    Click(x + kNameLeft + 20, RowMiddle(y, 0), 2);
    ASSERT_TRUE(WaitForListing({"Announcements"})) << Log();
    ASSERT_TRUE(WaitForRowInk(win, 1, 2)) << "the window shows Releases alone";
    EXPECT_EQ(win, run.Window("Announcements")) << "the same window, named after the bundle";
    EXPECT_TRUE(run.Window("News").empty());
    // Open Parent: the root again.
    Click(x + 15, y + 15);
    ASSERT_TRUE(WaitForRowInk(win, 5)) << Log();
    EXPECT_EQ(win, run.Window("News"));

    // With Alt a bundle opens in a new window.
    Click(x + kNameLeft + 20, RowMiddle(y, 4), 2, "alt");
    ASSERT_TRUE(WaitForListing({"Projects"})) << Log();
    const std::string projects = run.WaitForWindow("Projects", kLimit);
    ASSERT_FALSE(projects.empty());
    EXPECT_NE(win, projects);
    EXPECT_EQ(win, run.Window("News"));

    // Unfolding Community in the first window asks for its listing once.
    ASSERT_TRUE(run.Focus(win));
    Click(x + kDisclosureX, RowMiddle(y, 2));
    ASSERT_TRUE(WaitForListing({"Community"})) << Log();
    // Announcements, Chatter, Community, Lounge, General News, Projects
    ASSERT_TRUE(WaitForRowInk(win, 6)) << Log();
    EXPECT_EQ(1u, ListingsOf({"Community"}));
    Shot(win, "news-tree-unfolded");

    // Community selected, Create New Category: a name and keypad Enter.
    Click(x + kNameLeft + 20, RowMiddle(y, 2));
    Click(x + 42, y + 15);
    const std::string dialog = run.WaitForWindow("Create News Category", kLimit);
    ASSERT_FALSE(dialog.empty()) << Log();
    ASSERT_TRUE(run.Focus(dialog));
    Tool({"xdotool", "type", "--delay", "40", "Design Talk"});
    Shot(dialog, "news-new-category");
    Key("KP_Enter");
    const auto created = server.WaitForRequest(382, kLimit);
    ASSERT_TRUE(created.has_value()) << Log();
    EXPECT_EQ("Design Talk", created->fields.Text(322));
    EXPECT_EQ(peer::PathList({"Community"}), created->fields.Data(325));
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return news.Names({"Community"}).size() == 2; }, kLimit));

    // The end of the connection closes the server's windows and flushes the
    // history: nothing was opened, so the file holds what the test wrote.
    server.Close(0);
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return run.Window("News").empty() && run.Window("Projects").empty(); },
                                      kLimit));
    const std::string expected = history.Bytes();
    ASSERT_EQ(HistoryImage::kNewFileSize + 2 * 32, expected.size()) << "twelve ids take two blocks";
    EXPECT_TRUE(ProgramRun::WaitUntil([&] { return History() == expected; }, kLimit));
}

// The road of a read article: listed at 40, opened, read, the connection
// ended; the file holds the category's entry with 40 and the run of its
// ids; connected again, 40 draws plain; the program started again on the
// same folder against a server that moved on to 41 draws it bold, and the
// articles read in the first run plain beside the new one.
TEST_P(NewsProgramTest, ReadMarksSurviveTheEndOfTheConnectionAndARestart)
{
    peer::NewsStore::Node& general = news.AddCategory({}, "General News", kGeneralKey, 40);
    for (std::uint32_t id = 1; id <= 3; ++id)
        peer::NewsStore::AddArticle(general, RoadArticle(id));
    WritePrefs(kPrefsLayoutTree);
    StartProgram();
    std::string win = OpenNews();
    ASSERT_FALSE(win.empty()) << Log();
    ASSERT_TRUE(WaitForRowInk(win, 1)) << Log();
    const ScreenPicture listedUnread = Picture(win);
    int x = 0, y = 0;
    ASSERT_TRUE(run.Origin(win, x, y));
    Click(x + kNameLeft + 20, RowMiddle(y, 0), 2);
    ASSERT_TRUE(server.WaitForRequest(371, kLimit).has_value()) << Log();
    const std::string articles = run.WaitForWindow("General News", kLimit);
    ASSERT_FALSE(articles.empty()) << Log();
    ASSERT_TRUE(WaitForRowInk(articles, 3)) << Log();
    int ax = 0, ay = 0;
    ASSERT_TRUE(run.Origin(articles, ax, ay));
    const ScreenPicture unread = Shot(articles, "news-road-unread");

    // Notice 2 and 1 marked read with Alt-clicks; a row is weighed while
    // another is selected.
    ASSERT_TRUE(run.Focus(articles));
    Click(ax + kNameLeft + 20, RowMiddle(ay, 1), 1, "alt");
    Click(ax + kNameLeft + 20, RowMiddle(ay, 0), 1, "alt");
    EXPECT_TRUE(WaitForPlain(articles, unread, {1})) << (Shot(articles, "news-road-failed"), "Notice 2 read");
    EXPECT_FALSE(Lighter(Picture(articles), unread, kNameLeft, 0, 2)) << "Notice 3 unread";
    Click(ax + kNameLeft + 20, RowMiddle(ay, 1));
    EXPECT_TRUE(WaitForPlain(articles, unread, {0})) << (Shot(articles, "news-road-failed"), "Notice 1 read");
    Shot(articles, "news-road-read");
    // Notice 3 opened: its text asked for, its reader shown.
    Click(ax + kNameLeft + 20, RowMiddle(ay, 2), 2);
    const auto asked = server.WaitForRequest(400, kLimit);
    ASSERT_TRUE(asked.has_value()) << Log();
    EXPECT_EQ(std::optional<std::uint32_t>(3), asked->fields.Integer(326));
    ASSERT_FALSE(run.WaitForWindow("Notice 3", kLimit).empty()) << Log();

    // The end of the connection: the entry with 40 and the run of 1, 2, 3.
    server.Close(0);
    ASSERT_TRUE(ProgramRun::WaitUntil([&] {
        return run.Gone("General News") && run.Gone("News") && run.Gone("Notice 3");
    }, kLimit));
    HistoryImage history;
    history.entries.push_back({kGeneralKey, 441, 1, 40, {1, 2, 3}});
    history.nextStamp = 2;
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return History().substr(0, 540) == history.Bytes().substr(0, 540); },
                                      kLimit));
    ExpectHistoryHolds(history);

    // Connected again, still listed at 40: plain.
    ConnectAgain(port);
    ASSERT_TRUE(server.WaitForRequest(300, kLimit, 1).has_value()) << Log();
    win = OpenNews();
    ASSERT_FALSE(win.empty()) << Log();
    ASSERT_TRUE(WaitForRowInk(win, 1)) << Log();
    EXPECT_TRUE(WaitForPlain(win, listedUnread, {0})) << (Shot(win, "news-road-failed"), "40 plain");
    const ScreenPicture listedRead = Shot(win, "news-road-again");

    // The program started again on the same folder, against a server
    // that has a fourth article and lists 41: bold; inside, the three read
    // in the first run plain, the new one bold.
    ASSERT_EQ(0, ProgramRun::EndProgram(program)) << Log();
    peer::MirolanServer later;
    peer::NewsStore laterNews;
    peer::NewsStore::Node& moved = laterNews.AddCategory({}, "General News", kGeneralKey, 41);
    for (std::uint32_t id = 1; id <= 4; ++id)
        peer::NewsStore::AddArticle(moved, RoadArticle(id));
    StartProgram(StartPeer(later, laterNews));
    win = OpenNews(later);
    ASSERT_FALSE(win.empty()) << Log();
    ASSERT_TRUE(WaitForRowInk(win, 1)) << Log();
    EXPECT_TRUE(WaitForPlain(win, Picture(win), {0}, listedRead)) << (Shot(win, "news-road-failed"), "41 bold");
    Shot(win, "news-road-restart");
    ASSERT_TRUE(run.Origin(win, x, y));
    Click(x + kNameLeft + 20, RowMiddle(y, 0), 2);
    const std::string reopened = run.WaitForWindow("General News", kLimit);
    ASSERT_FALSE(reopened.empty()) << Log();
    ASSERT_TRUE(WaitForRowInk(reopened, 4)) << Log();
    EXPECT_TRUE(WaitForPlain(reopened, unread, {0, 1, 2})) << (Shot(reopened, "news-road-failed"), "1 to 3 read");
    const ScreenPicture restarted = Shot(reopened, "news-road-restart-articles");
    const int fourth = RowInk(restarted, kNameLeft, kNameLeft + 150, 0, 3).count,
              third = RowInk(unread, kNameLeft, kNameLeft + 150, 0, 2).count;
    EXPECT_GT(fourth * 5, third * 4) << "Notice 4 bold as Notice 3 was";
    ProgramRun::EndProgram(program);
    later.Stop();
}

// The explorer (news layout 2): a click on a category lists its articles
// at once, arrow keys only the row they rest on; the article rows read in
// the history plain, unread bold, one without data grey; a double click
// fills the text pane and opens the article's window, whose r answers it
// (410 with the parent's id) and Control-Right goes to its first reply; an
// answer not yet sent stays open with its text when the connection ends.
TEST_P(NewsProgramTest, ExplorerListsReadsAnswersAndMovesToAReply)
{
    peer::NewsStore::Node& general = news.AddCategory({}, "General News", kGeneralKey, 40);
    peer::NewsStore::AddArticle(general, {1, 0, 0, "Welcome", "admin", "Welcome to the news of the peer.", 2026, 86400});
    peer::NewsStore::AddArticle(general, {2, 1, 0, "Re: Welcome", "guest", "Thank you!", 2026, 90000});
    peer::NewsStore::AddArticle(general, {5, 0, 0, "Schedule", "admin", "Mondays at nine.", 2026, 95000});
    peer::NewsStore::Article empty{6, 0, 0, "Notice", "admin", "", 2026, 99000};
    empty.hasData = false;
    peer::NewsStore::AddArticle(general, empty);
    news.AddCategory({}, "Lounge", peer::NewsStore::MakeKey(7), 0);
    news.AddCategory({}, "Market", peer::NewsStore::MakeKey(8), 0);
    HistoryImage history;
    history.entries.push_back({kGeneralKey, 441, 1, 0, {5}});
    history.nextStamp = 2;
    WriteHistory(history);
    WritePrefs(kPrefsLayoutExplorer);
    StartProgram();
    const std::string win = OpenNews();
    ASSERT_FALSE(win.empty()) << Log();
    // General News, Lounge, Market
    ASSERT_TRUE(WaitForRowInk(win, 3, 4, kNameLeft, kExplorerNameRight)) << (Shot(win, "news-explorer-failed"), Log());
    int x = 0, y = 0;
    ASSERT_TRUE(run.Origin(win, x, y));

    // A click on the category: its articles at once.
    Click(x + kNameLeft + 20, RowMiddle(y, 0));
    ASSERT_TRUE(server.WaitForRequest(371, kLimit).has_value()) << Log();
    // Welcome (its reply folded in), Schedule, Notice
    ASSERT_TRUE(WaitForRowInk(win, 3, 4, kExplorerTitleLeft, kExplorerTitleRight)) << (Shot(win, "news-explorer-failed"), Log());
    EXPECT_EQ(1u, server.RequestsOfType(371).size()) << "one listing for the click";
    const ScreenPicture listed = Shot(win, "news-explorer-articles");
    const auto title = [&](int row) { return RowInk(listed, kExplorerTitleLeft, kExplorerTitleRight, 0, row); };
    const auto welcome = title(0), schedule = title(1);
    ASSERT_GT(welcome.Extent(), 0);
    ASSERT_GT(schedule.Extent(), 0);
    EXPECT_GT(double(welcome.count) / welcome.Extent(), 1.3 * schedule.count / schedule.Extent())
        << "Welcome unread, bold; Schedule read, plain";
    const auto darkest = [&](int row) {
        return listed.Darkest(kExplorerTitleLeft, kExplorerTitleRight, RowTop(0, row) + 3, RowTop(0, row + 1) - 3);
    };
    EXPECT_LT(darkest(1), 150) << "a title in black";
    EXPECT_GT(darkest(2), 300) << "Notice, without data, in grey";
    EXPECT_LT(darkest(2), 500) << "Notice drawn";

    // Two arrows down: the row they rest on, Market, is listed alone.
    ASSERT_TRUE(run.Focus(win));
    Key("Down");
    Key("Down");
    const auto rested = server.WaitForRequest(371, kLimit, 1);
    ASSERT_TRUE(rested.has_value()) << Log();
    EXPECT_EQ(peer::PathList({"Market"}), rested->fields.Data(325)) << "nothing for Lounge, passed over";

    // Back to General News; a click on Welcome: its text in the pane at
    // once; a double click: its own window.
    Click(x + kNameLeft + 20, RowMiddle(y, 0));
    ASSERT_TRUE(WaitForRowInk(win, 3, 4, kExplorerTitleLeft, kExplorerTitleRight)) << Log();
    Click(x + kExplorerTitleLeft + 20, RowMiddle(y, 0));
    const auto shown = server.WaitForRequest(400, kLimit);
    ASSERT_TRUE(shown.has_value()) << Log();
    EXPECT_EQ(std::optional<std::uint32_t>(1), shown->fields.Integer(326));
    EXPECT_TRUE(ProgramRun::WaitUntil([&] {
        const ScreenPicture p = Picture(win);
        return p.InkIn(kExplorerTitleLeft - 40, kExplorerTextRight, kExplorerTextTop, kExplorerTextTop + 40).count > 50;
    }, kLimit)) << (Shot(win, "news-explorer-failed"), "the text pane shows Welcome's text");
    Shot(win, "news-explorer-text");
    Click(x + kExplorerTitleLeft + 20, RowMiddle(y, 0), 2);
    const std::string reader = run.WaitForWindow("Welcome", kLimit);
    ASSERT_FALSE(reader.empty()) << Log();
    ASSERT_TRUE(WaitForInk(reader)) << Log();
    Shot(reader, "news-article-reader");

    // r: a composer answering Welcome; typed text and keypad Enter post it.
    ASSERT_TRUE(run.Focus(reader));
    Key("r");
    const std::string composer = run.WaitForWindow("Re: Welcome", kLimit);
    ASSERT_FALSE(composer.empty()) << Log();
    ASSERT_TRUE(run.Focus(composer));
    ASSERT_TRUE(WaitForInk(composer));
    Tool({"xdotool", "type", "--delay", "40", "Glad to be here"});
    Shot(composer, "news-article-composer");
    Key("KP_Enter");
    const auto posted = server.WaitForRequest(410, kLimit);
    ASSERT_TRUE(posted.has_value()) << Log();
    EXPECT_EQ(std::optional<std::uint32_t>(1), posted->fields.Integer(326)) << "the parent's id";
    EXPECT_EQ("Re: Welcome", posted->fields.Text(328));
    EXPECT_NE(std::string::npos, posted->fields.Text(333).find("Glad to be here"));
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return run.Gone("Re: Welcome"); }, kLimit)) << "the composer closes";

    // Control-Right in the reader: the first reply.
    ASSERT_TRUE(run.Focus(reader));
    const std::size_t asked = server.RequestsOfType(400).size();
    Key("ctrl+Right");
    const auto reply = server.WaitForRequest(400, kLimit, asked);
    ASSERT_TRUE(reply.has_value()) << Log();
    EXPECT_EQ(std::optional<std::uint32_t>(2), reply->fields.Integer(326));
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return run.Window("Re: Welcome") == reader; }, kLimit))
        << "the reader shows the reply";

    // Another answer, typed and not sent, outlives the connection with its
    // text, while the server's other windows close.
    ASSERT_TRUE(run.Focus(reader));
    Key("r");
    std::string unsent;
    ASSERT_TRUE(ProgramRun::WaitUntil([&] {
        for (const std::string& id : run.Windows("^Re: Welcome$"))
            if (id != reader)
                unsent = id;
        return !unsent.empty();
    }, kLimit)) << Log();
    ASSERT_TRUE(run.Focus(unsent));
    ASSERT_TRUE(WaitForInk(unsent));
    Tool({"xdotool", "type", "--delay", "40", "Not sent yet"});
    // "Not sent" on the text's first line, clear of the caret after "yet"
    // (inside the pane's focus frame, which goes with the focus)
    const auto typedInk = [&](const ScreenPicture& p) { return p.InkIn(3, 60, 132, 147).count; };
    int typed = 0;
    ASSERT_TRUE(ProgramRun::WaitUntil([&] {
        const ScreenPicture p = Picture(unsent);
        return p.InkIn(62, 200, 132, 147).count > 0 && (typed = typedInk(p)) > 30;
    }, kLimit)) << "typed to its end";
    server.Close(0);
    AnswerConnectionClosed();
    ASSERT_TRUE(ProgramRun::WaitUntil([&] {
        const auto left = run.Windows("^Re: Welcome$");
        return run.Gone("News") && left.size() == 1 && left.front() == unsent;
    }, kLimit)) << "the explorer and the reader close, the composer stays";
    EXPECT_EQ(typed, typedInk(Picture(unsent))) << (Shot(unsent, "news-composer-kept"), "its text kept");
    ASSERT_TRUE(WaitForInk(unsent));
    Shot(unsent, "news-composer-kept");
    EXPECT_EQ(1u, server.RequestsOfType(410).size()) << "nothing more was posted";
}

INSTANTIATE_TEST_SUITE_P(BareAndOpenbox, NewsProgramTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Openbox" : "Bare"; });

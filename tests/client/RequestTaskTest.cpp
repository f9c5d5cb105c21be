// The account, user and file requests against the peer: every request byte
// for byte, the replies into recording windows, the server's refusals and
// time-outs, and the listings that the changing requests mark stale.
#include "ClientFixture.h"

#include "client/app/CMyCacheList.h"
#include "client/tasks/CMyDeleteFileTask.h"
#include "client/tasks/CMyDeleteUserTask.h"
#include "client/tasks/CMyDisconnectUserTask.h"
#include "client/tasks/CMyGetClientInfoTask.h"
#include "client/tasks/CMyGetFileInfoTask.h"
#include "client/tasks/CMyGetFileListTask.h"
#include "client/tasks/CMyMakeFileAliasTask.h"
#include "client/tasks/CMyMoveFileTask.h"
#include "client/tasks/CMyNewFolderTask.h"
#include "client/tasks/CMyNewUserTask.h"
#include "client/tasks/CMyOpenUserListTask.h"
#include "client/tasks/CMyOpenUserTask.h"
#include "client/tasks/CMySetFileInfoTask.h"
#include "client/tasks/CMySetUserListTask.h"
#include "client/tasks/CMySetUserTask.h"
#include "client/windows/admin/CMyAdminUserTreeView.h"
#include "client/windows/admin/CMyAdminWin.h"
#include "client/windows/admin/CMyEditUserWin.h"
#include "framework/views/CTextView.h"
#include "framework/views/UEditText.h"
#include "client/windows/chat/CMyUserInfoWin.h"
#include "client/app/MyWindowFinders.h"
#include "client/windows/files/CMyFileInfoWin.h"
#include "framework/net/UTransactIDs.h"
#include "tests/peer/AccountTable.h"
#include "tests/peer/FlatFile.h"
#include "tests/peer/FolderRequests.h"
#include "tests/peer/UserRequests.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

using peer::Bytes;
using peer::FieldList;

// The account editors the account replies opened, in order.
std::vector<CMyEditUserWin*> EditUserWins()
{
    std::vector<CMyEditUserWin*> out;
    // The windows are gathered before the caller touches them, so TearDown can delete each one
    // without breaking the walk from window to window.
    for (CWindow* w = CWindow::GetFirstWindow(); w; w = w->GetNextWindow())
        if (auto* e = dynamic_cast<CMyEditUserWin*>(w))
            out.push_back(e);
    return out;
}

// Rebuilds a length-prefixed string from the field: the text goes in from b + 1, at most 255 bytes
// so that its length fits the leading byte, and b[0] takes the number of bytes copied. A field
// holding "abc" gives 3, 'a', 'b', 'c'.
std::string Typed(CTextView* field)
{
    Uint8 b[256] = {};
    b[0] = Uint8(UEditText::GetText(field->GetEngine(), b + 1, 255));
    return Str(b);
}

// The newest file information window (the tests delete each after use).
CMyFileInfoWin* InfoWin()
{
    return FirstWindowOf<CMyFileInfoWin>();
}

// The information windows open now.
std::vector<CMyUserInfoWin*> UserInfoWindows()
{
    std::vector<CMyUserInfoWin*> open;
    for (CWindow* w = CWindow::GetFirstWindow(); w; w = w->GetNextWindow())
        if (auto* info = dynamic_cast<CMyUserInfoWin*>(w))
            open.push_back(info);
    return open;
}

Bytes Path(std::initializer_list<std::string> levels) { return peer::PathList(levels); }

// The bytes at the two ends differ, so a copy that is shifted, cut short or reversed does not
// compare equal.
const std::array<Uint8, 8> kAccess = {0x80, 0x01, 0, 0, 0, 0, 0, 0xFF};

struct RequestTaskTest : ClientTest {
    std::string folder;
    // Each entry is name, login, password and access. Ann has a password and Bob has none, which
    // the editor test relies on to tell the two apart.
    peer::AccountTable accounts{{{"Ann", "abc", "pw", {0x80}}, {"Bob", "bob", "", {}}}};
    peer::UserRequests users{{{7, {"Eve", "Eve's info"}}, {8, {"Mal", "x"}}}};
    // Built in SetUp, because it needs the temporary folder's path, which is not known when the
    // fixture is constructed.
    std::unique_ptr<peer::FolderRequests> files;

    void SetUp() override
    {
        ClientTest::SetUp();
        // mkdtemp writes the chosen name over the X characters, so the pattern has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/mirolan-files-XXXXXX";
        folder = mkdtemp(pattern);
        fs::create_directories(folder + "/Docs/Old");
        fs::create_directories(folder + "/Uploads");
        std::ofstream(folder + "/readme.txt") << "hello";
        std::ofstream(folder + "/Docs/a.txt") << "abc";
        files = std::make_unique<peer::FolderRequests>(folder);
        accounts.Install(server);
        users.Install(server);
        files->Install(server);
    }
    void TearDown() override
    {
        // Windows opened by replies outlive the tasks that asked for them, so whatever a test left
        // open is deleted here, after the common tear-down.
        ClientTest::TearDown();
        for (CMyEditUserWin* e : EditUserWins())
            delete e;
        for (CMyUserInfoWin* w : UserInfoWindows())
            delete w;
        ForEachWindow<CMyFileInfoWin>([](CMyFileInfoWin* w) { delete w; });
        fs::remove_all(folder);
    }

    // Finds the request number nth of this type, counted from 0 in the server's record. It holds
    // nothing if the request does not arrive before PumpUntil gives up, so callers assert on it
    // before reading it.
    std::optional<peer::Transaction> Request(std::uint16_t type, std::size_t nth = 0)
    {
        std::optional<peer::Transaction> t;
        // The server is asked with no waiting time of its own, so control returns to the pump
        // between tries and the client can go on sending.
        PumpUntil([&] { return (t = server.WaitForRequest(type, 0ms, nth)).has_value(); });
        return t;
    }
    // The task finished or failed, and the reap that follows has run.
    bool Gone(CMyTask* task)
    {
        // The listing is checked first because a failed task is deleted, and IsFinished must not
        // be called through a pointer to a deleted task.
        if (!PumpUntil([&] { return !app->IsTaskListed(task) || task->IsFinished(); }))
            return false;
        // A task that finished normally stays listed until the reap. The test clock stands still
        // otherwise, so the period has to be passed by hand.
        if (app->IsTaskListed(task))
            Advance(kReapPeriod);
        return PumpUntil([&] { return !app->IsTaskListed(task); });
    }
    std::string Row(CMyTask* task) { return tasksWin.list.rows[task].text; }
    static std::string Describe(CMyTask* task)
    {
        char b[256];
        // The string is cut to the length GetDescription returns, so no terminating zero is needed
        // in the buffer.
        return std::string(b, task->GetDescription(b, sizeof b));
    }
    // The names the cached listing of path holds; nullopt when none is cached.
    std::optional<std::vector<std::string>> Cached(const Bytes& path)
    {
        // The root is an empty Bytes here and is handed on as a null pointer with size 0, the same
        // form the tasks are given for it.
        UFieldData* list = app->cacheList->GetFileList(path.empty() ? nullptr : path.data(), Uint32(path.size()));
        if (!list)
            return std::nullopt;
        std::vector<std::string> names;
        // Fields are numbered from 1, so the loop includes the count itself.
        for (Uint32 i = 1; i <= UFieldData::GetFieldCount(list); i++) {
            Uint8 b[300];
            Uint32 n = UFieldData::ReadFieldByIndex(list, i, b, sizeof b);
            // An entry has 20 fixed bytes, the last two of them the name's length with the high
            // byte first, and then the name. Bytes 0x00 0x0A at 18 and 19 announce ten characters,
            // as for "readme.txt", starting at 20. Shorter fields are skipped, and the length is
            // capped at the bytes really read so that a wrong one cannot run past the field.
            if (n >= 20)
                names.emplace_back(reinterpret_cast<char*>(b + 20), std::min<Uint32>(n - 20, b[18] << 8 | b[19]));
        }
        return names;
    }
    // Lists path as a files window does: from the cache while it is fresh.
    std::optional<std::vector<std::string>> List(const Bytes& path)
    {
        if (auto cached = Cached(path))
            return cached;
        // Reached only when nothing is cached, so a request of type 200 in the record means the
        // cache had no usable listing.
        new CMyGetFileListTask(path.empty() ? nullptr : path.data(), Uint32(path.size()), true);
        // Waits for the pending mark to go and not for the task itself, so the clock need not be
        // moved for a reap.
        if (!PumpUntil([&] { return !app->IsFileListPending(path.empty() ? nullptr : path.data(), Uint32(path.size())); }))
            return std::nullopt;
        // Read again from the cache, so a reply that was not stored there comes back as nullopt
        // and not as an empty listing.
        return Cached(path);
    }
    // Counts the file list requests the peer has recorded so far. Tests compare it before and
    // after a call to List to learn whether the cache answered.
    size_t Listings() { return server.RequestsOfType(200).size(); }
};

// Every request of the account, user and file tasks, byte for byte.
TEST_F(RequestTaskTest, RequestsGoByteForByte)
{
    LogInToPeer();
    // kept is a password of one zero byte, which is not the same as the empty none. It goes out as
    // a field 106 holding just 0x00, meaning the password is unchanged, while a new account with
    // none sends no field 106 at all.
    auto abc = P("abc"), none = P(""), pw = P("pw"), ann = P("Ann"), kept = P(std::string(1, '\0'));
    auto docs = Path({"Docs"}), old = Path({"Docs", "Old"});
    auto readme = P("readme.txt"), newName = P("new.txt");
    auto comment = P("note"), eve = P("Eve");
    struct Case {
        const char* what;
        // The constructor starts the request, so it is wrapped in a function and runs only when
        // its case is reached. A P(...) temporary inside such a function lives until the
        // constructor returns and no longer.
        std::function<CMyTask*()> start;
        std::uint16_t type;
        FieldList expected;
        // Names are set between the bytes 0xD2 and 0xD3. Where a name begins with a hex digit, as
        // in "abc" or "Eve", the literal is split after \xD2, or the compiler would read the
        // letters as part of the escape. Null here or in description skips that check.
        const char* row;
        const char* description;
    };
    const Bytes access(kAccess.begin(), kAccess.end());
    // Logins and passwords go out with every bit inverted: "abc" is 0x61 0x62 0x63 and becomes
    // 0x9E 0x9D 0x9C, and "pw" becomes 0x8F 0x88. Opening an account is the exception and sends
    // the login as it is. Fields are listed in the order they are sent, since the encoded bytes
    // are compared, and optional ones such as the path of a root item are left out entirely.
    const Case cases[] = {
        {"list accounts", [] { return new CMyOpenUserListTask(); }, 348, FieldList(),
         "Transferring list of accounts...", "Getting list of accounts..."},
        {"new account", [&] { return new CMyNewUserTask(ann.data(), abc.data(), pw.data(), kAccess.data()); }, 350,
         FieldList().Add(105, {0x9E, 0x9D, 0x9C}).Add(106, peer::Complement("pw")).AddText(102, "Ann").Add(110, access),
         "Creating account \xD2" "abc\xD3", "Creating account: abc..."},
        {"new account without a password",
         [&] { return new CMyNewUserTask(ann.data(), abc.data(), none.data(), kAccess.data()); }, 350,
         FieldList().Add(105, {0x9E, 0x9D, 0x9C}).AddText(102, "Ann").Add(110, access), nullptr, nullptr},
        {"delete account", [&] { return new CMyDeleteUserTask(abc.data()); }, 351, FieldList().Add(105, {0x9E, 0x9D, 0x9C}),
         "Deleting account \xD2" "abc\xD3", "Deleting account: abc..."},
        {"open account", [&] { return new CMyOpenUserTask(abc.data()); }, 352, FieldList().Add(105, {0x61, 0x62, 0x63}),
         "Opening account \xD2" "abc\xD3", "Opening account: abc..."},
        {"change account, password kept",
         [&] { return new CMySetUserTask(ann.data(), abc.data(), kept.data(), kAccess.data()); }, 353,
         FieldList().Add(105, {0x9E, 0x9D, 0x9C}).Add(106, {0x00}).AddText(102, "Ann").Add(110, access),
         "Modifying account \xD2" "abc\xD3", "Modifying account: abc..."},
        {"change account, new password",
         [&] { return new CMySetUserTask(ann.data(), abc.data(), pw.data(), kAccess.data()); }, 353,
         FieldList().Add(105, {0x9E, 0x9D, 0x9C}).Add(106, {0x8F, 0x88}).AddText(102, "Ann").Add(110, access), nullptr,
         nullptr},
        {"disconnect, option 0", [&] { return new CMyDisconnectUserTask(7, eve.data(), 0); }, 110,
         FieldList().AddInteger(103, 7), "Disconnect user \xD2" "Eve\xD3", "Disconnecting user: Eve..."},
        {"disconnect, option 1", [&] { return new CMyDisconnectUserTask(7, eve.data(), 1); }, 110,
         FieldList().AddInteger(103, 7).AddInteger(113, 1), nullptr, nullptr},
        {"disconnect, option 2", [&] { return new CMyDisconnectUserTask(7, eve.data(), 2); }, 110,
         FieldList().AddInteger(103, 7).AddInteger(113, 2).AddText(101, "Eve"), nullptr, nullptr},
        {"disconnect, option 2 without a name", [&] { return new CMyDisconnectUserTask(7, none.data(), 2); }, 110,
         FieldList().AddInteger(103, 7).AddInteger(113, 2), "Disconnect user \xD2\xD3", "Disconnecting user..."},
        {"user information", [&] { return new CMyGetClientInfoTask(8, eve.data()); }, 303, FieldList().AddInteger(103, 8),
         "Get info for \xD2" "Eve\xD3", "Get info for: Eve..."},
        {"delete in the root", [&] { return new CMyDeleteFileTask(nullptr, 0, P("gone").data(), 0); }, 204,
         FieldList().AddText(201, "gone"), "Delete file \xD2gone\xD3", "Deleting file: gone..."},
        {"delete a folder in a subfolder",
         [&] { return new CMyDeleteFileTask(docs.data(), Uint32(docs.size()), P("Old2").data(), 1); }, 204,
         FieldList().AddText(201, "Old2").Add(202, docs), "Delete folder \xD2Old2\xD3", "Deleting file: Old2..."},
        {"new folder in the root", [&] { return new CMyNewFolderTask(nullptr, 0, P("New").data()); }, 205,
         FieldList().AddText(201, "New"), "Create folder \xD2New\xD3", "Creating folder: New..."},
        {"new folder in a subfolder", [&] { return new CMyNewFolderTask(old.data(), Uint32(old.size()), P("N").data()); },
         205, FieldList().AddText(201, "N").Add(202, old), nullptr, nullptr},
        {"file information", [&] { return new CMyGetFileInfoTask(docs.data(), Uint32(docs.size()), P("a.txt").data()); },
         206, FieldList().AddText(201, "a.txt").Add(202, docs), "Get info for file/folder \xD2" "a.txt\xD3",
         "Get info for: a.txt..."},
        {"set information",
         [&] { return new CMySetFileInfoTask(nullptr, 0, readme.data(), newName.data(), comment.data()); }, 207,
         FieldList().AddText(201, "readme.txt").AddText(211, "new.txt").AddText(210, "note"),
         "Set info for file/folder \xD2readme.txt\xD3", "Set info for: readme.txt..."},
        {"set nothing", [&] { return new CMySetFileInfoTask(docs.data(), Uint32(docs.size()), P("a.txt").data(), none.data(), none.data()); },
         207, FieldList().AddText(201, "a.txt").Add(202, docs), nullptr, nullptr},
        {"move", [&] { return new CMyMoveFileTask(readme.data(), nullptr, 0, docs.data(), Uint32(docs.size())); }, 208,
         FieldList().AddText(201, "readme.txt").Add(212, docs), "Move file/folder \xD2readme.txt\xD3",
         "Moving: readme.txt..."},
        {"alias", [&] { return new CMyMakeFileAliasTask(P("a.txt").data(), docs.data(), Uint32(docs.size()), old.data(), Uint32(old.size())); },
         209, FieldList().AddText(201, "a.txt").Add(202, docs).Add(212, old), "Make alias of \xD2" "a.txt\xD3",
         "Making link to: a.txt..."},
    };
    // The next index to read for each request type. The record is not cleared between cases, so
    // the second case of type 350 has to look at index 1 or it would be compared with the first
    // one's request.
    std::map<std::uint16_t, std::size_t> seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMyTask* task = c.start();
        // Row and description are read before anything is pumped, so they are the texts a task
        // shows from its start.
        if (c.row) {
            EXPECT_EQ(c.row, Row(task));
        }
        if (c.description) {
            EXPECT_EQ(c.description, Describe(task));
        }
        auto request = Request(c.type, seen[c.type]++);
        ASSERT_TRUE(request);
        // Comparing the encoded form catches a wrong order or integer width as well as a wrong
        // value. The decoded fields are printed only to make a failure readable.
        EXPECT_EQ(c.expected.Encode(), request->data) << peer::Describe(request->fields);
        // Ends one task before the next begins. A refused request satisfies this too, as this test
        // looks at what is sent and not at the outcome.
        ASSERT_TRUE(Gone(task));
    }
}

TEST_F(RequestTaskTest, AccountChangesReachThePeersTable)
{
    LogInToPeer();
    auto abc = P("abc"), cid = P("cid"), kept = P(std::string(1, '\0')), name = P("Ann B"), pw = P("new");
    auto* created = new CMyNewUserTask(P("Cid").data(), cid.data(), pw.data(), kAccess.data());
    ASSERT_TRUE(Gone(created));
    ASSERT_TRUE(accounts.Find("cid"));
    // The extra parentheses keep the macro from taking the commas inside the braces as separate
    // arguments.
    EXPECT_EQ((peer::Account{"Cid", "cid", "new", kAccess}), *accounts.Find("cid"));
    auto* changed = new CMySetUserTask(name.data(), abc.data(), kept.data(), kAccess.data());
    ASSERT_TRUE(Gone(changed));
    EXPECT_EQ((peer::Account{"Ann B", "abc", "pw", kAccess}), *accounts.Find("abc")) << "the password stays";
    auto* deleted = new CMyDeleteUserTask(cid.data());
    ASSERT_TRUE(Gone(deleted));
    EXPECT_FALSE(accounts.Find("cid"));

    // The administrator window's changes: bob deleted, abc renamed, dan new.
    UFieldData* changes = UFieldData::New();
    FieldList expected;
    // Each change is a field list of its own, encoded and stored as one field 101 of the outer
    // list. The same bytes go into expected, so the request must carry them unaltered and in this
    // order.
    auto add = [&](const FieldList& inner) {
        Bytes b = inner.Encode();
        UFieldData::AddField(changes, 101, b.data(), Uint32(b.size()));
        expected.Add(101, b);
    };
    // A lone field 101 with the login deletes that account.
    add(FieldList().Add(101, peer::Complement("bob")));
    // Field 101 names the account as it is now and 105 the login it is to have, which makes this a
    // rename. The single zero byte in 106 keeps the password.
    add(FieldList().Add(101, peer::Complement("abc")).Add(105, peer::Complement("ann")).Add(106, {0}).AddText(102, "Ann").Add(110, Bytes(8)));
    // Without a field 101 there is no existing account to change, so this one is created.
    add(FieldList().Add(105, peer::Complement("dan")).Add(106, peer::Complement("d")).AddText(102, "Dan").Add(110, Bytes(8)));
    auto* saved = new CMySetUserListTask(changes);
    auto request = Request(349);
    ASSERT_TRUE(request);
    EXPECT_EQ(expected.Encode(), request->data);
    ASSERT_TRUE(Gone(saved));
    EXPECT_FALSE(accounts.Find("bob"));
    ASSERT_TRUE(accounts.Find("ann"));
    // The password set up by the fixture has survived both the earlier change and the rename, each
    // of which sent the zero byte in its place.
    EXPECT_EQ("pw", accounts.Find("ann")->password);
    ASSERT_TRUE(accounts.Find("dan"));
}

TEST_F(RequestTaskTest, AccountRepliesFillTheirWindows)
{
    LogInToPeer();
    app->mainWindow = nullptr;
    auto* list = new CMyOpenUserListTask();
    ASSERT_TRUE(Gone(list));
    CMyAdminWin* admin = app->adminWindow;
    ASSERT_TRUE(admin);
    EXPECT_TRUE(admin->IsVisible());
    ASSERT_EQ(3u, admin->GetTree()->GetNodeCount()) << "the root and two accounts";
    // The root is node 1, so the accounts begin at 2.
    const SMyAdminUserInfo* first = admin->GetTree()->GetItem(2);
    EXPECT_EQ("abc", std::string(reinterpret_cast<const char*>(first->edited.Login()), first->edited.LoginLength()));

    // Open already: a second list is ignored.
    ASSERT_TRUE(Gone(new CMyOpenUserListTask()));
    EXPECT_EQ(admin, app->adminWindow.Get());

    auto abc = P("abc"), bob = P("bob");
    auto* open = new CMyOpenUserTask(abc.data());
    // Read before the reply can arrive: an open request starts out at 0 of 10 steps.
    EXPECT_EQ(std::make_pair(0u, 10u), std::make_pair(tasksWin.list.rows[open].done, tasksWin.list.rows[open].total));
    ASSERT_TRUE(Gone(open));
    ASSERT_TRUE(Gone(new CMyOpenUserTask(bob.data())));
    auto editors = EditUserWins();
    ASSERT_EQ(2u, editors.size());
    // The list keeps the newest window first.
    std::sort(editors.begin(), editors.end(),
              [](CMyEditUserWin* a, CMyEditUserWin* b) { return Typed(a->Fields().Login()) < Typed(b->Fields().Login()); });
    // Sorted by login, "abc" comes before "bob", so index 0 is Ann's editor whichever window was
    // opened last.
    EXPECT_EQ("Ann", Typed(editors[0]->Fields().Name()));
    EXPECT_EQ("abc", Typed(editors[0]->Fields().Login()));
    // The placeholder stands for a password the account has. Ann's account has one, and Bob's,
    // checked below, does not.
    EXPECT_TRUE(editors[0]->HasPasswordPlaceholder());
    Uint8 access[8];
    editors[0]->GetAccess(access);
    EXPECT_EQ(0x80, access[0]);
    EXPECT_EQ("bob", Typed(editors[1]->Fields().Login()));
    EXPECT_FALSE(editors[1]->HasPasswordPlaceholder());
    EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(RequestTaskTest, UnreadableAccountListIsAnAlertAndNoWindow)
{
    LogInToPeer();
    // A queued reply is used for the next request of its type in place of the account table's own
    // answer.
    server.QueueReply(348, peer::Reply::Ok()); // a list without a field
    ASSERT_TRUE(Gone(new CMyOpenUserListTask()));
    // The alert is waited for separately, as it need not be up at the moment the task disappears.
    ASSERT_TRUE(PumpUntil([&] { return !alerts.shown.empty(); }));
    EXPECT_EQ("Cannot read account list.", alerts.shown[0].text);
    EXPECT_EQ(nullptr, app->adminWindow);
}

// A refusal with field 100 shows the server's text only and deletes the
// task; a reply that never comes ends it with the network alert.
TEST_F(RequestTaskTest, RefusalsAndTimeOuts)
{
    LogInToPeer();
    auto bob = P("bob");
    struct Case {
        std::uint16_t type;
        std::function<CMyTask*()> start;
    };
    // Four requests that would open a window or change an account if they succeeded, so a failure
    // that is treated as a success leaves something to find.
    const Case cases[] = {
        {351, [&] { return new CMyDeleteUserTask(bob.data()); }},
        {352, [&] { return new CMyOpenUserTask(bob.data()); }},
        {303, [&] { return new CMyGetClientInfoTask(7, bob.data()); }},
        {206, [&] { return new CMyGetFileInfoTask(nullptr, 0, P("readme.txt").data()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        alerts.shown.clear();
        server.QueueReply(c.type, peer::Reply::Error(3, "Not today."));
        CMyTask* task = c.start();
        ASSERT_TRUE(Gone(task));
        // Leaves time for a second alert to appear, so the count of one below really shows that
        // the server's text comes alone.
        PumpFor(20ms);
        ASSERT_EQ(1u, alerts.shown.size());
        EXPECT_EQ("Server Message", alerts.shown[0].title);
        EXPECT_EQ("Not today.", alerts.shown[0].text);

        alerts.shown.clear();
        server.QueueReply(c.type, peer::Reply::Ignore());
        task = c.start();
        // Index 1, because the refused request of this round is still in the record at 0. Seeing
        // this one arrive also makes sure it was sent before the clock is moved.
        ASSERT_TRUE(Request(c.type, 1));
        // One millisecond short of the limit the task must still be waiting, and the single step
        // further below must end it. Together they pin the time-out to its exact value.
        Advance(kTransactReplyTimeout - 1);
        PumpFor(10ms);
        EXPECT_TRUE(app->IsTaskListed(task));
        Advance(1);
        ASSERT_TRUE(Gone(task));
        ASSERT_TRUE(PumpUntil([&] { return !alerts.shown.empty(); }));
        EXPECT_EQ(kAlertNetworkError, alerts.shown[0].id);
        // Empties the record so that the indexes start from 0 again in the next round.
        server.ClearRecord();
    }
    // Neither a refusal nor a time-out may leave a window behind, and this covers all the cases at
    // once.
    EXPECT_TRUE(EditUserWins().empty());
    EXPECT_FALSE(IsWindowOpen<CMyFileInfoWin>());
    EXPECT_TRUE(UserInfoWindows().empty());
}

TEST_F(RequestTaskTest, UserInformationRefillsAnOpenWindowAndDisconnectReachesThePeer)
{
    LogInToPeer();
    auto eve = P("Eve");
    ASSERT_TRUE(Gone(new CMyGetClientInfoTask(7, eve.data())));
    // Asked a second time for the same user, the reply goes into the window already open, so one
    // window is counted below and not two.
    ASSERT_TRUE(Gone(new CMyGetClientInfoTask(7, eve.data())));
    ASSERT_EQ(1u, UserInfoWindows().size());
    EXPECT_EQ("Eve", TitleOf(*UserInfoWindows()[0]));
    EXPECT_EQ(7u, UserInfoWindows()[0]->GetUserID());
    // Option 2 sends the name along as text, which is why the peer's record of the kick holds
    // "Eve". After the kick the peer no longer has user 7 online.
    ASSERT_TRUE(Gone(new CMyDisconnectUserTask(7, eve.data(), 2)));
    EXPECT_FALSE(users.IsOnline(7));
    ASSERT_EQ(1u, users.Kicks().size());
    EXPECT_EQ(2u, users.Kicks()[0].option);
    EXPECT_EQ("Eve", users.Kicks()[0].text);
    EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(RequestTaskTest, FileInformationWindow)
{
    LogInToPeer();
    // 1,234,567 divided by 1,048,576 is about 1.177, and the window is expected to say 1.1M: the
    // short size is cut after one decimal, not rounded to 1.2.
    std::ofstream(folder + "/Docs/big.bin") << std::string(1234567, 'x');
    fs::create_directories(folder + "/Docs/My Drop Box");
    // Written as one word, this name is expected to get icon 401 like the ordinary folder Old,
    // while "My Drop Box" gets 421.
    fs::create_directories(folder + "/Docs/dropbox");
    auto docs = Path({"Docs"});
    struct Case {
        std::string name;
        bool folder;
        Int16 icon;
        std::string size;
    };
    const Case cases[] = {
        {"big.bin", false, 404, "1.1M (1,234,567 bytes)"},
        {"My Drop Box", true, 421, "n/a"},
        {"dropbox", true, 401, "n/a"},
        {"Old", true, 401, "n/a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* task = new CMyGetFileInfoTask(docs.data(), Uint32(docs.size()), P(c.name).data());
        EXPECT_TRUE(task->HoldsPath());
        ASSERT_TRUE(Gone(task));
        CMyFileInfoWin* win = InfoWin();
        ASSERT_TRUE(win);
        EXPECT_EQ(c.folder, win->IsFolder());
        EXPECT_EQ(c.icon, win->GetInfoIconID());
        EXPECT_EQ(c.name, TitleOf(*win));
        EXPECT_EQ(c.name, Str(win->GetItemName()));
        EXPECT_EQ(docs, Bytes(win->GetPath(), win->GetPath() + win->GetPathSize()));
        EXPECT_TRUE(win->IsVisible());
        std::vector<std::string> lines;
        std::string line;
        const std::string text = Str(win->GetInfoText());
        // The lines are separated by carriage returns with none after the last, so one is added to
        // close it. Four returns in the text therefore give five lines, and the size is the third.
        for (char ch : text + "\r")
            if (ch == '\r')
                lines.push_back(line), line.clear();
            else
                line += ch;
        ASSERT_EQ(5u, lines.size()) << text;
        EXPECT_EQ(c.size, lines[2]);
        // InfoWin takes the first window of its kind that it finds, so this one must be gone
        // before the next case looks for its own.
        delete win;
    }
    // A root item: no path for the window.
    ASSERT_TRUE(Gone(new CMyGetFileInfoTask(nullptr, 0, P("readme.txt").data())));
    ASSERT_TRUE(InfoWin());
    EXPECT_EQ(nullptr, InfoWin()->GetPath());
    // The streamed text is evaluated only when the check fails, and then the list is not empty, so
    // reading its first entry is in range.
    EXPECT_TRUE(alerts.shown.empty()) << alerts.shown[0].text;
}

// After each changing request the next listing of exactly the folders it
// names comes from the peer and shows the change; other folders stay cached.
TEST_F(RequestTaskTest, ChangingRequestsMarkTheirListingsStale)
{
    // In the tree layout the application caches every listing itself.
    app->options.fileLayout = kLayoutTree;
    LogInToPeer();
    const Bytes root, docs = Path({"Docs"}), old = Path({"Docs", "Old"});
    auto listAll = [&] {
        List(root);
        List(docs);
        List(old);
    };
    listAll();
    // One request for each of the three folders, as none of them has been listed before.
    ASSERT_EQ(3u, Listings());
    listAll();
    ASSERT_EQ(3u, Listings()) << "fresh listings come from the cache";

    struct Case {
        const char* what;
        std::function<CMyTask*()> start;
        // The folders whose listings this request must drop. The loop below also checks that those
        // not named here are still cached, so a request that marks too much fails as well.
        std::vector<Bytes> stale;
        std::function<bool()> changed;
    };
    // Looks only in the cache and is false when nothing is cached. A negated check would then pass
    // for the wrong reason, so changed is called only after all the folders have been listed
    // again.
    auto has = [&](const Bytes& path, const std::string& name) {
        auto names = Cached(path);
        return names && std::find(names->begin(), names->end(), name) != names->end();
    };
    // The cases build on one another and must keep their order: Fresh is made and then deleted,
    // and a.txt becomes b.txt, gets a comment, moves to Old and is deleted there. A comment does
    // not show in a listing, so that case marks nothing stale and asks the peer's files directly.
    const Case cases[] = {
        {"new folder in the root", [&] { return new CMyNewFolderTask(nullptr, 0, P("Fresh").data()); }, {root},
         [&] { return has(root, "Fresh"); }},
        {"delete in the root", [&] { return new CMyDeleteFileTask(nullptr, 0, P("Fresh").data(), 1); }, {root},
         [&] { return !has(root, "Fresh"); }},
        {"new folder in a subfolder", [&] { return new CMyNewFolderTask(docs.data(), Uint32(docs.size()), P("Sub").data()); },
         {docs}, [&] { return has(docs, "Sub"); }},
        {"rename", [&] { return new CMySetFileInfoTask(docs.data(), Uint32(docs.size()), P("a.txt").data(), P("b.txt").data(), P("").data()); },
         {docs}, [&] { return has(docs, "b.txt") && !has(docs, "a.txt"); }},
        {"comment only", [&] { return new CMySetFileInfoTask(docs.data(), Uint32(docs.size()), P("b.txt").data(), P("").data(), P("hi").data()); },
         {}, [&] { return files->Comment("Docs/b.txt") == "hi"; }},
        {"move", [&] { return new CMyMoveFileTask(P("b.txt").data(), docs.data(), Uint32(docs.size()), old.data(), Uint32(old.size())); },
         {docs, old}, [&] { return has(old, "b.txt") && !has(docs, "b.txt"); }},
        {"alias", [&] { return new CMyMakeFileAliasTask(P("readme.txt").data(), nullptr, 0, docs.data(), Uint32(docs.size())); },
         {docs}, [&] { return has(docs, "readme.txt"); }},
        {"delete in a subfolder", [&] { return new CMyDeleteFileTask(old.data(), Uint32(old.size()), P("b.txt").data(), 0); },
         {old}, [&] { return !has(old, "b.txt"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Gone(c.start()));
        EXPECT_TRUE(alerts.shown.empty()) << alerts.shown[0].text;
        for (const Bytes& path : {root, docs, old}) {
            const bool stale = std::find(c.stale.begin(), c.stale.end(), path) != c.stale.end();
            // Checked before listing again, because listAll would fill the gaps and hide which
            // listings had been dropped.
            EXPECT_EQ(!stale, Cached(path).has_value()) << peer::Hex(path);
        }
        const size_t before = Listings();
        listAll();
        // Only the dropped listings are fetched: two more requests after the move, which touches
        // both folders, and none after the comment.
        EXPECT_EQ(before + c.stale.size(), Listings());
        EXPECT_TRUE(c.changed());
    }
}

// The root's listing is stale after a change in it, however the root's
// path is given.
TEST_F(RequestTaskTest, RootGivenAsAnEmptyPathIsMarkedStaleToo)
{
    app->options.fileLayout = kLayoutTree;
    LogInToPeer();
    List({});
    // Makes sure a listing was there to lose, or the last check would pass without the request
    // having done anything.
    ASSERT_TRUE(Cached({}));
    // A path list encoded with no levels in it, where the other tests give the root as a null
    // pointer with size 0. Both must lead to the same cached listing.
    const Bytes emptyPath = Path({});
    ASSERT_TRUE(Gone(new CMyNewFolderTask(emptyPath.data(), Uint32(emptyPath.size()), P("X").data())));
    EXPECT_FALSE(Cached({}));
}

} // namespace

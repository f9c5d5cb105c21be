// Bookmarks saved from the current connection (Ctrl+D) and from the
// connect window's "Save...": the name proposed, the folder the dialog
// starts in, the file written (460 bytes, owner only) and the Servers
// window's bookmarks scanned again.
#include "CommandFixture.h"
#include "tests/serverwindows/ServerListFixture.h"

#include "client/app/commands/MyBookmarkSave.h"
#include "framework/base/UError.h"
#include "framework/base/UFileSys.h"
#include "framework/views/CFileDialog.h"
#include "tests/support/ModalSteps.h"

#include <sys/stat.h>

namespace {

// The save dialog as the user answers it: what it was asked, and the file
// chosen (empty: Cancel).
struct SaveDialog {
    // Cancelled runs count too, which tells a dialog that was cancelled from one that was not
    // shown.
    int runs = 0;
    std::string folder; // "" when it started in its own default
    std::string name, prompt;
    std::string answer;
};
// Global because UFileSys takes a plain function, which can carry no state of its own; SetUp
// replaces it before each test.
SaveDialog gSave;

// Answers at once instead of showing a dialog. The arguments are copied into strings so a test can
// read them after the call, and a null reference or null path is recorded as an empty folder.
SFileRef* RunSave(const SFileRef* folder, CPstr name, CPstr prompt)
{
    ++gSave.runs;
    gSave.folder = folder && folder->path ? folder->path : "";
    gSave.name = Str(name);
    gSave.prompt = Str(prompt);
    if (gSave.answer.empty())
        return nullptr;
    return UFileSys::NewRefFromPath(gSave.answer.data(), Uint32(gSave.answer.size()));
}

struct Bookmark {
    std::string address, login, password;
    Uint32 size = 0;
    unsigned mode = 0;
};

// A file that does not exist gives size and mode 0, and bytes that do not decode leave the three
// strings empty, so the caller's comparisons fail with readable values.
Bookmark ReadBack(const std::string& path)
{
    Bookmark b;
    std::ifstream in(path, std::ios::binary);
    std::vector<Uint8> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    b.size = Uint32(bytes.size());
    struct stat st {};
    // The mask drops the file type and keeps the permission bits, so the result compares directly
    // with 0600.
    if (stat(path.c_str(), &st) == 0)
        b.mode = st.st_mode & 0777;
    // Pascal strings: one length byte and up to 255 characters.
    Uint8 a[256] = {}, l[256] = {}, p[256] = {};
    if (CMyBookmarkFile::Decode(bytes.data(), b.size, a, l, p)) {
        b.address = Str(a);
        b.login = Str(l);
        b.password = Str(p);
    }
    return b;
}

struct BookmarkCommandTest : ServerListTest {
    void SetUp() override
    {
        ServerListTest::SetUp();
        gSave = SaveDialog{};
        UFileSys::SetFileDialogProcs(nullptr, RunSave);
        // The script and its counter are static and outlive a test, so they are cleared on the way
        // in as well as out.
        LoginUser::script.Clear();
        LoginUser::made = 0;
    }
    void TearDown() override
    {
        LoginUser::script.Clear();
        // The procedures are global too; taking them out also undoes the CFileDialog::Install of
        // the test that uses the real dialog.
        UFileSys::SetFileDialogProcs(nullptr, nullptr);
        ServerListTest::TearDown();
    }
    // Waits for the user list as well as the login, so a test starts with both in place.
    void LogInAs(const std::string& l, const std::string& p)
    {
        ConnectToPeer(l, p);
        ASSERT_TRUE(PumpUntil([&] { return app->IsLoggedIn() && userList.users.setUsers > 0; }));
    }
    // Just the path: a folder, a plain file or nothing may stand there, and the tests vary it.
    std::string Bookmarks() const { return programFolder.path + "/Bookmarks"; }
};

} // namespace

TEST(BookmarkName, TheExtensionAlwaysFits)
{
    // A Pascal string holds 255 characters and ".mbm" takes 4, which leaves 251 for the base: 251
    // is kept whole, 252 loses one character and 255 loses four.
    struct Case {
        size_t base;
        size_t kept;
    } cases[] = {{0, 0}, {3, 3}, {251, 251}, {252, 251}, {255, 251}};
    for (const Case& c : cases) {
        const std::string base(c.base, 'h');
        Uint8 out[256];
        MyBookmarkSave::ProposedName(P(base).data(), out);
        EXPECT_EQ(base.substr(0, c.kept) + ".mbm", Str(out)) << c.base;
    }
}

TEST_F(BookmarkCommandTest, SaveBookmarkWritesTheCurrentServer)
{
    const std::string address = "127.0.0.1:" + std::to_string(port);
    struct Case {
        const char* serverName;
        const char* bookmarks; // "dir", "file" or "none"
        bool chosen;
        const char* proposed;  // null: "<address>.mbm" made valid
    } cases[] = {
        {"Demo", "dir", true, "Demo.mbm"},
        {"", "dir", true, nullptr},         // named by its address, port and all
        {"Demo", "none", true, "Demo.mbm"}, // the dialog starts in its own default
        {"Demo", "file", true, "Demo.mbm"},
        {"Demo", "dir", false, "Demo.mbm"}, // cancelled: nothing written
    };
    // One login serves all rows; what changes is the server's name, what stands at Bookmarks and
    // the dialog's answer.
    LogInAs("guest", "s3cret");
    MakeList();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.serverName) + "/" + c.bookmarks);
        // Without this a row would inherit the folder or file of the row before, and "none" would
        // not be none.
        fs::remove_all(Bookmarks());
        if (std::string(c.bookmarks) == "dir")
            fs::create_directories(Bookmarks());
        else if (std::string(c.bookmarks) == "file")
            std::ofstream(Bookmarks()) << "x";
        app->SetServerName(P(c.serverName).data());
        // A new name per row, so the cancelled row cannot find a file an earlier row wrote.
        const std::string target = programFolder.path + "/saved" + std::to_string(++n) + ".mbm";
        gSave.answer = c.chosen ? target : "";
        const int runs = gSave.runs;
        bool failed = false;
        try {
            app->HandleKeyCommand(kCmdSaveBookmark, nullptr);
        } catch (const SError&) {
            failed = true; // the rescan cannot make "Bookmarks" where a file stands
        }
        // The write comes before the rescan, so the row that fails here still has its bookmark
        // read back and checked below.
        EXPECT_EQ(c.chosen && std::string(c.bookmarks) == "file", failed);
        ASSERT_EQ(runs + 1, gSave.runs);
        EXPECT_EQ("Save Bookmark As:", gSave.prompt);
        std::string proposed = c.proposed ? c.proposed : address + ".mbm";
        // A colon becomes a dash: an address ending in ":6000" is proposed with "-6000.mbm". The
        // other names hold no colon and pass unchanged.
        std::replace(proposed.begin(), proposed.end(), ':', '-');
        EXPECT_EQ(proposed, gSave.name);
        // The dialog is given the folder only if it is a real directory; a plain file of that name
        // counts as none.
        EXPECT_EQ(std::string(c.bookmarks) == "dir" ? Bookmarks() : "", gSave.folder);
        if (!c.chosen) {
            EXPECT_FALSE(fs::exists(target));
            continue;
        }
        const Bookmark b = ReadBack(target);
        EXPECT_EQ(460u, b.size);
        EXPECT_EQ(0600u, b.mode);
        EXPECT_EQ(address, b.address) << "the port is written even when it is the default";
        EXPECT_EQ("guest", b.login);
        EXPECT_EQ("s3cret", b.password);
    }
}

TEST_F(BookmarkCommandTest, NothingToSaveWithoutALogin)
{
    gSave.answer = programFolder.path + "/x.mbm";
    // Before any login first, then after one that has ended; neither may bring up the dialog, so a
    // single count covers both.
    app->HandleKeyCommand(kCmdSaveBookmark, nullptr);
    LogInAs("", "");
    app->Disconnect();
    app->DoSaveBookmark();
    EXPECT_EQ(0, gSave.runs);
}

TEST_F(BookmarkCommandTest, ASavedBookmarkAppearsInTheServersWindow)
{
    LogInAs("", "");
    MakeList();
    app->SetServerName(P("Demo").data());
    // The list was made before this file exists, so the entry can appear only through a new scan.
    gSave.answer = Bookmarks() + "/Demo.mbm";
    SHitRecord hit;
    hit.id = kCmdSaveBookmark;
    hit.type = kHitAction;
    // The same command as a hit from the Servers window, the other road besides the key.
    app->HandleViewHit(list->GetWindow(), &hit);
    EXPECT_EQ((std::vector<std::string>{"Bookmarks", "  Demo"}), Shown());
}

TEST_F(BookmarkCommandTest, TheConnectWindowSavesWhatIsTypedAndStays)
{
    MakeList();
    const std::string longServer(255, 's');
    std::vector<std::string> proposed;
    LoginUser::script.PlayEach<CMyLoginWin>(&LoginUser::made);
    LoginUser::script
        .Press(CMyLoginWin::kHitSave) // an empty Server field
        .Then([&](CWindow& w) {
            // Every save overwrites gSave.name, so it is collected in the step right after the
            // press. The first answer is empty, which cancels that save and leaves the window up.
            proposed.push_back(gSave.name);
            LoginUser::Fill(w, "10.0.0.9:6000", "ann", "pw");
            gSave.answer = Bookmarks() + "/Nine.mbm";
        })
        .Press(CMyLoginWin::kHitSave)
        .Then([&](CWindow& w) {
            proposed.push_back(gSave.name);
            Type(LoginUser::Win(w).GetServerField(), longServer);
            gSave.answer = "";
        })
        .Press(CMyLoginWin::kHitSave)
        .Then([&](CWindow&) { proposed.push_back(gSave.name); })
        .Press(CMyLoginWin::kHitCancel);
    app->ShowConnectWin(nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(1, LoginUser::made) << "one window through every save";
    ASSERT_EQ(3u, proposed.size());
    EXPECT_EQ("Untitled.mbm", proposed[0]);
    EXPECT_EQ("10.0.0.9-6000.mbm", proposed[1]);
    // The 255 typed characters are cut to 251, as for any proposed name.
    EXPECT_EQ(longServer.substr(0, 251) + ".mbm", proposed[2]);
    const Bookmark b = ReadBack(Bookmarks() + "/Nine.mbm");
    EXPECT_EQ("10.0.0.9:6000", b.address);
    EXPECT_EQ("ann", b.login);
    EXPECT_EQ("pw", b.password);
    EXPECT_EQ(0600u, b.mode);
    EXPECT_EQ((std::vector<std::string>{"Bookmarks", "  Nine"}), Shown());
    EXPECT_EQ(0u, server.RequestsOfType(107).size()) << "saving connects nowhere";
}

// The program's own save dialog, answered with Return.
TEST_F(BookmarkCommandTest, ReturnInTheSaveDialogSavesInBookmarks)
{
    LogInAs("guest", "");
    MakeList();
    app->SetServerName(P("Demo").data());
    // From here the program's own dialog takes RunSave's place and gSave is not used.
    CFileDialog::Install();
    auto* display = static_cast<platform::display::OffscreenDisplay*>(UWindow::GetDisplay());
    ModalSteps driver(*this, *display);
    std::string folder;
    Uint32 proposed = 0;
    // The step is set up ahead because the key command below does not return until the dialog is
    // answered. Folder and name length are read before Return, while the dialog still exists.
    driver.Run({{[](CWindow* w) { return dynamic_cast<CFileDialog*>(w) != nullptr; },
                 [&](CWindow* w) {
                     auto* d = dynamic_cast<CFileDialog*>(w);
                     folder = d->GetFolder();
                     proposed = d->GetNameField()->GetTextLength();
                     driver.Key(w, kKeyCodeReturn, '\r');
                 }}});
    app->HandleKeyCommand(kCmdSaveBookmark, nullptr);
    EXPECT_EQ(Bookmarks(), folder);
    EXPECT_EQ(8u, proposed) << "Demo.mbm";
    const Bookmark b = ReadBack(Bookmarks() + "/Demo.mbm");
    EXPECT_EQ(460u, b.size);
    EXPECT_EQ(0600u, b.mode);
    EXPECT_EQ("127.0.0.1:" + std::to_string(port), b.address);
    EXPECT_EQ((std::vector<std::string>{"Bookmarks", "  Demo"}), Shown());
}

// A bookmark that cannot be written is shown as its error, and the connect
// window stays with what was typed, for another try.
TEST_F(BookmarkCommandTest, AFailedWriteShowsItsErrorAndTheConnectWindowStays)
{
    // Lets the write's error arrive as a recorded alert that the test can count.
    alerts.InstallErrorAlerts();
    std::string kept;
    LoginUser::script.PlayEach<CMyLoginWin>(&LoginUser::made);
    LoginUser::script
        .Then([&](CWindow& w) {
            LoginUser::Fill(w, "10.0.0.9", "ann", "pw");
            gSave.answer = programFolder.path + "/missing/Nine.mbm";
        })
        .Press(CMyLoginWin::kHitSave)
        .Then([&](CWindow& w) {
            Uint8 a[256], l[256], p[256];
            LoginUser::Win(w).GetFields(a, l, p);
            // Read after the failed save, and joined so one comparison covers all three fields.
            kept = Str(a) + "|" + Str(l) + "|" + Str(p);
            gSave.answer = programFolder.path + "/Nine.mbm";
        })
        .Press(CMyLoginWin::kHitSave)
        .Press(CMyLoginWin::kHitCancel);
    app->ShowConnectWin(nullptr, nullptr, nullptr, 0);
    EXPECT_TRUE(LoginUser::script.Finished());
    EXPECT_EQ(1, LoginUser::made);
    FakeAlerts::RemoveErrorAlerts();
    // Two saves but one error: the second try, from the same window, goes through.
    EXPECT_EQ(1u, alerts.Errors().size()) << "the write's error";
    EXPECT_EQ("10.0.0.9|ann|pw", kept);
    // A save does not create the folders on the way to its target.
    EXPECT_FALSE(fs::exists(programFolder.path + "/missing"));
    // Typed without a port and written that way, unlike a bookmark of the current connection.
    EXPECT_EQ("10.0.0.9", ReadBack(programFolder.path + "/Nine.mbm").address);
}

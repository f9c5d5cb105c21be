// The real program on a private Xvfb, logged in to the peer (server 190,
// rights 2 and 14 to 17), driven by xdotool on a bare server and under openbox:
// Ctrl-L opens "Mirolan Administrator" (compared with its reference
// picture), a click on a right's box and Save with the confirmation's
// Return make the peer receive the change list; Ctrl-O, a login and Return
// open the account's "Edit Account" window from the peer's 352 reply, and
// Cancel closes it; a new account typed into the window's dialog is saved.
// MIROLAN_KEEP_SHOTS=folder keeps the captures.
#include "tests/peer/AccountTable.h"
#include "tests/peer/LoginScript.h"
#include "tests/peer/MirolanServer.h"
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

struct AdminProgramTest : ::testing::TestWithParam<bool> {
    ProgramRun run{"mirolan-admin-", {"1280x900x24"}};
    fs::path top;
    peer::MirolanServer server;
    peer::AccountTable accounts{{{"Ann", "ann", "pw", {0x80}}, {"Bob", "bob", "", {0, 0x40}}}};
    std::uint16_t port = 0;

    void SetUp() override
    {
        std::vector<std::string> tools = {"xdotool", "xwininfo", "import", "compare"};
        if (GetParam())
            tools.push_back("openbox");
        const std::string skip = run.Prepare(tools);
        if (!skip.empty())
            GTEST_SKIP() << skip;
        top = run.top;
        ASSERT_TRUE(run.StartDisplay());
        if (GetParam()) {
            ASSERT_TRUE(run.StartOpenbox()) << "openbox did not start\n" << run.Log("openbox.log");
        }
        peer::LoginScript login;
        login.serverVersion = 190;
        login.serverName = "Accounts";
        login.noAgreement = true;
        // The account rights, and "Can Download Files" (2) so that its box,
        // the first, can be changed.
        std::array<std::uint8_t, 8> rights{};
        rights[0] = 0x20; // 2
        rights[1] = 0x03; // 14, 15
        rights[2] = 0xC0; // 16, 17
        login.access = rights;
        peer::InstallLoginScript(server, login);
        accounts.Install(server);
        port = server.Start();
    }
    void TearDown() override
    {
        run.Stop();
        server.Stop();
    }

    int Run(const std::vector<std::string>& args, std::string* output = nullptr) { return run.Tool(args, output); }
    template <class F>
    static bool WaitUntil(F done, std::chrono::milliseconds limit = 20000ms)
    {
        return ProgramRun::WaitUntil(done, limit);
    }
    std::string WindowNamed(const std::string& name) { return run.Window(name); }
    bool Origin(const std::string& window, int& x, int& y) { return run.Origin(window, x, y); }
    bool Focused(const std::string& window) { return run.Focus(window); }
    void Click(int x, int y)
    {
        Run({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"});
    }
    void Keep(const std::string& window, const std::string& name)
    {
        if (const char* keep = std::getenv("MIROLAN_KEEP_SHOTS"))
            Run({"import", "-window", window,
                 (fs::path(keep) / (name + (GetParam() ? "-openbox" : "-bare") + ".png")).string()});
    }
    long Difference(const std::string& window, const fs::path& reference)
    {
        const std::string shot = (top / "shot.png").string();
        if (Run({"import", "-window", window, shot}) != 0)
            return -1;
        // compare writes the count to stderr
        std::string out;
        Run({"sh", "-c", "compare -metric AE -fuzz 8% '" + shot + "' '" + reference.string() + "' null: 2>&1"}, &out);
        try {
            return std::stol(out);
        } catch (...) {
            return -1;
        }
    }
};

} // namespace

TEST_P(AdminProgramTest, AdministerSaveAndOpenAnAccount)
{
    const pid_t client =
        run.StartProgram({"mirolan://admin:secret@127.0.0.1:" + std::to_string(port)}, "client.log", run.DisplayName());
    ASSERT_GT(client, 0);
    ASSERT_TRUE(server.WaitForRequest(300, 20000ms).has_value()) << "logged in";
    std::string toolbar;
    ASSERT_TRUE(WaitUntil([&] { return !(toolbar = WindowNamed("Mirolan Connect")).empty(); }));
    ASSERT_TRUE(Focused(toolbar));
    Run({"xdotool", "key", "ctrl+l"});
    std::string admin;
    ASSERT_TRUE(WaitUntil([&] { return !(admin = WindowNamed("Mirolan Administrator")).empty(); }));
    ASSERT_TRUE(server.WaitForRequest(348, 1000ms).has_value());
    ASSERT_TRUE(Focused(admin));
    int x = 0, y = 0;
    ASSERT_TRUE(Origin(admin, x, y));

    const char* source = std::getenv("MIROLAN_SOURCE_DIR");
    ASSERT_NE(nullptr, source);
    const fs::path reference = fs::path(source) / "tests" / "adminwindows" / "reference" / "administrator.png";
    long difference = -1;
    const bool same = WaitUntil([&] { return (difference = Difference(admin, reference)) >= 0 && difference < 100; },
                                10000ms);
    if (!same)
        fs::copy_file(top / "shot.png", fs::temp_directory_path() / "administrator-actual.png",
                      fs::copy_options::overwrite_existing);
    EXPECT_TRUE(same) << difference << " pixels differ; the picture is in the temporary folder";
    Keep(admin, "administrator");

    // The root is selected: "Can Download Files" for every account, then
    // Save and the confirmation's Return.
    Click(x + 313, y + 65);
    Click(x + 305, y + 401);
    std::string question;
    ASSERT_TRUE(WaitUntil([&] { return !(question = WindowNamed("Save")).empty(); }));
    ASSERT_TRUE(Focused(question));
    Run({"xdotool", "key", "Return"});
    auto saved = server.WaitForRequest(349, 20000ms);
    ASSERT_TRUE(saved.has_value());
    peer::FieldList expected;
    expected.Add(101, peer::FieldList()
                          .Add(101, peer::Complement("ann"))
                          .Add(105, peer::Complement("ann"))
                          .Add(106, peer::Bytes{0})
                          .AddText(102, "Ann")
                          .Add(110, peer::Bytes{0xA0, 0, 0, 0, 0, 0, 0, 0})
                          .Encode());
    expected.Add(101, peer::FieldList()
                          .Add(101, peer::Complement("bob"))
                          .Add(105, peer::Complement("bob"))
                          .AddText(102, "Bob")
                          .Add(110, peer::Bytes{0x20, 0x40, 0, 0, 0, 0, 0, 0})
                          .Encode());
    EXPECT_EQ(expected.Encode(), saved->data);
    ASSERT_TRUE(WaitUntil([&] { return accounts.Find("bob") && accounts.Find("bob")->access[0] == 0x20; }));

    // Ctrl-O, a login and Return: the account in its editor; Cancel closes it.
    ASSERT_TRUE(Focused(admin));
    Run({"xdotool", "key", "ctrl+o"});
    std::string open;
    ASSERT_TRUE(WaitUntil([&] { return !(open = WindowNamed("Open Account")).empty(); }));
    ASSERT_TRUE(Focused(open));
    Run({"xdotool", "type", "--delay", "40", "bob"});
    Run({"xdotool", "key", "Return"});
    ASSERT_TRUE(server.WaitForRequest(352, 20000ms).has_value());
    std::string editor;
    ASSERT_TRUE(WaitUntil([&] { return !(editor = WindowNamed("Edit Account")).empty(); }));
    ASSERT_TRUE(Focused(editor));
    Keep(editor, "edit-account");
    int ex = 0, ey = 0;
    ASSERT_TRUE(Origin(editor, ex, ey));
    Click(ex + 175, ey + 363);
    EXPECT_TRUE(WaitUntil([&] { return WindowNamed("Edit Account").empty(); }));
    EXPECT_TRUE(server.RequestsOfType(353).empty());

    // New Account in the administrator window: a name and a login typed
    // into its dialog, Return; then Save sends the creation.
    ASSERT_TRUE(Focused(admin));
    Click(x + 15, y + 15);
    std::string dialog;
    ASSERT_TRUE(WaitUntil([&] { return !(dialog = WindowNamed("New Account")).empty(); }));
    ASSERT_TRUE(Focused(dialog));
    int dx = 0, dy = 0;
    ASSERT_TRUE(Origin(dialog, dx, dy));
    Run({"xdotool", "type", "--delay", "40", "Eve"});
    Click(dx + 200, dy + 63);
    Run({"xdotool", "type", "--delay", "40", "eve"});
    Keep(dialog, "new-account");
    Run({"xdotool", "key", "Return"});
    ASSERT_TRUE(WaitUntil([&] { return WindowNamed("New Account").empty(); }));
    ASSERT_TRUE(Focused(admin));
    Click(x + 305, y + 401);
    ASSERT_TRUE(WaitUntil([&] { return !(question = WindowNamed("Save")).empty(); }));
    ASSERT_TRUE(Focused(question));
    Run({"xdotool", "key", "Return"});
    ASSERT_TRUE(WaitUntil([&] { return accounts.Find("eve").has_value(); }));
    EXPECT_EQ("Eve", accounts.Find("eve")->name);
    EXPECT_EQ(20u, accounts.Find("eve")->password.size()) << "the dialog's fresh password";
}

INSTANTIATE_TEST_SUITE_P(Display, AdminProgramTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "UnderOpenbox" : "BareServer";
                         });

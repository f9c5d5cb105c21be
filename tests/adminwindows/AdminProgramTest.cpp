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
        const std::string skip = run.Prepare({"xdotool", "xwininfo", "import", "compare"}, GetParam());
        if (!skip.empty())
            GTEST_SKIP() << skip;
        top = run.top;
        ASSERT_TRUE(run.StartDesktop(GetParam())) << "no display, or openbox did not start\n" << run.Log("openbox.log");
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

};

} // namespace

TEST_P(AdminProgramTest, AdministerSaveAndOpenAnAccount)
{
    const pid_t client =
        run.StartProgram({"mirolan://admin:secret@127.0.0.1:" + std::to_string(port)}, "client.log", run.DisplayName());
    ASSERT_GT(client, 0);
    ASSERT_TRUE(server.WaitForRequest(300, 20000ms).has_value()) << "logged in";
    std::string toolbar;
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return !(toolbar = run.Window("Mirolan Connect")).empty(); }));
    ASSERT_TRUE(run.Focus(toolbar));
    run.Tool({"xdotool", "key", "ctrl+l"});
    std::string admin;
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return !(admin = run.Window("Mirolan Administrator")).empty(); }));
    ASSERT_TRUE(server.WaitForRequest(348, 1000ms).has_value());
    ASSERT_TRUE(run.Focus(admin));
    int x = 0, y = 0;
    ASSERT_TRUE(run.Origin(admin, x, y));

    const char* source = std::getenv("MIROLAN_SOURCE_DIR");
    ASSERT_NE(nullptr, source);
    const fs::path reference = fs::path(source) / "tests" / "adminwindows" / "reference" / "administrator.png";
    long difference = -1;
    EXPECT_TRUE(run.LooksLike(admin, reference, "administrator-actual.png", difference))
        << difference << " pixels differ; the picture is in the temporary folder";
    run.Keep(admin, "administrator");

    // The root is selected: "Can Download Files" for every account, then
    // Save and the confirmation's Return.
    run.Click(x + 313, y + 65);
    run.Click(x + 305, y + 401);
    std::string question;
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return !(question = run.Window("Save")).empty(); }));
    ASSERT_TRUE(run.Focus(question));
    run.Tool({"xdotool", "key", "Return"});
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
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return accounts.Find("bob") && accounts.Find("bob")->access[0] == 0x20; }));

    // Ctrl-O, a login and Return: the account in its editor; Cancel closes it.
    ASSERT_TRUE(run.Focus(admin));
    run.Tool({"xdotool", "key", "ctrl+o"});
    std::string open;
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return !(open = run.Window("Open Account")).empty(); }));
    ASSERT_TRUE(run.Focus(open));
    run.Tool({"xdotool", "type", "--delay", "40", "bob"});
    run.Tool({"xdotool", "key", "Return"});
    ASSERT_TRUE(server.WaitForRequest(352, 20000ms).has_value());
    std::string editor;
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return !(editor = run.Window("Edit Account")).empty(); }));
    ASSERT_TRUE(run.Focus(editor));
    run.Keep(editor, "edit-account");
    int ex = 0, ey = 0;
    ASSERT_TRUE(run.Origin(editor, ex, ey));
    run.Click(ex + 175, ey + 363);
    EXPECT_TRUE(ProgramRun::WaitUntil([&] { return run.Window("Edit Account").empty(); }));
    EXPECT_TRUE(server.RequestsOfType(353).empty());

    // New Account in the administrator window: a name and a login typed
    // into its dialog, Return; then Save sends the creation.
    ASSERT_TRUE(run.Focus(admin));
    run.Click(x + 15, y + 15);
    std::string dialog;
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return !(dialog = run.Window("New Account")).empty(); }));
    ASSERT_TRUE(run.Focus(dialog));
    int dx = 0, dy = 0;
    ASSERT_TRUE(run.Origin(dialog, dx, dy));
    run.Tool({"xdotool", "type", "--delay", "40", "Eve"});
    run.Click(dx + 200, dy + 63);
    run.Tool({"xdotool", "type", "--delay", "40", "eve"});
    run.Keep(dialog, "new-account");
    run.Tool({"xdotool", "key", "Return"});
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return run.Window("New Account").empty(); }));
    ASSERT_TRUE(run.Focus(admin));
    run.Click(x + 305, y + 401);
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return !(question = run.Window("Save")).empty(); }));
    ASSERT_TRUE(run.Focus(question));
    run.Tool({"xdotool", "key", "Return"});
    ASSERT_TRUE(ProgramRun::WaitUntil([&] { return accounts.Find("eve").has_value(); }));
    EXPECT_EQ("Eve", accounts.Find("eve")->name);
    EXPECT_EQ(20u, accounts.Find("eve")->password.size()) << "the dialog's fresh password";
}

INSTANTIATE_TEST_SUITE_P(Display, AdminProgramTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "UnderOpenbox" : "BareServer";
                         });

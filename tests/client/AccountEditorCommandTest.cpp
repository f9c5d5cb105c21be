// The account editor's commands: New Account's rights and fresh password,
// Open Account's login, Save and Delete at the peer byte for byte, and the
// editor waiting hidden until the server's answer.
#include "CommandFixture.h"

#include "client/app/commands/MyRandomText.h"
#include "client/windows/admin/CMyEditUserWin.h"
#include "client/windows/admin/CMyOpenUserWin.h"

#include <cstring>

namespace {

// Stands in for the editor window: the commands read and write plain members that a test can set
// or check directly. Editors list themselves in made while they live, so a shrinking list shows
// that a command deleted one.
struct Editor : CMyEditUserWin {
    static inline std::vector<Editor*> made;
    std::string name, login, password;
    std::array<Uint8, 8> access{};
    bool placeholder = false, deleteHidden = false, tooLong = false;
    Editor() { made.push_back(this); }
    ~Editor() override { std::erase(made, this); }
    void SetAccount(CPstr n, CPstr l, const Uint8* a, bool p) override
    {
        name = Str(n), login = Str(l), placeholder = p;
        std::copy_n(a, 8, access.begin());
    }
    void SetAccess(const Uint8* a) override { std::copy_n(a, 8, access.begin()); }
    void GetAccess(Uint8* out) override { std::copy_n(access.begin(), 8, out); }
    // A null argument leaves its field as it was, so a caller can set the password without
    // touching name or login.
    void SetFields(CPstr n, CPstr l, CPstr p) override
    {
        if (n) name = Str(n);
        if (l) login = Str(l);
        if (p) password = Str(p);
    }
    // A false return leaves the three buffers unwritten. Otherwise each text is cut to 31
    // characters, so a login of 40 reaches the save command as 31.
    bool GetFields(Pstr n, Pstr l, Pstr p) override
    {
        if (tooLong)
            return false;
        SetPstr(n, name.substr(0, 31));
        SetPstr(l, login.substr(0, 31));
        SetPstr(p, password.substr(0, 31));
        return true;
    }
    bool HasPasswordPlaceholder() override { return placeholder; }
    void HideDeleteButton() override { deleteHidden = true; }
};

// Make hands the script to the dialog before returning it, so the steps are ready when the command
// runs the dialog. The counters are static because a test holds no pointer to a dialog that a
// command made.
struct OpenDialog : CMyOpenUserWin {
    static inline DialogScript script;
    static inline int made = 0, updates = 0;
    std::string login;
    void GetLogin(Pstr out) override { SetPstr(out, login); }
    void UpdateButtons() override { ++updates; }
    static CMyOpenUserWin* Make()
    {
        ++made;
        auto* w = new OpenDialog;
        script.Play(w);
        return w;
    }
};

struct AccountEditorCommandTest : CommandTest {
    void SetUp() override
    {
        CommandTest::SetUp();
        Editor::made.clear();
        OpenDialog::made = OpenDialog::updates = 0;
        OpenDialog::script.Clear();
        CMyEditUserWin::SetMaker([](CWindow*) -> CMyEditUserWin* { return new Editor; });
        CMyOpenUserWin::SetMaker(OpenDialog::Make);
        LogInToPeer();
        GrantAll();
    }
    void TearDown() override
    {
        // Deleting an editor erases it from made, so the loop ends once the list is empty; a
        // range-for would walk a vector that changes under it.
        while (!Editor::made.empty())
            delete Editor::made.back();
        CMyEditUserWin::SetMaker(nullptr);
        CMyOpenUserWin::SetMaker(nullptr);
        CommandTest::TearDown();
    }
    // Builds an editor directly, without any command. hasPassword sets the placeholder, which on a
    // save means that the password is unchanged. TearDown deletes the editor if no command has
    // done so.
    Editor* Existing(const std::string& login, bool hasPassword)
    {
        auto* e = new Editor;
        e->name = "Bob";
        e->login = login;
        e->placeholder = hasPassword;
        e->access = {0x80, 0, 0, 0, 0, 0, 0, 0};
        e->SetVisible(1);
        return e;
    }
};

peer::Bytes Bytes(const std::string& s) { return peer::Bytes(s.begin(), s.end()); }

} // namespace

TEST_F(AccountEditorCommandTest, NewAccountCopiesOnlyTheListedRightsTheCreatorHasWithAFreshPassword)
{
    std::fill(std::begin(app->accessBits), std::end(app->accessBits), 0);
    // Bits count from the top of each byte: 2 and 3 are 0x20 and 0x10 in byte 0, 14 is 0x02 in
    // byte 1, 26 is 0x20 in byte 3. The creator thus holds 0x30, 0x02, 0, 0x20, of which 3 and 14
    // must not reach the new account.
    for (Uint32 bit : {14u, 2u, 26u, 3u})
        app->accessBits[bit / 8] |= Uint8(0x80 >> (bit % 8));
    app->serverVersion = 150; // no version gate here
    Hit(nullptr, kCmdNewAccount);
    Hit(nullptr, kCmdNewAccount);
    ASSERT_EQ(2u, Editor::made.size());
    Editor* e = Editor::made[0];
    EXPECT_EQ((std::array<Uint8, 8>{0x20, 0, 0, 0x20, 0, 0, 0, 0}), e->access) << "bits 2 and 26 only";
    EXPECT_TRUE(e->IsNewAccount());
    EXPECT_TRUE(e->deleteHidden);
    EXPECT_EQ("New Account", TitleOf(*e));
    EXPECT_TRUE(e->IsVisible());
    EXPECT_TRUE(e->name.empty() && e->login.empty());
    const std::string alphabet = MyRandomText::kAlphabet;
    for (Editor* made : Editor::made) {
        ASSERT_EQ(20u, made->password.size());
        EXPECT_EQ(std::string::npos, made->password.find_first_not_of(alphabet)) << made->password;
    }
    EXPECT_NE(Editor::made[0]->password, Editor::made[1]->password);

    // Refused without bit 14; a beep when not logged in.
    Revoke(14);
    Hit(nullptr, kCmdNewAccount);
    EXPECT_EQ((std::vector<std::string>{"You are not allowed to create new accounts."}), ordered.Texts());
    app->ResetSession();
    // Read after the reset, so that only the beep of the command below is counted.
    const int bells = Bells();
    Hit(nullptr, kCmdNewAccount);
    EXPECT_EQ(bells + 1, Bells());
}

// 12,400 characters over 62 letters give 200 each, with a standard deviation of about 14. The
// bounds 120 and 300 lie more than five deviations away, so a fair draw practically never fails
// here.
TEST(RandomText, EveryCharacterIsDrawnEvenlyFromTheSixtyTwo)
{
    std::map<char, int> counts;
    Uint8 text[62 * 200];
    MyRandomText::Make(text, sizeof text);
    for (Uint8 c : text)
        counts[char(c)]++;
    EXPECT_EQ(62u, counts.size());
    for (auto& [c, n] : counts) {
        EXPECT_NE(nullptr, std::strchr(MyRandomText::kAlphabet, c));
        EXPECT_GT(n, 120) << c; // expected 200 each; a biased draw starves some
        EXPECT_LT(n, 300) << c;
    }
}

TEST_F(AccountEditorCommandTest, OpenAccountSendsTheFirst31CharactersAsTyped)
{
    int bells = 0;
    OpenDialog::script
        .Then([&](CWindow& w) {
            static_cast<OpenDialog&>(w).login = std::string(40, 'a');
            // Counted inside the step, just before the nested call. That made is still 1
            // afterwards shows that this call built no second dialog.
            bells = Bells();
            app->DoOpenAccount(); // again from inside the loop: a beep
        })
        .Press(CMyOpenUserWin::kHitLoginEdited)
        .Press(kDialogAction);
    Hit(nullptr, kCmdOpenAccount);
    EXPECT_EQ(1, OpenDialog::made);
    EXPECT_EQ(1, OpenDialog::updates);
    EXPECT_EQ(bells + 1, Bells());
    auto asked = RequestsThroughMarker(352);
    ASSERT_EQ(1u, asked.size());
    // The login goes out as plain bytes here, while saving and deleting send it complemented.
    EXPECT_EQ(peer::FieldList().Add(105, Bytes(std::string(31, 'a'))).Encode(), asked[0].data);

    // The connection gone at Open: a beep, and the dialog closes.
    OpenDialog::script.Then([&](CWindow& w) {
        static_cast<OpenDialog&>(w).login = "bob";
        // The client notices the close only after a while, so the press that follows waits for
        // IsConnected to turn false; pressed earlier, Open could still find a connection.
        server.Close(0, true);
    }).Press(kDialogAction, [&] { return !app->IsConnected(); });
    bells = Bells();
    Hit(nullptr, kCmdOpenAccount);
    EXPECT_EQ(bells + 1, Bells());
    EXPECT_FALSE(IsWindowOpen<CMyOpenUserWin>());
    EXPECT_EQ(1u, server.RequestsOfType(352).size());
}

TEST_F(AccountEditorCommandTest, SaveSendsTheMarkerOrThePasswordAndWaitsHiddenForTheAnswer)
{
    server.QueueReply(353, peer::Reply::Error(1, "No such account."));
    Editor* refused = Existing("bob", true);
    Hit(refused, kCmdSaveAccount);
    EXPECT_FALSE(refused->IsVisible()) << "hidden while the request is under way";
    ASSERT_TRUE(PumpUntil([&] { return refused->IsVisible(); })) << "shown again on the refusal";
    EXPECT_TRUE(ordered.HasText("No such account."));

    // An empty password without the placeholder means a cleared one, unlike the unchanged password
    // above. The emptied name makes the save fall back to "unnamed".
    Editor* cleared = Existing("carol", false);
    cleared->name.clear();
    Hit(cleared, kCmdSaveAccount);
    ASSERT_TRUE(PumpUntil([&] { return Editor::made.size() == 1; })) << "deleted once the server took it";

    auto saved = RequestsThroughMarker(353);
    ASSERT_EQ(2u, saved.size());
    const peer::Bytes access = {0x80, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(peer::Bytes{0}, saved[0].fields.Data(106)) << "the unchanged-password marker, not complemented";
    EXPECT_EQ(peer::Complement("bob"), saved[0].fields.Data(105));
    EXPECT_EQ(access, saved[0].fields.Data(110));
    EXPECT_TRUE(saved[1].fields.Data(106).empty()) << "a cleared password";
    EXPECT_EQ(Bytes("unnamed"), saved[1].fields.Data(102));
}

TEST_F(AccountEditorCommandTest, SaveOfANewAccountAndTheLoginAndPasswordChecks)
{
    Hit(nullptr, kCmdNewAccount);
    Editor* e = Editor::made.at(0);
    e->login = "";
    Hit(e, kCmdSaveAccount);
    EXPECT_EQ((std::vector<Int16>{135}), ordered.Resources());
    EXPECT_TRUE(e->IsVisible());
    // Makes GetFields fail, so the command gets no values to save and the editor has to stay open.
    e->tooLong = true;
    Hit(e, kCmdSaveAccount);
    EXPECT_TRUE(e->IsVisible());
    e->tooLong = false;
    e->login = std::string(40, 'n');
    e->name = "New";
    // Copied now, since an accepted save deletes the editor and e could then no longer be read.
    const std::string password = e->password;
    Hit(e, kCmdSaveAccount);
    auto created = server.WaitForRequest(350);
    ASSERT_TRUE(created);
    EXPECT_EQ(peer::Complement(std::string(31, 'n')), created->fields.Data(105));
    EXPECT_EQ(peer::Complement(password), created->fields.Data(106));
    EXPECT_TRUE(server.RequestsOfType(353).empty());
}

TEST_F(AccountEditorCommandTest, DeleteAsksAndIsRefusedWithoutTheRight)
{
    Editor* e = Existing("bob", true);
    Revoke(15);
    Hit(e, kCmdDeleteAccount);
    EXPECT_EQ((std::vector<std::string>{"You are not allowed to delete accounts."}), ordered.Texts());
    EXPECT_TRUE(e->IsVisible());
    GrantAll();
    // Answer 2 declines: alert 144 appears with the login as its text, and the editor lives on for
    // the next try, where answer 1 confirms.
    ordered.answer = 2;
    Hit(e, kCmdDeleteAccount);
    EXPECT_EQ((std::vector<Int16>{144}), ordered.Resources());
    EXPECT_EQ("bob", ordered.shown.back().text);
    ordered.answer = 1;
    Hit(e, kCmdDeleteAccount);
    ASSERT_TRUE(PumpUntil([&] { return Editor::made.empty(); }));
    auto deleted = RequestsThroughMarker(351);
    ASSERT_EQ(1u, deleted.size());
    EXPECT_EQ(peer::FieldList().Add(105, peer::Complement("bob")).Encode(), deleted[0].data);

    // A new account's Delete, and Cancel, send nothing.
    Hit(nullptr, kCmdNewAccount);
    // Nothing is pumped before made is checked: this editor and the cancelled one must be gone as
    // soon as their commands return, without any answer from the server.
    Hit(Editor::made.at(0), kCmdDeleteAccount);
    e = Existing("dave", false);
    Hit(e, kCmdCancelAccount);
    EXPECT_TRUE(Editor::made.empty());
    EXPECT_EQ(1u, RequestsThroughMarker(351).size());
}

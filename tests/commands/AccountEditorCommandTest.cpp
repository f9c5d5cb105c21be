// The account editor's commands on the real windows: New Account's rights
// and fresh password, Open Account's login, Save and Delete at the peer
// byte for byte, and the editor waiting hidden until the server's answer.
#include "tests/adminwindows/AdminFixture.h"

#include "client/app/commands/MyRandomText.h"
#include "client/windows/admin/CMyEditUserWin.h"
#include "client/windows/admin/CMyOpenUserWin.h"
#include "framework/views/CPasswordTextView.h"
#include "framework/views/CTextView.h"

#include <cstring>

namespace {

struct AccountEditorCommandTest : AdminTest {
    DialogScript script;
    static std::vector<CMyEditUserWin*> Editors()
    {
        std::vector<CMyEditUserWin*> out;
        for (CWindow* w = CWindow::GetFirstWindow(); w; w = w->GetNextWindow())
            if (auto* e = dynamic_cast<CMyEditUserWin*>(w))
                out.push_back(e);
        return out;
    }
    void TearDown() override
    {
        for (CMyEditUserWin* e : Editors())
            delete e;
        AdminTest::TearDown();
    }
    CMyEditUserWin* Existing(const std::string& login, bool hasPassword)
    {
        auto* e = new CMyEditUserWin(nullptr, false);
        const Uint8 access[8] = {0x80};
        e->SetAccount(P("Bob").data(), P(login).data(), access, hasPassword);
        e->SetVisible(1);
        return e;
    }
    static void Type(CTextView* field, const std::string& text) { field->SetText(text.data(), Uint32(text.size())); }
    static std::string Typed(CTextView* field)
    {
        Uint8 b[256] = {};
        b[0] = Uint8(UEditText::GetText(field->GetEngine(), b + 1, 255));
        return Str(b);
    }
};

peer::Bytes Bytes(const std::string& s) { return peer::Bytes(s.begin(), s.end()); }

} // namespace

TEST_F(AccountEditorCommandTest, NewAccountCopiesOnlyTheListedRightsTheCreatorHasWithAFreshPassword)
{
    std::fill(std::begin(app->accessBits), std::end(app->accessBits), 0);
    for (Uint32 bit : {14u, 2u, 26u, 3u})
        app->accessBits[bit / 8] |= Uint8(0x80 >> (bit % 8));
    app->serverVersion = 150; // no version gate here
    Hit(nullptr, kCmdNewAccount);
    Hit(nullptr, kCmdNewAccount);
    ASSERT_EQ(2u, Editors().size());
    CMyEditUserWin* e = Editors()[0];
    Uint8 access[8];
    e->GetAccess(access);
    EXPECT_EQ(0, std::memcmp(access, "\x20\0\0\x20\0\0\0\0", 8)) << "bits 2 and 26 only";
    EXPECT_TRUE(e->IsNewAccount());
    EXPECT_FALSE(e->GetDeleteButton()->IsVisible());
    EXPECT_EQ("New Account", TitleOf(*e));
    EXPECT_TRUE(e->IsVisible());
    EXPECT_EQ("", Typed(e->Fields().Name()));
    EXPECT_FALSE(e->Fields().MaskedPassword()) << "a new account's password is shown in clear";
    const std::string alphabet = MyRandomText::kAlphabet;
    std::vector<std::string> passwords;
    for (CMyEditUserWin* made : Editors()) {
        passwords.push_back(Typed(made->Fields().ClearPassword()));
        ASSERT_EQ(20u, passwords.back().size());
        EXPECT_EQ(std::string::npos, passwords.back().find_first_not_of(alphabet)) << passwords.back();
    }
    EXPECT_NE(passwords[0], passwords[1]);

    // Refused without bit 14; a beep when not logged in.
    Revoke(14);
    Hit(nullptr, kCmdNewAccount);
    EXPECT_EQ((std::vector<std::string>{"You are not allowed to create new accounts."}), ordered.Texts());
    app->ResetSession();
    const int bells = Bells();
    Hit(nullptr, kCmdNewAccount);
    EXPECT_EQ(bells + 1, Bells());
}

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

TEST_F(AccountEditorCommandTest, OpenAccountSendsTheFirst31CharactersAsTypedAndOpensTheReply)
{
    int bells = 0;
    bool enabledAtFirst = true, enabledAfterTyping = false, enabledAfterDeleting = true;
    auto open = [](CWindow& w) { return static_cast<CMyOpenUserWin&>(w).GetOpenButton()->IsEnabled(); };
    auto field = [](CWindow& w) { return static_cast<CMyOpenUserWin&>(w).GetLoginField(); };
    script.Then([&](CWindow& w) {
              enabledAtFirst = open(w);
              Type(field(w), "a");
          })
        .Press(CMyOpenUserWin::kHitLoginEdited, {}, kHitChanged)
        .Then([&](CWindow& w) {
            enabledAfterTyping = open(w);
            Type(field(w), "");
        })
        .Press(CMyOpenUserWin::kHitLoginEdited, {}, kHitChanged)
        .Then([&](CWindow& w) {
            enabledAfterDeleting = open(w);
            Type(field(w), std::string(40, 'a'));
            bells = Bells();
            app->DoOpenAccount(); // again from inside the loop: a beep
        })
        .Press(CMyOpenUserWin::kHitLoginEdited, {}, kHitChanged)
        .Press(kDialogAction);
    PlayAtNext<CMyOpenUserWin>(script);
    Hit(nullptr, kCmdOpenAccount);
    EXPECT_FALSE(enabledAtFirst);
    EXPECT_TRUE(enabledAfterTyping);
    EXPECT_FALSE(enabledAfterDeleting);
    EXPECT_EQ(bells + 1, Bells());
    auto asked = RequestsThroughMarker(352);
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(peer::FieldList().Add(105, Bytes(std::string(31, 'a'))).Encode(), asked[0].data);

    // A login the peer knows: its reply opens the editor with the account.
    script.Then([&](CWindow& w) { Type(field(w), "ann"); })
        .Press(CMyOpenUserWin::kHitLoginEdited, {}, kHitChanged)
        .Press(kDialogAction);
    PlayAtNext<CMyOpenUserWin>(script);
    Hit(nullptr, kCmdOpenAccount);
    ASSERT_TRUE(PumpUntil([&] { return !Editors().empty(); }));
    CMyEditUserWin* e = Editors()[0];
    EXPECT_FALSE(e->IsNewAccount());
    EXPECT_EQ("Ann", Typed(e->Fields().Name()));
    EXPECT_EQ("ann", Typed(e->Fields().Login()));
    EXPECT_TRUE(e->HasPasswordPlaceholder());
    EXPECT_TRUE(e->GetDeleteButton()->IsVisible());
    Uint8 access[8];
    e->GetAccess(access);
    EXPECT_EQ(0x80, access[0]);

    // The connection gone at Open: a beep, and the dialog closes.
    script.Then([&](CWindow& w) {
              Type(field(w), "bob");
              server.Close(0, true);
          })
        .Press(kDialogAction, [&] { return !app->IsConnected(); });
    PlayAtNext<CMyOpenUserWin>(script);
    bells = Bells();
    Hit(nullptr, kCmdOpenAccount);
    EXPECT_EQ(bells + 1, Bells());
    EXPECT_FALSE(IsWindowOpen<CMyOpenUserWin>());
    EXPECT_EQ(2u, server.RequestsOfType(352).size());
}

TEST_F(AccountEditorCommandTest, SaveSendsTheMarkerOrThePasswordAndWaitsHiddenForTheAnswer)
{
    server.QueueReply(353, peer::Reply::Error(1, "No such account."));
    CMyEditUserWin* refused = Existing("bob", true);
    Hit(refused, kCmdSaveAccount);
    EXPECT_FALSE(refused->IsVisible()) << "hidden while the request is under way";
    ASSERT_TRUE(PumpUntil([&] { return refused->IsVisible(); })) << "shown again on the refusal";
    EXPECT_TRUE(ordered.HasText("No such account."));

    CMyEditUserWin* cleared = Existing("ann", false);
    Type(cleared->Fields().Name(), "");
    Hit(cleared, kCmdSaveAccount);
    ASSERT_TRUE(PumpUntil([&] { return Editors().size() == 1; })) << "deleted once the server took it";

    auto saved = RequestsThroughMarker(353);
    ASSERT_EQ(2u, saved.size());
    const peer::Bytes access = {0x80, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(peer::Bytes{0}, saved[0].fields.Data(106)) << "the unchanged-password marker, not complemented";
    EXPECT_EQ(peer::Complement("bob"), saved[0].fields.Data(105));
    EXPECT_EQ(access, saved[0].fields.Data(110));
    EXPECT_TRUE(saved[1].fields.Data(106).empty()) << "no password";
    EXPECT_EQ(Bytes("unnamed"), saved[1].fields.Data(102));
}

TEST_F(AccountEditorCommandTest, SaveOfANewAccountAndTheLoginAndPasswordChecks)
{
    Hit(nullptr, kCmdNewAccount);
    CMyEditUserWin* e = Editors().at(0);
    Hit(e, kCmdSaveAccount);
    EXPECT_EQ((std::vector<Int16>{135}), ordered.Resources()) << "an empty login";
    EXPECT_TRUE(e->IsVisible());
    // 32 characters are refused, the field emptied; 31 pass.
    Type(e->Fields().Login(), std::string(40, 'n'));
    Type(e->Fields().Name(), "New");
    Type(e->Fields().ClearPassword(), std::string(32, 'p'));
    Hit(e, kCmdSaveAccount);
    EXPECT_TRUE(ordered.HasText("Please select a password that is no longer than 31 characters."));
    EXPECT_EQ("Password too long", ordered.shown.back().title);
    EXPECT_EQ("", Typed(e->Fields().ClearPassword()));
    EXPECT_TRUE(e->IsVisible());
    Type(e->Fields().ClearPassword(), std::string(31, 'p'));
    Hit(e, kCmdSaveAccount);
    auto created = server.WaitForRequest(350);
    ASSERT_TRUE(created);
    EXPECT_EQ(peer::Complement(std::string(31, 'n')), created->fields.Data(105));
    EXPECT_EQ(peer::Complement(std::string(31, 'p')), created->fields.Data(106));
    EXPECT_TRUE(server.RequestsOfType(353).empty());
}

TEST_F(AccountEditorCommandTest, DeleteAsksAndIsRefusedWithoutTheRight)
{
    CMyEditUserWin* e = Existing("bob", false); // no filler: the password typed below is read as typed
    Revoke(15);
    Hit(e, kCmdDeleteAccount);
    EXPECT_EQ((std::vector<std::string>{"You are not allowed to delete accounts."}), ordered.Texts());
    EXPECT_TRUE(e->IsVisible());
    GrantAll();
    ordered.answer = 2;
    Hit(e, kCmdDeleteAccount);
    EXPECT_EQ((std::vector<Int16>{144}), ordered.Resources());
    EXPECT_EQ("bob", ordered.shown.back().text);
    // A password typed over the limit is no matter to Delete, which reads the login alone.
    e->Fields().MaskedPassword()->SetText(std::string(40, 'p').data(), 40);
    ordered.answer = 1;
    Hit(e, kCmdDeleteAccount);
    EXPECT_FALSE(ordered.HasText("Please select a password that is no longer than 31 characters."));
    ASSERT_TRUE(PumpUntil([&] { return Editors().empty(); }));
    auto deleted = RequestsThroughMarker(351);
    ASSERT_EQ(1u, deleted.size());
    EXPECT_EQ(peer::FieldList().Add(105, peer::Complement("bob")).Encode(), deleted[0].data);
    EXPECT_FALSE(accounts.Find("bob"));

    // A new account's Delete, and Cancel, send nothing.
    Hit(nullptr, kCmdNewAccount);
    Hit(Editors().at(0), kCmdDeleteAccount);
    e = Existing("dave", false);
    Hit(e, kCmdCancelAccount);
    EXPECT_TRUE(Editors().empty());
    EXPECT_EQ(1u, RequestsThroughMarker(351).size());
}

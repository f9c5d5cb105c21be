// The administrator window's commands on the real window against the peer's
// accounts: when it opens, the questions of Save, Revert and Close, the
// changes committed only on the server's yes, and the dialog of New and
// Open with the window looked up again after it.
#include "tests/adminwindows/AdminFixture.h"

#include "client/app/commands/MyRandomText.h"
#include "client/windows/admin/CMyAdminEditUserWin.h"
#include "framework/views/CTextView.h"

namespace {

struct AdminCommandTest : AdminTest {
    DialogScript script;
    // An open window for a user with only bit 14 (no request needed).
    CMyAdminWin* OpenNewOnly()
    {
        std::fill(std::begin(app->accessBits), std::end(app->accessBits), 0);
        app->accessBits[1] |= 0x02; // bit 14
        Hit(nullptr, kCmdAdminAccounts);
        GrantAll();
        return app->adminWindow;
    }
    static CMyAdminEditUserWin& Dialog(CWindow& w) { return static_cast<CMyAdminEditUserWin&>(w); }
    static void Type(CTextView* field, const std::string& text) { field->SetText(text.data(), Uint32(text.size())); }
};

} // namespace

TEST_F(AdminCommandTest, AdministerByVersionAndRights)
{
    app->serverVersion = 183;
    int bells = Bells();
    Hit(nullptr, kCmdAdminAccounts);
    EXPECT_EQ(bells + 1, Bells());
    app->serverVersion = 184;
    std::fill(std::begin(app->accessBits), std::end(app->accessBits), 0);
    Hit(nullptr, kCmdAdminAccounts);
    EXPECT_EQ((std::vector<std::string>{"You are not allowed to administer accounts."}), ordered.Texts());

    CMyAdminWin* w = OpenNewOnly();
    ASSERT_TRUE(w);
    EXPECT_EQ("All New Accounts", LoginOf(Tree()->GetItem(1)));
    EXPECT_TRUE(Logins().empty());
    EXPECT_TRUE(w->IsVisible());
    // Open and minimised: restored and raised, nothing asked of the server.
    SetCollapsed(*w, true);
    Hit(nullptr, kCmdAdminAccounts);
    EXPECT_FALSE(w->IsCollapsed());
    EXPECT_TRUE(RequestsThroughMarker(348).empty());

    // With bit 16 the list is asked for; no window until the reply.
    app->DoCloseAdminWin();
    EXPECT_EQ(nullptr, app->adminWindow);
    EXPECT_EQ(47, app->options.adminSplit) << "the layout is kept at every close: 280 of 600";
    EXPECT_EQ(60, app->options.adminColumns[0]);
    Hit(nullptr, kCmdAdminAccounts);
    EXPECT_EQ(nullptr, app->adminWindow);
    ASSERT_TRUE(PumpUntil([&] { return app->adminWindow.Get() != nullptr; }));
    EXPECT_EQ("All Accounts", LoginOf(Tree()->GetItem(1)));
    EXPECT_EQ((std::vector<std::string>{"ann", "bob"}), Logins());
}

TEST_F(AdminCommandTest, SaveCommitsOnlyWhenTheServerTookTheChanges)
{
    CMyAdminWin* w = OpenWithList();
    ASSERT_TRUE(w);
    Hit(w, kCmdAdminSave);
    ASSERT_EQ(1u, ordered.shown.size());
    EXPECT_EQ("Save", ordered.shown[0].title);
    EXPECT_EQ("No modification to save.", ordered.shown[0].text);
    EXPECT_EQ(kAlertIconStop, ordered.shown[0].kind);

    ASSERT_TRUE(w->AddAccount(P("Cid").data(), P("cid").data(), P("pw").data()));
    server.QueueReply(349, peer::Reply::Error(1, "Refused."));
    Hit(w, kCmdAdminSave);
    EXPECT_EQ("Save all the modifications?", ordered.shown.at(1).text);
    ASSERT_TRUE(PumpUntil([&] { return ordered.HasText("Refused."); }));
    EXPECT_TRUE(w->IsModified()) << "a refusal leaves the changes modified";
    EXPECT_TRUE(w->GetSaveButton()->IsEnabled());
    EXPECT_FALSE(accounts.Find("cid"));

    Hit(w, kCmdAdminSave);
    ASSERT_TRUE(PumpUntil([&] { return !w->IsModified(); }));
    EXPECT_FALSE(w->GetSaveButton()->IsEnabled());
    ASSERT_TRUE(accounts.Find("cid"));
    EXPECT_EQ("pw", accounts.Find("cid")->password);
    EXPECT_EQ((std::vector<std::string>{"ann", "bob", "cid"}), Logins()) << "bit 16 held: the tree stays";

    // Without bit 16 the tree goes back to its root once saved; without
    // 14, 15 and 17 Save is refused.
    Revoke(16);
    ASSERT_TRUE(w->AddAccount(P("Dan").data(), P("dan").data(), P("").data()));
    Hit(w, kCmdAdminSave);
    ASSERT_TRUE(PumpUntil([&] { return Logins().empty(); }));
    EXPECT_EQ("All New Accounts", LoginOf(Tree()->GetItem(1)));
    EXPECT_TRUE(accounts.Find("dan"));
    GrantAll();
    for (Uint32 bit : {15u, 16u, 17u})
        Revoke(bit);
    ASSERT_TRUE(w->AddAccount(P("Eve").data(), P("eve").data(), P("").data()));
    Revoke(14);
    Hit(w, kCmdAdminSave);
    EXPECT_EQ("You are not allowed to modify account information.", ordered.shown.back().text);
}

TEST_F(AdminCommandTest, CloseWithSaveWaitsHiddenAndComesBackOnARefusal)
{
    CMyAdminWin* w = OpenWithList();
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->AddAccount(P("Cid").data(), P("cid").data(), P("pw").data()));
    ordered.answer = 3; // Cancel
    Hit(w, kCmdAdminClose);
    EXPECT_TRUE(w->IsVisible());
    EXPECT_EQ("Close", ordered.shown.back().title);

    ordered.answer = 1; // Save
    server.QueueReply(349, peer::Reply::Error(1, "Refused."));
    Hit(w, kCmdAdminClose);
    EXPECT_FALSE(w->IsVisible()) << "hidden until the reply";
    ASSERT_TRUE(PumpUntil([&] { return w->IsVisible(); }));
    EXPECT_EQ(w, app->adminWindow);
    EXPECT_TRUE(w->IsModified());

    Hit(w, kCmdAdminClose);
    ASSERT_TRUE(PumpUntil([&] { return app->adminWindow.Get() == nullptr; }));
    EXPECT_TRUE(accounts.Find("cid"));

    // Disconnected: no question, the changes dropped.
    w = OpenWithList();
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->AddAccount(P("Dan").data(), P("dan").data(), P("").data()));
    const size_t questions = ordered.shown.size();
    SRect bounds;
    w->GetBounds(bounds);
    app->options.adminWinRect = {};
    app->ResetSession();
    EXPECT_EQ(nullptr, app->adminWindow);
    EXPECT_EQ(questions, ordered.shown.size());
    EXPECT_EQ(bounds, app->options.adminWinRect) << "the layout is still stored";
}

TEST_F(AdminCommandTest, AListThatComesWhileTheToolbarIsMinimisedWaitsForItsRestore)
{
    SetCollapsed(toolbar, true);
    Hit(nullptr, kCmdAdminAccounts);
    ASSERT_TRUE(PumpUntil([&] { return app->adminWindow.Get() != nullptr; }));
    CMyAdminWin* w = app->adminWindow;
    EXPECT_FALSE(w->IsVisible());
    EXPECT_EQ(1, app->hiddenWindows.GetCount());
    SetCollapsed(toolbar, false);
    app->RestoreHiddenWindows();
    EXPECT_TRUE(w->IsVisible());
}

TEST_F(AdminCommandTest, TheDialogsOfNewAndOpen)
{
    CMyAdminWin* w = OpenWithList();
    ASSERT_TRUE(w);
    std::string password;
    // A key typed into a field reports the field's first edit: the dialog
    // stays up for it.
    script.Then([&](CWindow& d) {
              SKeyEvent key;
              key.character = 'E';
              Dialog(d).Fields().Name()->KeyDown(key);
          })
        .Then([&](CWindow& d) {
              Uint8 shown[32] = {};
              Dialog(d).GetFields(nullptr, nullptr, shown);
              password = Str(shown);
              Type(Dialog(d).Fields().Login(), "");
          })
        .Press(kDialogAction)
        .Then([](CWindow& d) { Type(Dialog(d).Fields().Login(), "neo"); }, [&] { return ordered.HasResource(135); })
        .Press(kDialogAction);
    PlayAtNext<CMyAdminEditUserWin>(script);
    Hit(w, kCmdAdminNewAccount);
    ASSERT_EQ(20u, password.size());
    EXPECT_EQ(std::string::npos, password.find_first_not_of(MyRandomText::kAlphabet));
    ASSERT_TRUE(RowOf("neo"));
    const SMyAdminUserInfo* neo = Tree()->GetItem(RowOf("neo"));
    EXPECT_EQ("E", Text(neo->edited.Name(), neo->edited.NameLength())) << "what was typed";
    EXPECT_TRUE(neo->IsNew());

    // An account the server knows, without bit 17: read-only, Save does nothing.
    Select({RowOf("ann")});
    Revoke(17);
    bool readOnly = false, masked = false;
    script.Then([&](CWindow& d) {
              readOnly = !Dialog(d).GetSaveButton()->IsEnabled();
              masked = Dialog(d).HasPasswordPlaceholder();
          })
        .Press(kDialogAction)
        .Press(kDialogCancel);
    PlayAtNext<CMyAdminEditUserWin>(script);
    Hit(w, kCmdAdminOpenAccount);
    EXPECT_TRUE(readOnly);
    EXPECT_TRUE(masked) << "ann has a password";
    EXPECT_FALSE(Tree()->GetItem(RowOf("ann"))->IsChanged());

    // With bit 17 the untouched placeholder keeps the stored password.
    GrantAll();
    script.Then([](CWindow& d) { Type(Dialog(d).Fields().Name(), "Ann B"); }).Press(kDialogAction);
    PlayAtNext<CMyAdminEditUserWin>(script);
    Hit(w, kCmdAdminTreeHit);
    const SMyAdminUserInfo* ann = Tree()->GetItem(RowOf("ann"));
    EXPECT_EQ("Ann B", Text(ann->edited.Name(), ann->edited.NameLength()));
    EXPECT_TRUE(ann->edited.IsPasswordUnchanged());

    // The window closed by a lost connection while the dialog was up: nothing more.
    script.Then([&](CWindow& d) {
              Type(Dialog(d).Fields().Login(), "late");
              app->ResetSession();
          })
        .Press(kDialogAction);
    PlayAtNext<CMyAdminEditUserWin>(script);
    Hit(w, kCmdAdminNewAccount);
    EXPECT_EQ(nullptr, app->adminWindow);
}

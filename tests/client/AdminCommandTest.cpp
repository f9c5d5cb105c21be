// The administrator window's commands: when it opens, the questions of
// Save, Revert and Close, the changes committed only on the server's yes,
// and the dialog of New and Open with the window looked up again after it.
#include "CommandFixture.h"

#include "client/app/commands/MyRandomText.h"
#include "client/windows/admin/CMyAdminEditUserWin.h"
#include "client/windows/admin/CMyAdminWin.h"

namespace {

// Logs the calls that the commands make on the window as short strings, in order, so a test can
// check both what was done and what came last. The flags set what the window reports back.
struct AdminWin : CMyAdminWin {
    static inline std::vector<AdminWin*> made;
    std::vector<std::string> calls;
    bool modified = false, acceptEdits = true, selectedIsNew = false;
    std::string heldPassword = "secret";
    AdminWin() { made.push_back(this); }
    ~AdminWin() override { std::erase(made, this); }
    // A null reply means that there is no account list to show. It is logged as "new-only", which
    // lets a test tell the two ways of filling the tree apart.
    bool SetAccountList(UFieldData* reply) override
    {
        calls.push_back(reply ? "list" : "new-only");
        return true;
    }
    void SetStoredBounds(const SRect&) override { calls.push_back("bounds"); }
    bool AddAccount(CPstr n, CPstr l, CPstr p) override
    {
        calls.push_back("add " + Str(n) + "|" + Str(l) + "|" + Str(p));
        return acceptEdits;
    }
    bool GetSelectedAccount(Pstr n, Pstr l, Pstr p, bool* isNew) override
    {
        SetPstr(n, "Bob");
        SetPstr(l, "bob");
        SetPstr(p, heldPassword);
        *isNew = selectedIsNew;
        return true;
    }
    bool ModifySelectedAccount(CPstr n, CPstr l, CPstr p) override
    {
        calls.push_back("modify " + Str(n) + "|" + Str(l) + "|" + Str(p));
        return acceptEdits;
    }
    bool DeleteSelectedAccounts() override
    {
        calls.push_back("delete");
        return true;
    }
    bool IsModified() override { return modified; }
    UFieldData* BuildChanges() override
    {
        calls.push_back("build");
        UFieldData* list = UFieldData::New();
        // The length 6 leaves out the literal's closing zero, so the request carries exactly the
        // letters of "change".
        UFieldData::AddField(list, kFieldData, "change", 6);
        return list;
    }
    void ChangesSaved() override
    {
        calls.push_back("saved");
        modified = false;
    }
    void Revert() override { calls.push_back("revert"); }
    void SaveLayout(SRect& b, Uint8& split, Uint8* columns) override
    {
        b = {1, 2, 301, 402};
        split = 40;
        columns[0] = 60, columns[1] = 40;
    }
};

struct AdminDialog : CMyAdminEditUserWin {
    static inline DialogScript script;
    static inline std::vector<std::string> opened; // "new"/"edit" and "ro"
    // Static, so that the password given to the dialog can still be read once the dialog is gone.
    static inline std::string shownPassword;
    std::string name, login, password;
    bool placeholder = false;
    void SetFields(CPstr n, CPstr l, CPstr p) override
    {
        if (n) name = Str(n);
        if (l) login = Str(l);
        if (p) password = shownPassword = Str(p);
    }
    bool GetFields(Pstr n, Pstr l, Pstr p) override
    {
        SetPstr(n, name);
        SetPstr(l, login);
        SetPstr(p, password);
        return true;
    }
    void SetPlaceholder() override { placeholder = true; }
    bool HasPasswordPlaceholder() override { return placeholder; }
    static CMyAdminEditUserWin* Make(bool isNew, bool readOnly)
    {
        opened.push_back(std::string(isNew ? "new" : "edit") + (readOnly ? " ro" : ""));
        auto* w = new AdminDialog;
        script.Play(w);
        return w;
    }
};

struct AdminCommandTest : CommandTest {
    void SetUp() override
    {
        CommandTest::SetUp();
        AdminWin::made.clear();
        AdminDialog::opened.clear();
        AdminDialog::script.Clear();
        CMyAdminWin::SetMaker([](CWindow*) -> CMyAdminWin* { return new AdminWin; });
        CMyAdminEditUserWin::SetMaker(AdminDialog::Make);
        LogInToPeer();
        app->serverVersion = 184;
        GrantAll();
    }
    void TearDown() override
    {
        // Cleared first, so that the app does not keep a pointer to a window deleted by the loop
        // below.
        app->adminWindow = nullptr;
        while (!AdminWin::made.empty())
            delete AdminWin::made.back();
        CMyAdminWin::SetMaker(nullptr);
        CMyAdminEditUserWin::SetMaker(nullptr);
        CommandTest::TearDown();
    }
    // An open window for a user with only bit 14 (no request needed).
    AdminWin* OpenNewOnly()
    {
        std::fill(std::begin(app->accessBits), std::end(app->accessBits), 0);
        app->accessBits[1] |= 0x02; // bit 14
        Hit(nullptr, kCmdAdminAccounts);
        // Not an ASSERT, because gtest's fatal checks need a function that returns void; the
        // callers test the result for null instead.
        EXPECT_EQ(1u, AdminWin::made.size());
        // The rights come back only after the window is open. It was filled without a list, yet
        // the commands that follow are not refused.
        GrantAll();
        return AdminWin::made.empty() ? nullptr : AdminWin::made[0];
    }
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

    AdminWin* w = OpenNewOnly();
    ASSERT_TRUE(w);
    EXPECT_EQ((std::vector<std::string>{"new-only", "bounds"}), w->calls);
    EXPECT_TRUE(w->IsVisible());
    // Open and minimised: restored and raised, nothing asked of the server.
    SetCollapsed(*w, true);
    Hit(nullptr, kCmdAdminAccounts);
    EXPECT_FALSE(w->IsCollapsed());
    EXPECT_TRUE(RequestsThroughMarker(348).empty());

    // With bit 16 the list is asked for; no window until the reply.
    app->DoCloseAdminWin();
    EXPECT_TRUE(AdminWin::made.empty());
    EXPECT_EQ(nullptr, app->adminWindow);
    EXPECT_EQ(40, app->options.adminSplit) << "the layout is kept at every close";
    // The lists nest: field 101 holds a whole encoded field list of its own, here an account with
    // only its name in 102.
    server.QueueReply(348, peer::Reply::Ok(peer::FieldList().Add(101, peer::FieldList().AddText(102, "A").Encode())));
    Hit(nullptr, kCmdAdminAccounts);
    // The reply is handled only when events are pumped, so right after the command there can be no
    // window yet.
    EXPECT_TRUE(AdminWin::made.empty());
    ASSERT_TRUE(PumpUntil([&] { return AdminWin::made.size() == 1; }));
    EXPECT_EQ("list", AdminWin::made[0]->calls.at(0));
}

TEST_F(AdminCommandTest, SaveCommitsOnlyWhenTheServerTookTheChanges)
{
    AdminWin* w = OpenNewOnly();
    ASSERT_TRUE(w);
    Hit(w, kCmdAdminSave);
    ASSERT_EQ(1u, ordered.shown.size());
    EXPECT_EQ("Save", ordered.shown[0].title);
    EXPECT_EQ("No modification to save.", ordered.shown[0].text);
    EXPECT_EQ(kAlertIconStop, ordered.shown[0].kind);

    w->modified = true;
    server.QueueReply(349, peer::Reply::Error(1, "Refused."));
    Hit(w, kCmdAdminSave);
    EXPECT_EQ("Save all the modifications?", ordered.shown.at(1).text);
    ASSERT_TRUE(PumpUntil([&] { return ordered.HasText("Refused."); }));
    EXPECT_TRUE(w->modified) << "a refusal leaves the changes modified";
    EXPECT_EQ(std::count(w->calls.begin(), w->calls.end(), "saved"), 0);

    Hit(w, kCmdAdminSave);
    ASSERT_TRUE(PumpUntil([&] { return !w->modified; }));
    // Resetting the tree would log "new-only" after the commit, so "saved" as the last call shows
    // that no reset followed.
    EXPECT_EQ("saved", w->calls.back()) << "bit 16 held: the tree stays";
    auto sent = RequestsThroughMarker(349);
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(peer::FieldList().Add(101, peer::Bytes{'c', 'h', 'a', 'n', 'g', 'e'}).Encode(), sent[1].data);

    // Without bit 16 the tree goes back to its root once saved; without
    // 14, 15 and 17 Save is refused.
    Revoke(16);
    // Raised again because ChangesSaved lowered it; otherwise Save would stop at "No modification
    // to save." and send nothing.
    w->modified = true;
    Hit(w, kCmdAdminSave);
    ASSERT_TRUE(PumpUntil([&] { return w->calls.back() == "new-only"; }));
    for (Uint32 bit : {14u, 15u, 17u})
        Revoke(bit);
    w->modified = true;
    Hit(w, kCmdAdminSave);
    EXPECT_EQ("You are not allowed to modify account information.", ordered.shown.back().text);
}

TEST_F(AdminCommandTest, CloseWithSaveWaitsHiddenAndComesBackOnARefusal)
{
    AdminWin* w = OpenNewOnly();
    ASSERT_TRUE(w);
    w->modified = true;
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

    // The answer is still Save and the one queued error is used up, so this time the changes are
    // taken and the window is deleted.
    Hit(w, kCmdAdminClose);
    ASSERT_TRUE(PumpUntil([&] { return AdminWin::made.empty(); }));
    EXPECT_EQ(nullptr, app->adminWindow);

    // Disconnected: no question, the changes dropped.
    w = OpenNewOnly();
    ASSERT_TRUE(w);
    w->modified = true;
    // Taken before the reset, since a question asked during it would add an entry to shown. After
    // the reset w points to a deleted window and must not be read.
    const size_t questions = ordered.shown.size();
    app->ResetSession();
    EXPECT_TRUE(AdminWin::made.empty());
    EXPECT_EQ(questions, ordered.shown.size());
}

TEST_F(AdminCommandTest, TheDialogsOfNewAndOpen)
{
    AdminWin* w = OpenNewOnly();
    ASSERT_TRUE(w);
    // The first press meets an empty login and raises alert 135, while the dialog stays up. The
    // next step waits for that alert before it fills in "neo", and the second press then adds the
    // account.
    AdminDialog::script
        .Then([](CWindow& d) { static_cast<AdminDialog&>(d).login.clear(); })
        .Press(kDialogAction)
        .Then([](CWindow& d) { static_cast<AdminDialog&>(d).login = "neo"; }, [&] {
            return ordered.HasResource(135);
        })
        .Press(kDialogAction);
    Hit(w, kCmdAdminNewAccount);
    // The password is random, so the expected call is built from the one the dialog was shown. The
    // name was left empty and arrives as "unnamed".
    const std::string password = AdminDialog::shownPassword;
    ASSERT_EQ(20u, password.size());
    EXPECT_EQ(std::string::npos, password.find_first_not_of(MyRandomText::kAlphabet));
    EXPECT_EQ("add unnamed|neo|" + password, w->calls.back());

    // An account the server knows, without bit 17: read-only, Save does nothing.
    Revoke(17);
    // Save does not end a read-only dialog, so the script needs Cancel after it to get out.
    AdminDialog::script.Press(kDialogAction).Press(kDialogCancel);
    Hit(w, kCmdAdminOpenAccount);
    EXPECT_EQ("new", AdminDialog::opened.at(0));
    EXPECT_EQ("edit ro", AdminDialog::opened.at(1));
    EXPECT_EQ(std::string::npos, w->calls.back().find("modify"));
    // With bit 17 the untouched placeholder sends the marker.
    GrantAll();
    AdminDialog::script.Press(kDialogAction);
    Hit(w, kCmdAdminTreeHit);
    // The marker is a single zero character, sent in place of the held "secret". It is appended as
    // a char because a literal would be cut off at the zero.
    EXPECT_EQ(std::string("modify Bob|bob|") + '\0', w->calls.back());

    // The window closed by a lost connection while the dialog was up: nothing more.
    AdminDialog::script.Then([&](CWindow& d) {
        static_cast<AdminDialog&>(d).login = "late";
        // Deletes the window while the command is still inside its dialog. The press that follows
        // lets the command go on, and it must not use the window pointer it had before.
        app->ResetSession();
    }).Press(kDialogAction);
    Hit(w, kCmdAdminNewAccount);
    EXPECT_TRUE(AdminWin::made.empty());
}

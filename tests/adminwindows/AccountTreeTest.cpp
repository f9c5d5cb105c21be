// The account tree: its order, its refusals and their alerts, the rules of
// the selection, the icons by rights, and the access panel it feeds
// through the window.
#include "AdminFixture.h"

#include "client/windows/admin/CMyAdminAccessCheckBoxView.h"
#include "client/windows/admin/MyAccessTable.h"
#include "framework/ui/UKeyboard.h"
#include "framework/ui/UWindow.h"

#include <cstring>

namespace {

using peer::Bytes;
using peer::FieldList;

// Opens a window on three known accounts and reads the results back from the rows' edited rights,
// the access boxes and the selection. The helpers use app->adminWindow unchecked, so a test opens
// its window first.
struct AccountTreeTest : AdminTest {
    // The second rights byte 0x40 is bit 9, held by ann and bob but not by cid. Once sorted, the
    // root is row 1, ann 2, bob 3 and cid 4. The entries are static, so the pointer passed on
    // stays valid after the return.
    CMyAdminWin* Open3()
    {
        // bit 9 on two of the three
        static const std::vector<FieldList> entries = {AccountEntry("Ann", "ann", "pw", Bytes{0, 0x40, 0, 0, 0, 0, 0, 0}),
                                                       AccountEntry("Bob", "bob", "", Bytes{0, 0x40, 0, 0, 0, 0, 0, 0}),
                                                       AccountEntry("Cid", "cid", "", Bytes(8))};
        return OpenWith(&entries);
    }
    CMyAdminAccessCheckBoxView* Box(Uint32 bit)
    {
        // GetBox may give null for an index, so that is tested before the bit is read. Without a
        // box for the bit the result is null.
        for (Uint32 i = 0; i < kAccessBoxCount; i++)
            if (CMyAdminAccessCheckBoxView* b = app->adminWindow->GetPanel()->GetBox(i); b && b->GetBit() == bit)
                return b;
        return nullptr;
    }
    // Reads the edited rights, so a change shows here before it is saved. The login must belong to
    // a row.
    bool Bit(const std::string& login, Uint32 bit) { return MyAccessSet::Has(Tree()->GetItem(RowOf(login))->edited.Access(), bit); }
    // Row numbers in ascending order with the root counted as 1, so the result can be compared
    // with a written list.
    std::vector<Uint32> Selected()
    {
        std::vector<Uint32> out;
        for (Uint32 r = 1; r <= Tree()->GetNodeCount(); r++)
            if (Tree()->IsNodeSelected(r))
                out.push_back(r);
        return out;
    }
    // Replaces the user's own rights as a whole, where Revoke takes a single one away. These
    // decide what the user may do, not what the accounts hold.
    void Only(std::initializer_list<Uint32> bits)
    {
        std::fill(std::begin(app->accessBits), std::end(app->accessBits), 0);
        for (Uint32 b : bits)
            MyAccessSet::Set(app->accessBits, b, true);
    }
};

SMyAdminUserInfo WithRights(std::initializer_list<Uint32> bits, bool isNew)
{
    SMyAdminUserInfo row;
    for (Uint32 b : bits)
        MyAccessSet::Set(row.edited.Access(), b, true);
    // A saved login is what makes a row an existing account; a row without one counts as new.
    if (!isNew)
        row.saved.SetLogin("x", 1);
    return row;
}

} // namespace

TEST(AccountOrder, LoginsIgnoringCaseShorterFirst)
{
    // Letter case is ignored, and where one login begins the other the shorter comes first, so
    // "bo" stands before "bob". Letters are compared before length: "abc" precedes "ABD" by its
    // third letter. The results are exactly -1, 0 and 1.
    const struct {
        const char *a, *b;
        int order;
    } cases[] = {{"bob", "Bob", 0}, {"bo", "bob", -1}, {"bob", "Bo", 1}, {"abc", "ABD", -1}, {"", "a", -1}};
    for (auto c : cases) {
        SMyAdminUserInfo a, b;
        a.edited.SetLogin(c.a, Uint32(std::strlen(c.a)));
        b.edited.SetLogin(c.b, Uint32(std::strlen(c.b)));
        EXPECT_EQ(c.order, CMyAdminUserTreeView::CompareAccounts(&a, &b)) << c.a << " " << c.b;
    }
    SMyAdminUserInfo a;
    // A missing row compares as equal, so neither side comes first.
    EXPECT_EQ(0, CMyAdminUserTreeView::CompareAccounts(&a, nullptr));
}

TEST(AccountIcons, ByRightsExistingAndNew)
{
    // Bit 27 does not count towards holding every right: the list without it must get the same
    // icon as the full one.
    std::vector<Uint32> all, allBut27;
    for (const SMyAccessRow& r : kAccessTable)
        if (r.kind == kAccessRowCheckBox) {
            all.push_back(r.bit);
            if (r.bit != 27)
                allBut27.push_back(r.bit);
        }
    auto with = [](const std::vector<Uint32>& bits, bool isNew) {
        SMyAdminUserInfo row;
        for (Uint32 b : bits)
            MyAccessSet::Set(row.edited.Access(), b, true);
        if (!isNew)
            row.saved.SetLogin("x", 1);
        return row;
    };
    // The order of the tests matters. All rights give 191 even though bit 22 is among them;
    // otherwise bit 22 gives 192, no right at all 190, and anything else 193. Bit 63 has no row in
    // the table and still counts as a right. A new account's icon is 60 higher: 190 becomes 250.
    const struct {
        std::vector<Uint32> bits;
        Int32 existing, made;
    } cases[] = {{all, 191, 251}, {allBut27, 191, 251}, {{22}, 192, 252}, {{}, 190, 250}, {{9, 10}, 193, 253},
                 {{22, 63}, 192, 252}, {{63}, 193, 253}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.existing, CMyAdminUserTreeView::IconFor(with(c.bits, false), false)) << c.bits.size();
        EXPECT_EQ(c.made, CMyAdminUserTreeView::IconFor(with(c.bits, true), false)) << c.bits.size();
    }
    // With the last argument true the icon is 200 whatever the row says; by its rights this new,
    // empty one would get 250.
    EXPECT_EQ(200, CMyAdminUserTreeView::IconFor(WithRights({}, true), true));
}

TEST_F(AccountTreeTest, RefusalsShowTheirAlerts)
{
    ASSERT_TRUE(Open3());
    CMyAdminWin* w = app->adminWindow;
    // The literal is split because a hex escape takes in every hex digit after it, and the B of
    // BOB is one.
    const std::string quoted = "\xD2" "BOB" "\xD3";
    struct Case {
        const char* what;
        std::function<void()> rights;
        std::function<bool()> run;
        std::string title, text;
        Int16 kind;
    };
    // Both closures run later, in the loop, so row numbers are looked up at that time. The alert
    // for a taken login quotes the login as typed, BOB, and not as the row holds it, bob.
    const Case cases[] = {
        {"add without 14", [&] { Revoke(14); }, [&] { return w->AddAccount(P("X").data(), P("x").data(), nullptr); },
         "Server Message", "You are not allowed to create new accounts.", kAlertIconCaution},
        {"add a taken login", [] {}, [&] { return w->AddAccount(P("B").data(), P("BOB").data(), nullptr); },
         "New Account", "Cannot create account " + quoted + " because there is already an account with that login.",
         kAlertIconStop},
        {"modify without 17", [&] { Revoke(17); },
         [&] {
             Select({RowOf("ann")});
             return w->ModifySelectedAccount(P("A").data(), P("ann").data(), nullptr);
         },
         "Server Message", "You are not allowed to modify account information.", kAlertIconCaution},
        {"rename to a taken login", [] {},
         [&] {
             Select({RowOf("ann")});
             return w->ModifySelectedAccount(P("A").data(), P("BOB").data(), nullptr);
         },
         "Edit Account", "Cannot rename account " + quoted + " because there is already an account with that login.",
         kAlertIconStop},
        {"delete without 15", [&] { Revoke(15); },
         [&] {
             Select({RowOf("ann")});
             return w->DeleteSelectedAccounts();
         },
         "Server Message", "You are not allowed to delete accounts.", kAlertIconCaution},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rights are granted afresh for each case, so a right revoked by one does not become the
        // reason for the next refusal.
        GrantAll();
        c.rights();
        const size_t before = ordered.shown.size();
        EXPECT_FALSE(c.run());
        // Exactly one alert more: a refusal that showed two, or none, would fail here. That also
        // makes back() below the alert of this case.
        ASSERT_EQ(before + 1, ordered.shown.size());
        EXPECT_EQ(c.title, ordered.shown.back().title);
        EXPECT_EQ(c.text, ordered.shown.back().text);
        EXPECT_EQ(c.kind, ordered.shown.back().kind);
        EXPECT_FALSE(w->IsModified());
    }
    // The taken login's row became the only selection.
    GrantAll();
    Select({RowOf("ann")});
    EXPECT_FALSE(w->AddAccount(P("B").data(), P("Bob").data(), nullptr));
    EXPECT_EQ((std::vector<Uint32>{RowOf("bob")}), Selected());
    // Silent refusals: two rows for one, only the root, empty texts.
    const size_t alerts = ordered.shown.size();
    Select({RowOf("ann"), RowOf("cid")});
    EXPECT_FALSE(w->ModifySelectedAccount(P("A").data(), P("zed").data(), nullptr));
    // Null may be passed for the outputs here because the call is refused before there is anything
    // to write.
    EXPECT_FALSE(w->GetSelectedAccount(nullptr, nullptr, nullptr, nullptr));
    Select({1});
    EXPECT_FALSE(w->ModifySelectedAccount(P("A").data(), P("zed").data(), nullptr));
    // The root is no account, so there is nothing to delete, and by the count below no question is
    // asked either.
    EXPECT_FALSE(w->DeleteSelectedAccounts());
    EXPECT_FALSE(w->GetSelectedAccount(nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(w->AddAccount(P("").data(), P("zed").data(), nullptr));
    EXPECT_EQ(alerts, ordered.shown.size());
    // A rename in letter case only is the account's own login.
    Select({RowOf("bob")});
    EXPECT_TRUE(w->ModifySelectedAccount(P("Bob").data(), P("BOB").data(), P("").data()));
    // The new spelling is stored although the index already holds this login: the row found there
    // is the one being edited, which is no conflict.
    EXPECT_EQ("BOB", LoginOf(Tree()->GetItem(RowOf("bob"))));
    Uint8 name[32], login[32], password[32];
    bool isNew = true;
    ASSERT_TRUE(w->GetSelectedAccount(name, login, password, &isNew));
    EXPECT_EQ("BOB", Str(login));
    EXPECT_FALSE(isNew);
}

// A server that tells logins apart by letter case may list bob and BOB: the
// first of them keeps its login when edited, the other is refused it.
TEST_F(AccountTreeTest, OfTwoAccountsOfOneLoginInLetterCaseTheFirstMayBeEdited)
{
    static const std::vector<FieldList> entries = {AccountEntry("Bob", "bob", ""), AccountEntry("Big", "BOB", ""),
                                                   AccountEntry("Cid", "cid", "")};
    CMyAdminWin* w = OpenWith(&entries);
    ASSERT_TRUE(w);
    const Uint32 first = RowOf("bob");
    // The two logins compare as equal, so the sort does not settle which comes first. The test
    // takes the order it finds and names the rows by it.
    ASSERT_TRUE(first == 2 || first == 3);
    const Uint32 second = first == 2 ? 3 : 2;
    const std::string secondLogin = LoginOf(Tree()->GetItem(second));
    // The second row is refused even the login it already has, since the lookup finds the first
    // row under it. The cases run in this order on the same window, and only the last one frees
    // the second row from the clash.
    const struct {
        Uint32 row;
        std::string login;
        bool done;
    } cases[] = {
        {first, LoginOf(Tree()->GetItem(first)), true},
        {second, secondLogin, false},
        {second, "cid", false},
        {second, "dan", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.login + " on row " + std::to_string(c.row));
        Select({c.row});
        const size_t alerts = ordered.shown.size();
        EXPECT_EQ(c.done, w->ModifySelectedAccount(P("Renamed").data(), P(c.login).data(), nullptr));
        EXPECT_EQ(alerts + (c.done ? 0 : 1), ordered.shown.size());
        // "Renamed" has 7 letters and the names before it 3, so a length of 7 shows that the edit
        // was stored, and a refused one left the name alone.
        EXPECT_EQ(c.done, Tree()->GetItem(c.row)->edited.NameLength() == 7);
        if (c.done) {
            EXPECT_EQ(c.login, LoginOf(Tree()->GetItem(c.row)));
        } else {
            EXPECT_EQ("Edit Account", ordered.shown.back().title);
        }
    }
}

// The duplicate check reads an index of the logins: every rename, add,
// delete, revert and new list must leave it saying exactly which logins the
// rows hold.
TEST_F(AccountTreeTest, ALoginIsTakenExactlyWhileARowHoldsIt)
{
    CMyAdminWin* w = Open3();
    ASSERT_TRUE(w);
    GrantAll();
    ordered.answer = 1;
    // RowOf ignores letter case, so the steps may write a login differently from the row that
    // holds it.
    auto rename = [&](const std::string& from, const std::string& to) {
        Select({RowOf(from)});
        return w->ModifySelectedAccount(P("N").data(), P(to).data(), nullptr);
    };
    auto add = [&](const std::string& login) { return w->AddAccount(P("N").data(), P(login).data(), nullptr); };
    auto remove = [&](const std::string& login) {
        Select({RowOf(login)});
        return w->DeleteSelectedAccounts();
    };
    // The login's room is 32 bytes. The 40 capital letters are cut to 32 and, case ignored, equal
    // the first login. A check made on the uncut text would let both in, and two rows would then
    // hold the same login.
    const std::string room(32, 'q'), longer(40, 'Q');
    struct Step {
        const char* what;
        std::function<bool()> run;
        bool done;
        std::vector<std::string> logins;
    };
    // Every step starts from the rows the one before it left, so none can be moved or dropped
    // alone. Each pairs a change with a try of the login it took or freed, and a refused step must
    // leave the list as it was. New rows stand at the end, since nothing here sorts them in.
    const Step steps[] = {
        {"a rename takes the new login", [&] { return rename("ann", "Zed"); }, true, {"Zed", "bob", "cid"}},
        {"which is then taken", [&] { return add("zed"); }, false, {"Zed", "bob", "cid"}},
        {"and frees the old one", [&] { return add("ANN"); }, true, {"Zed", "bob", "cid", "ANN"}},
        {"renaming onto a new row's login", [&] { return rename("zed", "ann"); }, false, {"Zed", "bob", "cid", "ANN"}},
        {"a delete frees its login", [&] { return remove("bob"); }, true, {"Zed", "cid", "ANN"}},
        {"for a rename", [&] { return rename("cid", "BOB"); }, true, {"Zed", "BOB", "ANN"}},
        {"deleting a new row", [&] { return remove("ann"); }, true, {"Zed", "BOB"}},
        {"frees its login too", [&] { return add("ann"); }, true, {"Zed", "BOB", "ann"}},
        {"a login as long as its room", [&] { return add(room); }, true, {"Zed", "BOB", "ann", room}},
        {"a longer one is stored cut to the same", [&] { return add(longer); }, false, {"Zed", "BOB", "ann", room}},
        {"revert brings the server's logins back", [&] { w->Revert(); return true; }, true, {"ann", "bob", "cid"}},
        {"so they are taken", [&] { return add("Ann"); }, false, {"ann", "bob", "cid"}},
        {"and the renamed ones free", [&] { return rename("cid", "zed"); }, true, {"ann", "bob", "zed"}},
        {"a new list holds only its own", [&] { w->SetAccountList(nullptr); return add("ann"); }, true, {"ann"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_EQ(step.done, step.run());
        ASSERT_EQ(step.logins, Logins());
        // The lookup by login must agree with the order in the tree. Index 0 is expected on row 2,
        // because the root takes row 1.
        for (size_t i = 0; i < step.logins.size(); i++)
            EXPECT_EQ(i + 2, RowOf(step.logins[i])) << step.logins[i];
    }
}

TEST_F(AccountTreeTest, DeletingWithAndWithoutTheRightAndTheRowSelectedAfter)
{
    CMyAdminWin* w = Open3();
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->AddAccount(P("Dan").data(), P("dan").data(), nullptr));
    ASSERT_TRUE(w->AddAccount(P("Eve").data(), P("eve").data(), nullptr));
    // Without 15 only rows made here go; one row is asked with alert 144 and its login.
    Revoke(15);
    ordered.answer = 1;
    Select({RowOf("eve")});
    ASSERT_TRUE(w->DeleteSelectedAccounts());
    EXPECT_EQ(144, ordered.shown.back().id);
    EXPECT_EQ("eve", ordered.shown.back().text);
    EXPECT_EQ((std::vector<Uint32>{RowOf("dan")}), Selected()) << "the row now last";
    // One of the server's accounts in the selection refuses all of it: dan, which could go alone,
    // is still listed below.
    Select({RowOf("cid"), RowOf("dan")});
    EXPECT_FALSE(w->DeleteSelectedAccounts()) << "cid is the server's";
    // With it, several rows: the question of its own; the new last row selected.
    GrantAll();
    ordered.answer = 2;
    // Answer 2 says no. The selection of cid and dan outlives both this and the refusal before it,
    // so the delete further down needs no new Select.
    EXPECT_FALSE(w->DeleteSelectedAccounts());
    EXPECT_EQ("Delete Accounts", ordered.shown.back().title);
    EXPECT_EQ("Delete selected accounts and all associated files?", ordered.shown.back().text);
    EXPECT_EQ((std::vector<std::string>{"ann", "bob", "cid", "dan"}), Logins());
    ordered.answer = 1;
    ASSERT_TRUE(w->DeleteSelectedAccounts());
    EXPECT_EQ((std::vector<std::string>{"ann", "bob"}), Logins());
    EXPECT_EQ((std::vector<Uint32>{RowOf("bob")}), Selected());
    // Rows made here leave no trace when deleted, as the server never knew them. Only accounts it
    // holds are kept aside, to be sent as deletions or brought back by Revert.
    EXPECT_EQ(1u, Tree()->DeletedCount()) << "only cid was on the server";
}

TEST_F(AccountTreeTest, TheRootStandsAloneInTheSelection)
{
    ASSERT_TRUE(Open3());
    EXPECT_EQ((std::vector<Uint32>{1}), Selected()) << "the list ends with the root selected";
    EXPECT_FALSE(app->adminWindow->GetOpenButton()->IsEnabled());
    EXPECT_FALSE(app->adminWindow->GetDeleteButton()->IsEnabled());
    // An account added to the selection takes the root's place.
    Tree()->SelectItem(RowOf("bob"), true);
    // SelectItem with true adds to the selection, yet the root does not stay beside an account.
    // Otherwise the panel would have to show all accounts and a single one at once.
    EXPECT_EQ((std::vector<Uint32>{RowOf("bob")}), Selected());
    EXPECT_TRUE(app->adminWindow->GetOpenButton()->IsEnabled());
    EXPECT_TRUE(app->adminWindow->GetDeleteButton()->IsEnabled());
    Tree()->SelectItem(RowOf("cid"), true);
    EXPECT_FALSE(app->adminWindow->GetOpenButton()->IsEnabled()) << "two accounts: nothing to open";
    EXPECT_TRUE(app->adminWindow->GetDeleteButton()->IsEnabled());
    // Closing or opening the root selects it alone.
    Tree()->SetDisclosure(1, 1);
    EXPECT_EQ((std::vector<Uint32>{1}), Selected());
    // With the root closed a new row stays hidden and nothing is selected.
    ASSERT_TRUE(app->adminWindow->AddAccount(P("Dan").data(), P("dan").data(), nullptr));
    // A new row normally becomes the selection. Here it cannot be shown, and the root gives up its
    // place all the same, so nothing is left selected.
    EXPECT_TRUE(Selected().empty());
    Tree()->ExpandItem(1);
    EXPECT_EQ((std::vector<Uint32>{1}), Selected());
}

TEST_F(AccountTreeTest, OneChangeOfARightEnablesSaveAndRevertAndRevertDisablesBoth)
{
    CMyAdminWin* w = Open3();
    ASSERT_TRUE(w);
    // Reads both buttons at once, Save first, so each stage checks that they change together.
    auto buttons = [&] {
        return std::vector<bool>{w->GetSaveButton()->IsEnabled(), w->GetRevertButton()->IsEnabled()};
    };
    EXPECT_EQ((std::vector<bool>{false, false}), buttons());
    Select({RowOf("cid")});
    // A single step with no other edit before it: a change of rights alone has to reach the window
    // and enable the buttons, without the account's name or login being touched.
    Box(9)->NextMark();
    ASSERT_TRUE(Bit("cid", 9));
    EXPECT_EQ((std::vector<bool>{true, true}), buttons());
    w->Revert();
    EXPECT_FALSE(Bit("cid", 9));
    EXPECT_EQ((std::vector<bool>{false, false}), buttons());
}

TEST_F(AccountTreeTest, ThePanelShowsAndChangesTheSelectedAccounts)
{
    ASSERT_TRUE(Open3());
    CMyAdminAccessCheckBoxView* chat = Box(9);
    ASSERT_TRUE(chat);
    // Three accounts, two with bit 9: mixed, then off, on, each its own again, off.
    Select({RowOf("ann"), RowOf("bob"), RowOf("cid")});
    // For several rows that differ, the steps go round mixed, clear, on and mixed again. The third
    // mark gives each row back the bit it had when it was selected, so ann and bob end with bit 9
    // and cid without.
    EXPECT_EQ(kMarkMixed, chat->GetMark());
    chat->NextMark();
    EXPECT_EQ(kMarkClear, chat->GetMark());
    EXPECT_FALSE(Bit("ann", 9) || Bit("bob", 9) || Bit("cid", 9));
    EXPECT_TRUE(app->adminWindow->GetSaveButton()->IsEnabled());
    chat->NextMark();
    EXPECT_EQ(kMarkOn, chat->GetMark());
    EXPECT_TRUE(Bit("ann", 9) && Bit("bob", 9) && Bit("cid", 9));
    chat->NextMark();
    EXPECT_EQ(kMarkMixed, chat->GetMark());
    EXPECT_TRUE(Bit("ann", 9) && Bit("bob", 9) && !Bit("cid", 9));
    EXPECT_FALSE(app->adminWindow->IsModified()) << "back to each account's own";
    chat->NextMark();
    EXPECT_EQ(kMarkClear, chat->GetMark());

    // One account: every box its bit, between on and off only.
    Select({RowOf("cid")});
    EXPECT_EQ(kMarkClear, chat->GetMark());
    // Cid starts clear, so the three steps are on, clear, on. With a single account there is no
    // mixed mark to pass through, and cid is left holding bit 9.
    for (Uint8 expected : {kMarkOn, kMarkClear, kMarkOn}) {
        chat->NextMark();
        EXPECT_EQ(expected, chat->GetMark());
        EXPECT_EQ(expected == kMarkOn, Bit("cid", 9));
    }
    // The root: across all accounts; a click reaches each of them.
    Select({1});
    // Mixed because of cid alone: the last step on all three cleared the bit everywhere, and cid
    // then got it back.
    EXPECT_EQ(kMarkMixed, chat->GetMark());
    EXPECT_EQ(kMarkClear, Box(2)->GetMark());
    Box(2)->NextMark();
    EXPECT_TRUE(Bit("ann", 2) && Bit("bob", 2) && Bit("cid", 2));
    EXPECT_FALSE(app->adminWindow->GetOpenButton()->IsEnabled());

    // Space on a focused box steps it like a click.
    Select({RowOf("cid")});
    // The click on the root gave everyone bit 2, so the box is on here and space must turn it off,
    // on the box and in cid's rights.
    const Uint8 before = Box(2)->GetMark();
    SKeyEvent space;
    space.keyCode = kKeyCodeSpace;
    // The box is only sent the key once the event loop has brought the view into one of these two
    // states.
    ASSERT_TRUE(PumpUntil([&] { return Box(2)->GetState() == kViewActive || Box(2)->GetState() == kViewInactive; }));
    EXPECT_TRUE(Box(2)->KeyDown(space));
    EXPECT_NE(before, Box(2)->GetMark());
    EXPECT_EQ(Box(2)->GetMark() == kMarkOn, Bit("cid", 2));

    // Nothing selected: the marks stay, the boxes take no click.
    Tree()->DeselectAll();
    EXPECT_FALSE(Box(2)->IsEnabled());
    EXPECT_EQ(Box(2)->GetMark() == kMarkOn, Bit("cid", 2));
}

TEST_F(AccountTreeTest, ARangeSelectedAtOnceShowsTheMarksOfAllItsRows)
{
    ASSERT_TRUE(Open3());
    CMyAdminAccessCheckBoxView* chat = Box(9);
    ASSERT_TRUE(chat);
    // From the root alone: the root leaves the selection, the range stays.
    Tree()->SelectRange(1, RowOf("cid"), true);
    // Row 1 starts the range and is dropped from it: the result is rows 2 to 4, as if the accounts
    // had been added one by one.
    EXPECT_EQ((std::vector<Uint32>{RowOf("ann"), RowOf("bob"), RowOf("cid")}), Selected());
    EXPECT_EQ(kMarkMixed, chat->GetMark());
    EXPECT_TRUE(chat->IsEnabled());
    EXPECT_FALSE(app->adminWindow->GetOpenButton()->IsEnabled());
    EXPECT_TRUE(app->adminWindow->GetDeleteButton()->IsEnabled());
    // cid leaves it: ann and bob both hold bit 9.
    Tree()->SelectRange(RowOf("cid"), RowOf("cid"), false);
    EXPECT_EQ(kMarkOn, chat->GetMark());
    // The mixed mark gives each row back its own bit as the range found it.
    Tree()->SelectRange(RowOf("bob"), RowOf("cid"), true);
    // Ann is still selected, so adding bob and cid makes it three rows again. The bits to give
    // back are taken anew for this selection.
    EXPECT_EQ(kMarkMixed, chat->GetMark());
    for (Uint8 expected : {kMarkClear, kMarkOn, kMarkMixed}) {
        chat->NextMark();
        EXPECT_EQ(expected, chat->GetMark());
    }
    EXPECT_TRUE(Bit("ann", 9) && Bit("bob", 9) && !Bit("cid", 9));
    EXPECT_FALSE(app->adminWindow->IsModified());
    // All of it deselected at once: the marks stay, the boxes take no click.
    Tree()->DeselectAll();
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(kMarkMixed, chat->GetMark());
    EXPECT_FALSE(chat->IsEnabled());
    EXPECT_FALSE(app->adminWindow->GetDeleteButton()->IsEnabled());
}

TEST_F(AccountTreeTest, WhichBoxesAUserMayChange)
{
    // A user lacking 10 and 27: bit 27 still changes, 10 never.
    Only({9, 14, 16, 17});
    ASSERT_TRUE(Open3());
    Select({RowOf("ann")});
    // A user can hand on only rights of their own: 9 is held and 10 is not. Bit 27 is the
    // exception and needs no holding, but it does need right 17 for an account of the server's, as
    // the next part shows.
    EXPECT_TRUE(Box(9)->IsEnabled());
    EXPECT_TRUE(Box(27)->IsEnabled());
    EXPECT_FALSE(Box(10)->IsEnabled());
    // Without 17: the server's accounts are read only, new ones are not.
    Revoke(17);
    Select({RowOf("bob")});
    EXPECT_FALSE(Box(9)->IsEnabled());
    EXPECT_FALSE(Box(27)->IsEnabled());
    ASSERT_TRUE(app->adminWindow->AddAccount(P("Dan").data(), P("dan").data(), nullptr));
    // The added account is the selection now. Being new, it needs no right 17, so box 9 opens
    // again.
    EXPECT_TRUE(Box(9)->IsEnabled());
    EXPECT_EQ(kMarkOn, Box(9)->GetMark()) << "a default right the creator holds";
    EXPECT_EQ(kMarkClear, Box(10)->GetMark()) << "a default right the creator lacks";
    Tree()->SelectItem(RowOf("cid"), true);
    EXPECT_FALSE(Box(9)->IsEnabled()) << "the selection holds one of the server's";
    // A change the rights forbid (the root over the server's accounts) is put back.
    Select({1});
    const bool had = Bit("ann", 9);
    // NextMark is called on the box itself, so the step is tried even though right 17 is missing.
    // The refusal comes from the window, which must also undo the bit the box had changed.
    Box(9)->NextMark();
    EXPECT_EQ("You are not allowed to modify account information.", ordered.shown.back().text);
    EXPECT_EQ(had, Bit("ann", 9));
    // The root of an empty list: every box off and disabled.
    delete app->adminWindow.Get();
    GrantAll();
    ASSERT_TRUE(OpenWith(nullptr));
    // The root has no accounts to stand for, so even a user with every right finds nothing to
    // change.
    for (Uint32 i = 0; i < kAccessBoxCount; i++) {
        EXPECT_FALSE(app->adminWindow->GetPanel()->GetBox(i)->IsEnabled());
        EXPECT_EQ(kMarkClear, app->adminWindow->GetPanel()->GetBox(i)->GetMark());
    }
    EXPECT_FALSE(app->adminWindow->GetDeleteButton()->IsEnabled());
}

namespace {

// Runs whileUp inside the delete questions too, as the loop would.
struct QuestionAlerts : OrderedAlerts {
    // Both kinds of question are covered, as deleting one account asks through a resource and
    // deleting several through a record. The base call goes first, so the alert is already
    // recorded when whileUp runs and can still be checked after the window is gone.
    Int16 RunResource(Int16 id, CPstr p) override
    {
        const Int16 answer = OrderedAlerts::RunResource(id, p);
        // The function is moved out and the member cleared before the call, so an alert raised
        // from inside it does not run it a second time. The explicit null is needed because a
        // moved-from std::function may still hold something.
        if (auto run = std::move(whileUp)) {
            whileUp = nullptr;
            run();
        }
        return answer;
    }
    Int16 RunRecord(const SAlertRecord& r) override
    {
        const Int16 answer = OrderedAlerts::RunRecord(r);
        if (auto run = std::move(whileUp)) {
            whileUp = nullptr;
            run();
        }
        return answer;
    }
};

} // namespace

TEST_F(AccountTreeTest, TheConnectionEndingDuringAQuestionOrARefusal)
{
    QuestionAlerts questions;
    // The alerts object lives on this test's stack, so the fixture's own is installed again at the
    // end; otherwise the services would keep a pointer to a dead object.
    CAlertServices::Install(&questions);
    auto endConnection = [&] { app->ResetSession(); };
    // One row's question, then several rows' question: the window goes while each is up.
    for (bool several : {false, true}) {
        SCOPED_TRACE(several ? "several" : "one");
        ASSERT_TRUE(Open3());
        several ? Select({RowOf("ann"), RowOf("bob")}) : Select({RowOf("ann")});
        questions.whileUp = endConnection;
        // The plain pointer is taken beforehand, as app->adminWindow turns null during the call.
        // The window is destroyed while its own method waits for the answer, so that method has to
        // notice this and return false without touching its members.
        CMyAdminWin* w = app->adminWindow;
        EXPECT_FALSE(w->DeleteSelectedAccounts());
        EXPECT_EQ(nullptr, app->adminWindow) << "closed with the connection";
        // Ending the connection took the session and its rights along, so both are set up again
        // for the next round.
        LogInToPeer();
        GrantAll();
    }
    // A refused change of a right: its alert is up when the window goes.
    ASSERT_TRUE(Open3());
    Revoke(17);
    Select({1});
    questions.whileUp = endConnection;
    // Here the box goes too, in the middle of its own NextMark. Putting the refused bit back must
    // not reach for the box, the rows or the window after the alert returns.
    Box(9)->NextMark();
    EXPECT_EQ(nullptr, app->adminWindow);
    EXPECT_EQ("You are not allowed to modify account information.", questions.shown.back().text);
    CAlertServices::Install(&ordered);
}

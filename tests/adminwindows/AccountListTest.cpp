// The rights table, the 734-byte account record and the smaller one of a row, the account list read
// from the server and the change list sent back, compared byte for byte
// with the peer's own encoding.
#include "AdminFixture.h"

#include "client/windows/admin/MyAccessTable.h"
#include "client/windows/admin/MyAccountList.h"

#include <cstring>

namespace {

using peer::Bytes;
using peer::Complement;
using peer::FieldList;

// Puts both sides of a comparison into plain bytes: what the window would send, and what the
// peer's encoder makes of the same changes. A test can then compare a whole change list at once,
// field order and lengths included.
struct AccountListTest : AdminTest {
    // The change list the window builds now, as bytes.
    Bytes Changes()
    {
        // The caller owns the list BuildChanges returns, so its bytes are copied out before
        // Dispose. A window must be open, as adminWindow is used unchecked.
        UFieldData* list = app->adminWindow->BuildChanges();
        Bytes b = BytesOf(list);
        UFieldData::Dispose(list);
        return b;
    }
    static Bytes Entries(std::initializer_list<FieldList> entries)
    {
        // Each entry is encoded alone and wrapped in an outer field 101. The number 101 thus
        // occurs on two levels: outside it holds one account's changes, inside it holds the login
        // the server knows the account by.
        FieldList all;
        for (const FieldList& e : entries)
            all.Add(101, e.Encode());
        return all.Encode();
    }
};

} // namespace

// The expected bytes and masks are written out, not computed, so the test shares no formula with
// the code. Bit n lies in byte n / 8 under mask 0x80 >> (n % 8), the highest bit first: bit 39 is
// byte 4, mask 0x01, and bit 8 is byte 1, mask 0x80.
TEST(AccessTable, RowsInDisplayOrderWithTheirBytesAndMasks)
{
    struct Row {
        Uint16 kind, bit;
        Uint32 byte;
        Uint8 mask;
        const char* label;
    };
    constexpr Uint16 H = kAccessRowHeading, B = kAccessRowCheckBox;
    // The place in the array is the place on screen, so moving a row here means moving it in
    // kAccessTable too. Headings carry no bit, and the loop leaves them after kind and label.
    const Row rows[kAccessRowCount] = {
        {H, 0, 0, 0, "File System Maintenance"}, {B, 2, 0, 0x20, "Can Download Files"},
        {B, 39, 4, 0x01, "Can Download Folders"}, {B, 1, 0, 0x40, "Can Upload Files"},
        {B, 38, 4, 0x02, "Can Upload Folders"},   {B, 25, 3, 0x40, "Can Upload Anywhere"},
        {B, 0, 0, 0x80, "Can Delete Files"},      {B, 3, 0, 0x10, "Can Rename Files"},
        {B, 4, 0, 0x08, "Can Move Files"},        {B, 28, 3, 0x08, "Can Comment Files"},
        {B, 5, 0, 0x04, "Can Create Folders"},    {B, 6, 0, 0x02, "Can Delete Folders"},
        {B, 7, 0, 0x01, "Can Rename Folders"},    {B, 8, 1, 0x80, "Can Move Folders"},
        {B, 29, 3, 0x04, "Can Comment Folders"},  {B, 30, 3, 0x02, "Can View Drop Boxes"},
        {B, 31, 3, 0x01, "Can Make Aliases"},     {H, 0, 0, 0, "User Maintenance"},
        {B, 14, 1, 0x02, "Can Create Accounts"},  {B, 15, 1, 0x01, "Can Delete Accounts"},
        {B, 16, 2, 0x80, "Can Read Accounts"},    {B, 17, 2, 0x40, "Can Modify Accounts"},
        {B, 24, 3, 0x80, "Can Get User Info"},    {B, 22, 2, 0x02, "Can Disconnect Users"},
        {B, 23, 2, 0x01, "Cannot be Disconnected"}, {H, 0, 0, 0, "Messaging"},
        {B, 40, 5, 0x80, "Can Send Messages"},    {B, 32, 4, 0x80, "Can Broadcast"},
        {H, 0, 0, 0, "News"},                     {B, 20, 2, 0x08, "Can Read Articles"},
        {B, 21, 2, 0x04, "Can Post Articles"},    {B, 33, 4, 0x40, "Can Delete Articles"},
        {B, 34, 4, 0x20, "Can Create Categories"}, {B, 35, 4, 0x10, "Can Delete Categories"},
        {B, 36, 4, 0x08, "Can Create News Bundles"}, {B, 37, 4, 0x04, "Can Delete News Bundles"},
        {H, 0, 0, 0, "Chat"},                     {B, 11, 1, 0x10, "Can Initiate Private Chat"},
        {B, 9, 1, 0x40, "Can Read Chat"},         {B, 10, 1, 0x20, "Can Send Chat"},
        {H, 0, 0, 0, "Miscellaneous"},            {B, 26, 3, 0x20, "Can Use Any Name"},
        {B, 27, 3, 0x10, "Don't Show Agreement"},
    };
    for (Uint32 i = 0; i < kAccessRowCount; i++) {
        const SMyAccessRow& got = kAccessTable[i];
        SCOPED_TRACE(rows[i].label);
        EXPECT_EQ(rows[i].kind, got.kind);
        EXPECT_EQ(rows[i].label, Str(reinterpret_cast<CPstr>(got.label)));
        if (got.kind != kAccessRowCheckBox)
            continue;
        EXPECT_EQ(rows[i].bit, got.bit);
        // The set starts at zero, so comparing the whole byte with the mask also shows that no
        // neighbouring bit of that byte was set, and the later zero that clearing takes the same
        // bit away.
        Uint8 set[8] = {};
        MyAccessSet::Set(set, got.bit, true);
        EXPECT_EQ(rows[i].mask, set[rows[i].byte]);
        EXPECT_TRUE(MyAccessSet::Has(set, got.bit));
        MyAccessSet::Set(set, got.bit, false);
        EXPECT_EQ(0, set[rows[i].byte]);
    }
    // Outside the set: nothing read, nothing written.
    Uint8 all[8];
    std::memset(all, 0xFF, 8);
    // Bits run from 0 to 63, so 64 would be the first bit of a ninth byte. With every byte at
    // 0xFF, an index wrapped to 0 or held at 63 would answer true here, and clearing it at 63
    // would show in all[7].
    EXPECT_FALSE(MyAccessSet::Has(all, 64));
    MyAccessSet::Set(all, 64, false);
    EXPECT_EQ(0xFF, all[7]);

    // The numbers fit 20 a row, 16 more before each heading but the first, and a margin of 6 at
    // both ends. Row 17 is 6 + 17 * 20 + 16 = 362, row 42 is 6 + 42 * 20 + 5 * 16 = 926, and the
    // height is 926 + 20 + 6 = 952.
    const MyAccessSet::SLayout layout = MyAccessSet::Layout();
    EXPECT_EQ(6, layout.top[0]) << "no space above the first heading";
    EXPECT_EQ(362, layout.top[17]) << "the second heading";
    EXPECT_EQ(926, layout.top[42]) << "the last row; 946 below it";
    EXPECT_EQ(952, layout.height);
}

TEST(AccountRecord, FieldsAtTheirOffsetsBigEndianWithTheirRoomsCleared)
{
    SMyAccountRecord r;
    r.SetVersion(1);
    // Three names, each shorter than the last, go into the same room. Only if a setter clears what
    // the earlier value left are bytes 532 and 593, the latter the last of the 64, zero
    // afterwards.
    r.SetName(std::string(70, 'n').data(), 70);
    r.SetName("Bobby", 5);
    r.SetName("Al", 2);
    r.SetLogin("bob", 3);
    r.SetTypedPassword("pw", 2);
    MyAccessSet::Set(r.Access(), 0, true);
    // Each text is a two-byte length, high byte first, followed by its room: name at 528 and 530,
    // login at 664 and 666, password at 700 and 702. The password is stored complemented, yet the
    // unused part of its room is plain zero, as byte 704 shows.
    const struct {
        Uint32 offset;
        Uint8 value;
    } bytes[] = {{0, 0},   {1, 1},   {4, 0x80}, {528, 0}, {529, 2},   {530, 'A'}, {531, 'l'},
                 {532, 0}, {593, 0}, {664, 0},  {665, 3}, {666, 'b'}, {668, 'b'}, {669, 0},
                 {700, 0}, {701, 2}, {702, Uint8(~'p')}, {703, Uint8(~'w')}, {704, 0}};
    for (auto [offset, value] : bytes)
        EXPECT_EQ(value, r.bytes[offset]) << "offset " << offset;
    EXPECT_EQ(734u, sizeof(r.bytes));
    // Cut to the room; the marker is one zero byte.
    r.SetName(std::string(70, 'n').data(), 70);
    // The length is cut together with the text: 70 letters are recorded as 64. A length of 70
    // would make a reader run on into the bytes after the name.
    EXPECT_EQ(64u, r.NameLength());
    r.SetTypedPassword(std::string(40, 'p').data(), 40);
    EXPECT_EQ(32u, r.PasswordLength());
    r.SetPasswordUnchanged();
    EXPECT_TRUE(r.IsPasswordUnchanged());
    // Byte 703 held a complemented letter of the 32-byte password just before, so the marker has
    // to clear the room as well as set the length to 1.
    EXPECT_EQ(0, r.bytes[703]) << "the rest of the room cleared";
    // A length beyond the room (a damaged record) reads as the room.
    r.bytes[528] = 0x7F;
    // The low length byte is still 64, so the two bytes together now say 0x7F40, which is 32576.
    // The limit is applied on reading, because bytes that came from outside never went through a
    // setter.
    EXPECT_EQ(64u, r.NameLength());
}

// The row's record holds the same fields packed without the block's reserved stretches, 146 bytes
// in place of 734. Converting to a block and back must lose nothing, since rows are kept in one
// form and compared with the other.
TEST(AccountRecord, ARowKeepsTheBlocksFieldsAloneAndGivesTheSameBlockBack)
{
    SMyAccountEntry e;
    e.SetVersion(1);
    e.SetName("Al", 2);
    e.SetLogin(std::string(40, 'l').data(), 40);
    e.SetTypedPassword("pw", 2);
    MyAccessSet::Set(e.Access(), 63, true);
    // The rights start at 4, so bit 63 is the lowest bit of byte 11. The name takes 14 to 77, the
    // login 80 to 111 and the password 114 to 145, each with its length in the two bytes before
    // it. The 40 letters of the login are cut to 32, hence the 32 in byte 79.
    const struct {
        Uint32 offset;
        Uint8 value;
    } bytes[] = {{1, 1},  {11, 0x01}, {13, 2},         {14, 'A'},           {15, 'l'},         {79, 32},
                 {80, 'l'}, {111, 'l'}, {113, 2}, {114, Uint8(~'p')}, {115, Uint8(~'w')}, {116, 0}};
    for (auto [offset, value] : bytes)
        EXPECT_EQ(value, e.bytes[offset]) << "offset " << offset;
    EXPECT_EQ(146u, sizeof(e.bytes));

    // The block: every field at its own offset, the reserved bytes zero.
    SMyAccountRecord expected;
    expected.SetVersion(1);
    expected.SetName("Al", 2);
    expected.SetLogin(std::string(32, 'l').data(), 32);
    expected.SetTypedPassword("pw", 2);
    MyAccessSet::Set(expected.Access(), 63, true);
    const SMyAccountRecord block = e.Block();
    // Comparing all the bytes, not just the fields, also catches reserved bytes that Block() left
    // unset.
    EXPECT_EQ(0, std::memcmp(expected.bytes, block.bytes, SMyAccountRecord::kSize));
    EXPECT_TRUE(SMyAccountEntry(block) == e) << "and back";
    // A block's marker and damaged length survive the trip as they read.
    SMyAccountRecord marked = block;
    marked.SetPasswordUnchanged();
    marked.bytes[528] = 0x7F;
    // The block's name length reads 0x7F02 here. The entry takes it as 64, the size of the room,
    // so the copy stays inside both records.
    const SMyAccountEntry back(marked);
    EXPECT_TRUE(back.IsPasswordUnchanged());
    EXPECT_EQ(64u, back.NameLength());
}

TEST_F(AccountListTest, ReadingTheListWithNoFieldsNilAndDamagedAccounts)
{
    // No fields: no window, the alert.
    UFieldData* empty = ListOf(FieldList());
    // ShowAccountList leaves the list with its caller, who disposes of it. Further down the rows
    // are read after that, so they must hold their own copies of the values.
    app->ShowAccountList(empty);
    UFieldData::Dispose(empty);
    EXPECT_EQ(nullptr, app->adminWindow);
    EXPECT_TRUE(ordered.HasText("Cannot read account list."));
    {
        CMyAdminWin w(nullptr);
        UFieldData* none = ListOf(FieldList());
        // The same empty list given straight to a window is refused by the return value, and the
        // tree is left with its root only. The root's label tells this from a nil list, which is
        // accepted and reads "All New Accounts".
        EXPECT_FALSE(w.SetAccountList(none));
        UFieldData::Dispose(none);
        EXPECT_EQ(1u, w.GetTree()->GetNodeCount());
        EXPECT_EQ("All Accounts", LoginOf(w.GetTree()->GetItem(1)));
    }

    // Nil: the root alone, expanded, selected, nothing modified.
    ASSERT_TRUE(OpenWith(nullptr));
    EXPECT_EQ("All New Accounts", LoginOf(Tree()->GetItem(1)));
    EXPECT_EQ(1u, Tree()->GetNodeCount());
    EXPECT_TRUE(Tree()->IsNodeSelected(1));
    EXPECT_FALSE(app->adminWindow->IsModified());
    delete app->adminWindow.Get();

    // Every value cut to its room; a password only as the marker; a field
    // past the first 512 bytes of its embedded list unseen; a damaged list
    // gives what it holds whole.
    FieldList longList;
    // The 500 bytes of field 999, together with the name and the field headers, push the login
    // past the first 512 bytes. The name comes before them and is still read.
    longList.AddText(102, "Far").Add(999, Bytes(500)).Add(105, Complement("far"));
    Bytes damaged = FieldList().AddText(102, "Dee").Encode();
    // The field count is the first two bytes, high byte first, so index 1 is its low byte.
    damaged[1] = 5; // claims five fields, holds one
    const std::vector<FieldList> entries = {
        AccountEntry(std::string(70, 'N'), std::string(40, 'l'), "secret", Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9}),
        AccountEntry("Nopass", "nopass", ""),
        longList,
    };
    peer::FieldList reply;
    for (const FieldList& e : entries)
        reply.Add(300, e.Encode());
    // Of these three, the empty field gives no row, while the single byte 0xFF gives one without a
    // login. With the three entries above and the damaged list that makes five rows.
    reply.Add(300, damaged).Add(300, Bytes{}).Add(300, Bytes{0xFF});
    UFieldData* list = ListOf(reply);
    app->ShowAccountList(list);
    UFieldData::Dispose(list);
    ASSERT_TRUE(app->adminWindow);
    EXPECT_FALSE(app->adminWindow->IsModified()) << "read rows count as saved";
    std::vector<std::string> logins = Logins();
    ASSERT_EQ(5u, logins.size()) << "the empty field is skipped";
    // Empty logins sort first; then the account order.
    const SMyAdminUserInfo* big = Tree()->GetItem(RowOf(std::string(32, 'l')));
    ASSERT_TRUE(big);
    EXPECT_EQ(64u, big->edited.NameLength());
    EXPECT_TRUE(big->edited.IsPasswordUnchanged());
    // Nine bytes of rights were sent and eight are kept; the ninth must not spill into the field
    // after them.
    EXPECT_EQ(0, std::memcmp(big->edited.Access(), "\1\2\3\4\5\6\7\x08", 8));
    EXPECT_EQ(0u, Tree()->GetItem(RowOf("nopass"))->edited.PasswordLength());
    // Several rows have an empty login, so RowOf cannot tell them apart and they are picked out by
    // name. Row 1 is the root, so the accounts start at 2.
    for (Uint32 r = 2; r <= Tree()->GetNodeCount(); r++) {
        const SMyAdminUserInfo* row = Tree()->GetItem(r);
        const std::string name = Text(row->edited.Name(), row->edited.NameLength());
        if (name == "Far") {
            EXPECT_EQ(0u, row->edited.LoginLength()) << "its login lay past 512 bytes";
        }
        if (name == "Dee") {
            EXPECT_TRUE(row->IsNew()) << "a row without a login counts as new";
        }
    }
}

TEST_F(AccountListTest, ChangeListsByteForByteAgainstThePeer)
{
    const std::vector<FieldList> entries = {AccountEntry("Ann", "ann", "pw", Bytes{0x80, 0, 0, 0, 0, 0, 0, 0}),
                                            AccountEntry("Bob", "bob", ""), AccountEntry("Cid", "cid", "")};
    CMyAdminWin* w = OpenWith(&entries);
    ASSERT_TRUE(w);
    EXPECT_EQ(FieldList().Encode(), Changes()) << "nothing changed";

    // A value changed and back sends nothing.
    Select({RowOf("bob")});
    // Modified is judged by comparing the edited values with the saved ones, not by a flag that an
    // edit sets, so entering the old name again takes it back.
    ASSERT_TRUE(w->ModifySelectedAccount(P("Bobby").data(), P("bob").data(), P("").data()));
    EXPECT_TRUE(w->IsModified());
    ASSERT_TRUE(w->ModifySelectedAccount(P("Bob").data(), P("bob").data(), P("").data()));
    EXPECT_FALSE(w->IsModified());

    // Renamed with its unread password: 101, 105, the marker, 102, 110.
    Select({RowOf("ann")});
    // A length byte of 1 and one zero byte: the password marker as the window takes it, meaning
    // the password stays as the server has it.
    const Uint8 marker[] = {1, 0};
    ASSERT_TRUE(w->ModifySelectedAccount(P("Ann").data(), P("anne").data(), marker));
    // An empty password sends no 106.
    Select({RowOf("bob")});
    ASSERT_TRUE(w->ModifySelectedAccount(P("Bob B").data(), P("bob").data(), P("").data()));
    // A new row deleted before saving sends nothing; an existing one deleted
    // comes first, before every change, then the new account.
    ASSERT_TRUE(w->AddAccount(P("Gone").data(), P("gone").data(), P("x").data()));
    ordered.answer = 1;
    ASSERT_TRUE(w->DeleteSelectedAccounts());
    Select({RowOf("cid")});
    ASSERT_TRUE(w->DeleteSelectedAccounts());
    ASSERT_TRUE(w->AddAccount(P("Dan").data(), P("dan").data(), P("d").data()));

    // The default rights of a new account. By the bit rule they come to 60 70 0C 20 03 80 00 00 in
    // hex: bits 1 and 2 give 0x40 + 0x20 in the first byte.
    std::array<Uint8, 8> defaults{};
    for (Uint32 bit : {2u, 39u, 1u, 38u, 40u, 11u, 9u, 10u, 20u, 21u, 26u})
        MyAccessSet::Set(defaults.data(), bit, true);
    // The inner fields tell what happened. Field 101 alone deletes, 101 with 105 changes an
    // account from its saved login to its edited one, and 105 without 101 creates. Bob keeps his
    // login and still sends both.
    const Bytes expected = Entries({
        FieldList().Add(101, Complement("cid")),
        FieldList().Add(101, Complement("ann")).Add(105, Complement("anne")).Add(106, Bytes{0}).AddText(102, "Ann").Add(110, Bytes{0x80, 0, 0, 0, 0, 0, 0, 0}),
        FieldList().Add(101, Complement("bob")).Add(105, Complement("bob")).AddText(102, "Bob B").Add(110, Bytes(8)),
        FieldList().Add(105, Complement("dan")).Add(106, Complement("d")).AddText(102, "Dan").Add(110, Bytes(defaults.begin(), defaults.end())),
    });
    EXPECT_EQ(expected, Changes());
    EXPECT_TRUE(w->IsModified()) << "nothing is saved before the server's yes";
    EXPECT_EQ(expected, Changes()) << "built again, the same list";

    // What the peer makes of it, and the window once the server took it.
    Hit(w, kCmdAdminSave);
    ASSERT_TRUE(PumpUntil([&] { return !w->IsModified(); }));
    EXPECT_EQ(expected, RequestsThroughMarker(349).back().data);
    EXPECT_EQ((std::vector<std::string>{"anne", "bob", "dan"}), Logins()) << "sorted once saved";
    EXPECT_TRUE(accounts.Find("anne"));
    EXPECT_EQ("pw", accounts.Find("anne")->password) << "the marker kept the password";
    EXPECT_FALSE(accounts.Find("cid"));
    EXPECT_EQ("d", accounts.Find("dan")->password);
    // The save made the sent values the new saved ones, so the list is back to a field count of
    // zero.
    EXPECT_EQ(FieldList().Encode(), Changes()) << "after the save the next list holds no field";
}

TEST_F(AccountListTest, AnEditWhileTheSaveIsUnderWayStaysUnsaved)
{
    const std::vector<FieldList> entries = {AccountEntry("Ann", "ann", "pw"), AccountEntry("Bob", "bob", "")};
    CMyAdminWin* w = OpenWith(&entries);
    ASSERT_TRUE(w);
    Select({RowOf("ann")});
    ASSERT_TRUE(w->ModifySelectedAccount(P("One").data(), P("ann").data(), P("").data()));
    // BuildChanges also remembers what it put into the list. ChangesSaved later marks just that as
    // saved, so bob's edit, made between the two calls, must stay pending.
    UFieldData* first = w->BuildChanges();
    UFieldData::Dispose(first);
    Select({RowOf("bob")});
    ASSERT_TRUE(w->ModifySelectedAccount(P("Two").data(), P("bob").data(), P("").data()));
    // Called directly in place of the server's reply; nothing was sent in this test.
    w->ChangesSaved();
    EXPECT_TRUE(w->IsModified());
    EXPECT_EQ(Entries({FieldList().Add(101, Complement("bob")).Add(105, Complement("bob")).AddText(102, "Two").Add(110, Bytes(8))}),
              Changes());
}

TEST_F(AccountListTest, RevertDropsNewRowsAndBringsDeletedAccountsBack)
{
    const std::vector<FieldList> entries = {AccountEntry("Ann", "ann", "pw"), AccountEntry("Bob", "bob", ""),
                                            AccountEntry("Cid", "cid", "")};
    CMyAdminWin* w = OpenWith(&entries);
    ASSERT_TRUE(w);
    ordered.answer = 1;
    Select({RowOf("ann")});
    ASSERT_TRUE(w->DeleteSelectedAccounts());
    ASSERT_TRUE(w->AddAccount(P("Aaron").data(), P("aaron").data(), P("").data()));
    EXPECT_EQ((std::vector<std::string>{"bob", "cid", "aaron"}), Logins()) << "a new row stands last until sorted";
    EXPECT_TRUE(w->GetRevertButton()->IsEnabled());
    w->Revert();
    EXPECT_EQ((std::vector<std::string>{"ann", "bob", "cid"}), Logins());
    EXPECT_FALSE(w->IsModified());
    EXPECT_FALSE(w->GetRevertButton()->IsEnabled());
    EXPECT_FALSE(w->GetSaveButton()->IsEnabled());
    // The restored row must carry the marker again. With an empty password instead, a later edit
    // of ann would no longer tell the server to keep hers.
    EXPECT_TRUE(Tree()->GetItem(RowOf("ann"))->edited.IsPasswordUnchanged());
}

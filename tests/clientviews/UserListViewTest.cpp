// The user list: rows from fields 300 and the notices, names and icons as
// stored, the flags' colours and status icons, and the not-connected text.
#include "FieldFixtures.h"
#include "tests/support/ManualLoop.h"
#include "tests/ui/PixelArt.h"

#include "client/views/CMyUserListView.h"
#include "framework/base/UError.h"
#include "framework/base/UPString.h"
#include "framework/base/URez.h"
#include "framework/ui/UGraphics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::basic_string<Uint8> P(const std::string& s)
{
    std::basic_string<Uint8> p(1, Uint8(s.size()));
    p.append(s.begin(), s.end());
    return p;
}
std::string Str(CPstr p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }
std::string Name(const SMyUserListItem* r) { return std::string(reinterpret_cast<const char*>(r->Name()), r->nameLength); }

struct UserListFixture : ::testing::Test {
    ManualLoop loop;
    SRezFile* file = nullptr;
    std::unique_ptr<CMyUserListView> list;
    void SetUp() override
    {
        static constexpr CPstr name = "Data//mlc19.dat"_pstr;
        file = URez::OpenFromPath(name);
        list = std::make_unique<CMyUserListView>(nullptr, SRect{0, 0, 200, 300});
        list->SetVisible(true);
    }
    void TearDown() override
    {
        list.reset();
        URez::Close(file);
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> v;
        for (Uint32 i = 1; i <= list->GetItemCount(); ++i)
            v.push_back(Name(list->GetRow(i)));
        return v;
    }
};

TEST_F(UserListFixture, SetUsersAppendsOneRowPerUserField)
{
    EXPECT_EQ(list->GetStatus(), CMyListStatusView::kStatusCustom) << "starts not connected";
    Reply reply(peer::FieldList()
                    .Add(300, UserEntry(1, 128, 0, "Ann"))
                    .AddText(101, "not a user")
                    .Add(300, UserEntry(2, 0, 0, std::string(200, 'b')))
                    .Add(300, peer::Bytes{0, 9, 0, 0, 0}) // shorter than its header: skipped
                    .AddU16(103, 7)
                    .Add(300, UserEntry(3, 9999, 0x20, "Cy")));
    list->SetUsers(reply);
    ASSERT_EQ(Names(), (std::vector<std::string>{"Ann", std::string(63, 'b'), "Cy"}));
    EXPECT_EQ(list->GetRow(1)->icon->id, 128u);
    EXPECT_EQ(list->GetRow(2)->icon->id, 414u) << "icon 0 is the default icon";
    EXPECT_EQ(list->GetRow(3)->icon, nullptr) << "no such icon";
    EXPECT_EQ(list->GetRow(3)->flags, 0x20);
    // the selection numbers the rows
    list->SetItemSelected(3, true);
    EXPECT_EQ(list->GetSelectedUser(nullptr), 3);

    Reply none(peer::FieldList().AddText(101, "x"));
    list->SetUsers(none);
    EXPECT_EQ(list->GetItemCount(), 3u);
}

TEST_F(UserListFixture, NoticesAddChangeAndRemoveRows)
{
    list->AddUser(5, 0, 0, P("Eve").c_str());
    ASSERT_EQ(list->GetItemCount(), 1u);
    EXPECT_EQ(list->GetRow(1)->icon->id, 414u) << "a user who joins later keeps the default icon";

    Uint8 old[256];
    const std::string forty(40, 'e');
    ASSERT_TRUE(list->UpdateUser(5, 131, 2, P(forty).c_str(), nullptr));
    ASSERT_TRUE(list->UpdateUser(5, 0, 2, P("Eve2").c_str(), old));
    EXPECT_EQ(Str(old), forty) << "the old name whole, as the row keeps it";
    EXPECT_EQ(list->GetRow(1)->icon->id, 414u);
    EXPECT_EQ(Name(list->GetRow(1)), "Eve2");
    EXPECT_FALSE(list->UpdateUser(6, 0, 0, P("x").c_str(), old));

    list->AddUser(6, 129, 0, P("Finn").c_str());
    Uint8 name[256];
    ASSERT_TRUE(list->GetUserName(6, name));
    EXPECT_EQ(Str(name), "Finn");
    ASSERT_TRUE(list->UpdateUser(5, 0, 2, P(forty).c_str(), nullptr));
    ASSERT_TRUE(list->GetUserName(5, name));
    EXPECT_EQ(Str(name), std::string(31, 'e')) << "the getter keeps to 32 bytes";
    ASSERT_TRUE(list->RemoveUser(5, name));
    EXPECT_EQ(Str(name), forty);
    EXPECT_FALSE(list->RemoveUser(5, name));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Finn"}));
}

TEST_F(UserListFixture, SearchIgnoresAsciiCase)
{
    for (const char* n : {"bob", "Alice", "alien"})
        list->AddUser(1, 0, 0, P(n).c_str());
    EXPECT_EQ(list->SearchByText(P("ALI").c_str()), 2u);
    EXPECT_EQ(list->SearchByText(P("EN").c_str()), 3u);
    EXPECT_EQ(list->SearchByText(P("").c_str()), 0u);
    EXPECT_EQ(list->SearchByText(P("zed").c_str()), 0u);
}

TEST_F(UserListFixture, NotConnectedEmptiesTheList)
{
    list->AddUser(1, 0, 0, P("a").c_str());
    list->SetStatus(CMyListStatusView::kStatusRows);
    list->SetNotConnected();
    EXPECT_EQ(list->GetItemCount(), 0u);
    EXPECT_EQ(list->GetStatus(), CMyListStatusView::kStatusCustom);
    pixelart::Image img(200, 300);
    list->Draw(*img.ctx, list->GetBounds(), 32);
    bool text = false;
    for (Int32 y = 22; y < 60; ++y)
        for (Int32 x = 4; x < 196; ++x)
            text |= img.At(x, y) != 0xFFFFFF;
    EXPECT_TRUE(text) << "the not-connected text below the tabs\n" << img.Art();
}

TEST_F(UserListFixture, ColumnPercentsOfZeroChangeNothing)
{
    Uint8 a = 0, b = 0;
    list->GetColumnPercents(a, b);
    list->SetColumnPercents(0, 0);
    Uint8 c = 0, d = 0;
    list->GetColumnPercents(c, d);
    EXPECT_EQ(a, c);
    EXPECT_EQ(b, d);
    list->SetColumnPercents(50, 50);
    list->GetColumnPercents(c, d);
    EXPECT_NEAR(c, 50, 1);
}

TEST(UserFlags, NameColourAndStatusIcons)
{
    struct Case {
        Uint16 flags;
        bool coloured;
        SColor colour;
        Int16 old[3];   // below version 184
        Int16 fresh[3]; // from 184
    } cases[] = {
        {0x0000, false, {}, {0, 0, 0}, {0, 0, 193}},
        {0x0001, true, {0x7777, 0x7777, 0x7777}, {0, 0, 0}, {0, 0, 193}},
        {0x0002, true, {0xDDDD, 0, 0}, {0, 0, 192}, {0, 0, 192}},
        {0x0003, true, {0xEEEE, 0x7777, 0x7777}, {0, 0, 192}, {0, 0, 192}},
        {0x0004, false, {}, {0, 226, 0}, {0, 226, 193}},
        {0x0008, false, {}, {227, 0, 0}, {227, 0, 193}},
        {0x0010, false, {}, {0, 0, 0}, {0, 0, 191}},
        {0x0020, false, {}, {0, 0, 0}, {0, 0, 190}},
        {0x0032, true, {0xDDDD, 0, 0}, {0, 0, 192}, {0, 0, 191}},
        {0x0022, true, {0xDDDD, 0, 0}, {0, 0, 192}, {0, 0, 192}},
        {0x000C, false, {}, {227, 226, 0}, {227, 226, 193}},
    };
    for (const Case& c : cases) {
        SColor got;
        EXPECT_EQ(CMyUserListView::FlagColour(c.flags, got), c.coloured) << c.flags;
        if (c.coloured) {
            EXPECT_EQ(got, c.colour) << c.flags;
        }
        Int16 icons[3];
        CMyUserListView::StatusIcons(c.flags, 183, icons);
        EXPECT_EQ(std::vector<Int16>(icons, icons + 3), std::vector<Int16>(c.old, c.old + 3)) << c.flags;
        CMyUserListView::StatusIcons(c.flags, 184, icons);
        EXPECT_EQ(std::vector<Int16>(icons, icons + 3), std::vector<Int16>(c.fresh, c.fresh + 3)) << c.flags;
    }
}

TEST_F(UserListFixture, RowShowsItsThreeStatusIcons)
{
    list->SetUsers(Reply(peer::FieldList().Add(300, UserEntry(1, 128, 0x000E, "Ann"))));
    list->SetColumnPercents(60, 40); // the status column is 40 pixels wide at first: two places
    SRect row;
    list->GetItemRect(1, row);
    pixelart::Image img(200, 300);
    list->Draw(*img.ctx, list->GetBounds(), 32);
    const SRect* status = list->GetColumn(2);
    ASSERT_NE(status, nullptr);
    // a red name, the user's icon, and icons 227, 226 and 192 in the places
    auto inkIn = [&](Int32 left, Int32 right) {
        int n = 0;
        for (Int32 y = row.top + 2; y < row.top + 18; ++y)
            for (Int32 x = left; x < right; ++x)
                n += img.At(x, y) != 0xFFFFFF;
        return n;
    };
    EXPECT_GT(inkIn(row.left + 10, row.left + 26), 20) << "the user's icon";
    for (int place = 0; place < 3; ++place)
        EXPECT_GT(inkIn(status->left + 2 + 20 * place, status->left + 18 + 20 * place), 10) << place;
    bool red = false;
    for (Int32 y = row.top; y < row.bottom; ++y)
        for (Int32 x = row.left + 36; x < status->left; ++x) {
            const auto p = img.At(x, y);
            red |= ((p >> 16) & 0xFF) > 0x80 && ((p >> 8) & 0xFF) < 0x60;
        }
    EXPECT_TRUE(red) << "flag 0x0002 draws the name red";
}

// A list that runs out of memory at its third row.
struct FailingList : CMyUserListView {
    using CMyUserListView::CMyUserListView;
    int made = 0;
    SMyUserListItem* NewRow(const SMyUserListEntry& e) override
    {
        if (++made == 3)
            Fail(kErrorClassMemory, 101);
        return CMyUserListView::NewRow(e);
    }
};

TEST_F(UserListFixture, RowsBeforeAFailureAreAnnounced)
{
    FailingList failing(nullptr, {0, 0, 200, 300});
    Reply reply(peer::FieldList()
                    .Add(300, UserEntry(1, 0, 0, "a"))
                    .Add(300, UserEntry(2, 0, 0, "b"))
                    .Add(300, UserEntry(3, 0, 0, "c")));
    EXPECT_THROW(failing.SetUsers(reply), SError);
    EXPECT_EQ(failing.GetItemCount(), 2u);
    // the selection knows both rows: selecting the second one works
    failing.SetItemSelected(2, true);
    EXPECT_EQ(failing.GetSelectedUser(nullptr), 2);
}

} // namespace

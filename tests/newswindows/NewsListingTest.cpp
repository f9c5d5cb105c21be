// Bundle listings read into the category list: both forms, the entries a
// listing skips or cuts, the name order and the unread mark.
#include "NewsFixtures.h"
#include "tests/support/ManualLoop.h"
#include "tests/ui/PixelArt.h"

#include "client/windows/news/CMyNewsCategoryListView.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Feeds hand-built field lists to the category list view and checks what comes of them: the return
// value, the rows, their marks, the selection and finally the drawn pixels. A Listing wraps the
// encoded fields as the UFieldData that ReadCategoryList takes, and a HistoryFolder stands in
// where the unread mark matters; elsewhere the history passed is null. Row numbers start at 1, so
// the loops run from 1 up to and including GetItemCount.
std::string NameOf(const SNewsCatItm* r) { return std::string(reinterpret_cast<const char*>(r->Name()), r->nameLength); }

// Members are built in the order they are declared and destroyed in reverse, so the loop exists
// before the view and outlives it.
struct ListFixture : ::testing::Test {
    ManualLoop loop;
    std::unique_ptr<CMyNewsCategoryListView> list =
        std::make_unique<CMyNewsCategoryListView>(nullptr, SRect{0, 0, 300, 300});

    std::vector<std::string> Rows() const
    {
        std::vector<std::string> out;
        for (Uint32 i = 1; i <= list->GetItemCount(); ++i)
            out.push_back(NameOf(list->GetRow(i)));
        return out;
    }
};

// An entry of exactly `size` bytes: the type with its high byte first, two fixed bytes, a length
// byte, then the name in n's. The length is what is left after those five bytes, held to 255: 20
// gives 15, while 300 (295 left) gives 255.
peer::Bytes Sized(std::size_t size, std::uint16_t type = 2)
{
    peer::Bytes b = {Uint8(type >> 8), Uint8(type), 0, 9, Uint8(size > 5 ? std::min<std::size_t>(size - 5, 255) : 0)};
    while (b.size() < size)
        b.push_back('n');
    // This matters for sizes under 5, where the five starting bytes are already too many: Sized(4)
    // loses its length byte here.
    b.resize(size);
    return b;
}

TEST_F(ListFixture, EntriesEachFormTakesSkipsOrCuts)
{
    const auto key = NewsStore::MakeKey(1);
    peer::Bytes shortCategory = NewsStore::CategoryEntry("C", 1, key, 1);
    // One byte short of the 29 that the case below names as the least for a category.
    shortCategory.resize(28);
    peer::Bytes claimsMore = NewsStore::BundleEntry("Cut", 1);
    // Byte 4 is the name length, as in Sized. It now claims 200 bytes where the three of "Cut"
    // follow, so the reader has to go by the end of the entry.
    claimsMore[4] = 200;
    struct Case {
        const char* what;
        peer::FieldList fields;
        // The expected return value, which is not the same as having rows: the listing ended by a
        // 1-byte field returns false and still keeps "First".
        bool result;
        std::vector<std::string> rows;
        // The kind expected in each row. Older entries keep the number they came with, even 255 or
        // 7, while the bundles from field 323 show 2.
        std::vector<Uint8> kinds;
    } cases[] = {
        {"current form: 4 and 301 bytes skipped, 5 and 300 taken",
         peer::FieldList().Add(323, Sized(4)).Add(323, Sized(5)).Add(323, Sized(300)).Add(323, Sized(301)), true,
         {"", std::string(255, 'n')}, {2, 2}},
        {"a type 5 entry is skipped", peer::FieldList().Add(323, Sized(20, 5)), false, {}, {}},
        {"a category under 29 bytes is skipped", peer::FieldList().Add(323, shortCategory), false, {}, {}},
        {"a name is cut to its entry", peer::FieldList().Add(323, claimsMore), true, {"Cut"}, {2}},
        {"320 of 300 bytes: a name of 255",
         peer::FieldList().Add(320, NewsStore::OldEntry(1, std::string(299, 'o'))), true, {std::string(255, 'o')},
         {1}},
        {"320 of 1 byte ends the reading",
         peer::FieldList().Add(320, NewsStore::OldEntry(10, "First")).Add(320, peer::Bytes{1})
             .Add(320, NewsStore::OldEntry(1, "Never")),
         false, {"First"}, {10}},
        {"320 first: the older form, 323 ignored",
         peer::FieldList().Add(320, NewsStore::OldEntry(255, "Odd")).Add(323, NewsStore::BundleEntry("New", 0))
             .Add(320, NewsStore::OldEntry(7, "Unknown")),
         true, {"Odd", "Unknown"}, {255, 7}},
        {"323 first: every 320 ignored",
         peer::FieldList().Add(323, NewsStore::BundleEntry("New", 0)).Add(320, NewsStore::OldEntry(1, "Old")), true,
         {"New"}, {2}},
        {"no fields", peer::FieldList(), false, {}, {}},
    };
    for (const Case& c : cases) {
        // One view serves all the cases, so it is emptied first and the rows of one case cannot be
        // counted in the next.
        list->RemoveAllItems();
        Listing listing(c.fields);
        EXPECT_EQ(list->ReadCategoryList(listing, nullptr), c.result) << c.what;
        EXPECT_EQ(Rows(), c.rows) << c.what;
        std::vector<Uint8> kinds;
        for (Uint32 i = 1; i <= list->GetItemCount(); ++i)
            kinds.push_back(list->GetRow(i)->kind);
        EXPECT_EQ(kinds, c.kinds) << c.what;
    }
}

// Rows an older-form listing kept before its early end are rows of the list
// all the same: they can be selected, and the list is as tall as they are.
TEST_F(ListFixture, RowsKeptBeforeAnEarlyEndCanBeSelected)
{
    // Set before the reading, so that the rows added by it decide the height checked at the end.
    list->SetSizing(kSizeHeightFollowsContent);
    Listing listing(peer::FieldList()
                        .Add(320, NewsStore::OldEntry(10, "First"))
                        .Add(320, NewsStore::OldEntry(1, "Second"))
                        .Add(320, peer::Bytes{1}));
    EXPECT_FALSE(list->ReadCategoryList(listing, nullptr));
    ASSERT_EQ(Rows(), (std::vector<std::string>{"First", "Second"}));
    list->SetItemSelected(2, true);
    EXPECT_TRUE(list->IsItemSelected(2));
    EXPECT_EQ(list->GetFirstSelected(), 2u);
    SRect row;
    list->GetItemRect(2, row);
    // At least as low as the second row's bottom, not equal to it, so extra space under the last
    // row is allowed.
    EXPECT_GE(list->GetBounds().bottom, row.bottom);
}

TEST_F(ListFixture, RowsSortByNameWithCaseFolded)
{
    Listing listing(peer::FieldList()
                        .Add(323, NewsStore::BundleEntry("beta", 0))
                        .Add(323, NewsStore::BundleEntry("Alpha", 0))
                        .Add(323, NewsStore::BundleEntry("alpha2", 0))
                        .Add(323, NewsStore::BundleEntry("ALPHA", 0)));
    ASSERT_TRUE(list->ReadCategoryList(listing, nullptr));
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 4u);
    // Alpha and ALPHA are equal: either order
    EXPECT_TRUE((rows[0] == "Alpha" && rows[1] == "ALPHA") || (rows[0] == "ALPHA" && rows[1] == "Alpha"));
    // It follows both spellings of Alpha because, with case folded, they are its first five
    // letters and the shorter name sorts first.
    EXPECT_EQ(rows[2], "alpha2");
    EXPECT_EQ(rows[3], "beta");
    EXPECT_EQ(CMyNewsCategoryListView::CompareRows(list->GetRow(1), list->GetRow(2)), 0);
}

TEST_F(ListFixture, UnreadOnlyForCategoriesWithArticlesTheHistoryHasNotSeen)
{
    const auto read = NewsStore::MakeKey(1), unread = NewsStore::MakeKey(2);
    // Reading categories with this history must leave its entry count at one: the entry made here
    // for `read`.
    HistoryFolder history(&read);
    const NewsStore::Key zero{};
    // The names start with a to e so that sorting by name keeps this order, and row i can be
    // compared with want[i - 1].
    Listing listing(peer::FieldList()
                        .Add(323, NewsStore::CategoryEntry("a read", 3, read, 40))
                        .Add(323, NewsStore::CategoryEntry("b unread", 3, unread, 40))
                        .Add(323, NewsStore::CategoryEntry("c empty", 0, unread, 40))
                        .Add(323, NewsStore::CategoryEntry("d no key", 5, zero, 40))
                        .Add(323, NewsStore::BundleEntry("e bundle", 2)));
    ASSERT_TRUE(list->ReadCategoryList(listing, history.history.get()));
    struct Want {
        Uint8 unread;
        // Bold does not simply repeat the unread value: the bundle row is bold with unread at 0.
        bool bold;
    } want[] = {{0, false}, {1, true}, {0, false}, {0, false}, {0, true}};
    for (Uint32 i = 1; i <= 5; ++i) {
        EXPECT_EQ(list->GetRow(i)->unread, want[i - 1].unread) << NameOf(list->GetRow(i));
        EXPECT_EQ(list->GetRow(i)->IsBold(), want[i - 1].bold) << NameOf(list->GetRow(i));
    }
    const SNewsCatItm* b = list->GetRow(2);
    EXPECT_EQ(std::vector<Uint8>(b->key, b->key + 16), std::vector<Uint8>(unread.begin(), unread.end()));
    EXPECT_EQ(b->listingValue, 40u);
    EXPECT_EQ(b->count, 3u);
    // no history entry was made for the category never asked about
    EXPECT_EQ(history.history->GetEntryCount(), 1u);
}

TEST_F(ListFixture, ACategoryReadInFullTheFirstTimeKeepsTheValueItWasListedWith)
{
    const auto key = NewsStore::MakeKey(5);
    HistoryFolder folder;
    // Kept apart from the history object because the same file is opened a second time after that
    // object is gone.
    const std::string path = folder.folder.path + "/News History";
    // listed before the history knew it, then opened and read in full
    Listing listing(peer::FieldList().Add(323, NewsStore::CategoryEntry("New", 2, key, 40)));
    ASSERT_TRUE(list->ReadCategoryList(listing, folder.history.get()));
    EXPECT_TRUE(list->GetRow(1)->unread & 1);
    CNZReadList* read = folder.history->GetReadList(KeyBytes(key));
    // Read in full means that the listed count is covered: two articles, and ids 1 and 2 are both
    // marked below.
    read->listedCount = 2;
    read->SetRead(1, true);
    read->SetRead(2, true);
    // Written out and released before a second history opens the same file, so what `again` knows
    // comes from disk.
    folder.history->Flush();
    folder.history.reset();
    SFileRef* ref = UFileSys::NewRefFromPath(path.data(), Uint32(path.size()));
    CMyNewsReadHistory again(ref);
    // The listing was what carried the 40, so the history must have kept it from ReadCategoryList.
    // The same value means nothing new; 41 means new articles.
    EXPECT_FALSE(again.HasNewArticles(KeyBytes(key), 40));
    EXPECT_TRUE(again.HasNewArticles(KeyBytes(key), 41));
}

TEST_F(ListFixture, SelectionByNameAndSearch)
{
    Listing listing(peer::FieldList()
                        .Add(323, NewsStore::BundleEntry("Announcements", 0))
                        .Add(323, NewsStore::CategoryEntry("General News", 3, NewsStore::MakeKey(1), 1))
                        .Add(323, NewsStore::BundleEntry("Misc", 0)));
    ASSERT_TRUE(list->ReadCategoryList(listing, nullptr));
    EXPECT_EQ(list->SelectItemByName(Pascal("general news").data()), 2u);
    // Room for a length byte with 255 characters, and for the 16 bytes of a category key.
    Uint8 name[256], key[16];
    EXPECT_EQ(list->GetSelectedItem(name, key), kNewsKindCategory);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "General News");
    EXPECT_EQ(key[0], NewsStore::MakeKey(1)[0]);
    EXPECT_EQ(list->SelectItemByName(Pascal("none").data()), 0u);
    EXPECT_EQ(list->GetFirstSelected(), 2u) << "no match keeps the selection";
    // The text may sit inside a word: "Announcements" has no "ne", while "General" does, so row 2
    // is the first match.
    EXPECT_EQ(list->SearchByText(Pascal("ne").data()), 2u) << "contained, any case";
    EXPECT_EQ(list->SearchByText(Pascal("zz").data()), 0u);
}

TEST_F(ListFixture, UnreadCategoriesDrawBoldWithTheirCountAtTheRight)
{
    const auto read = NewsStore::MakeKey(1), unread = NewsStore::MakeKey(2);
    HistoryFolder history(&read);
    Listing listing(peer::FieldList()
                        .Add(323, NewsStore::CategoryEntry("Talk", 3, read, 40))
                        .Add(323, NewsStore::CategoryEntry("Talk", 3, unread, 40)));
    ASSERT_TRUE(list->ReadCategoryList(listing, history.history.get()));
    // Both rows have the same name, so sorting does not settle which comes first; these two checks
    // make sure row 1 is the read one before the pixels are compared.
    ASSERT_EQ(list->GetRow(1)->unread, 0);
    ASSERT_EQ(list->GetRow(2)->unread, 1);
    list->SetVisible(true);
    list->SetState(kViewActive);
    pixelart::Image img(300, 300);
    list->Draw(*img.ctx, list->GetBounds(), 32);
    // Adds up the darkness of one row between two offsets from its left edge, leaving out a few
    // lines at its top and bottom. A white pixel adds 0 and a black one 255.
    auto ink = [&](Uint32 row, Int32 from, Int32 to) {
        SRect r;
        list->GetItemRect(row, r);
        // darkness: the sum over the pixels of how far each is from white
        int n = 0;
        for (Int32 y = r.top + 3; y < r.bottom - 2; ++y)
            for (Int32 x = r.left + from; x < r.left + to; ++x)
                n += 255 - int(img.At(x, y) & 0xFF);
        return n;
    };
    // the same name, plain and bold
    const int plain = ink(1, 24, 120), bold = ink(2, 24, 120);
    EXPECT_GT(plain, 0) << img.Art();
    EXPECT_GT(bold, plain) << img.Art();
    // "(3)" sits against the right edge of the Size column, not at its left
    EXPECT_GT(ink(2, 280, 298), 0) << img.Art();
    // An empty strip to the left of the count is what shows that it is aligned right; ink at the
    // edge alone would also fit a long text.
    EXPECT_EQ(ink(2, 262, 272), 0) << img.Art();
}

} // namespace

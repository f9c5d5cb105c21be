// The one-column list: rows by division, its selection flags, and the
// column tabs: layout, percentages, separator drags.
#include "ItemsFixture.h"
#include "../ui/PixelArt.h"

#include "framework/base/UError.h"
#include "framework/base/UPString.h"

#include <gtest/gtest.h>

namespace {

// Runs f and returns the class and code of the SError it throws, or {0, 0} when it throws none.
// Other exceptions pass through and fail the test.
template <typename F>
std::pair<Int16, Int16> ErrorOf(F f)
{
    try {
        f();
    } catch (const SError& e) {
        return {e.errClass, e.code};
    }
    return {0, 0};
}

TEST(ListViewTest, PointToItemAtTheEdges)
{
    RecordingOwner owner;
    TestList list(&owner, {0, 10, 100, 200}, 3);
    TestList empty(&owner, {0, 10, 100, 200}, 0);
    // Rows are 19 high: with the top at 10, y 28 is still row 1 and y 29 is row 2. A header of 15
    // moves the first row to 25, so row 2 begins at 44. Points above the rows give the first row
    // and points below them the last; an empty list gives 0. The x of -7 shows that the horizontal
    // position does not matter.
    struct SCase {
        Uint16 header;
        Int32 y;
        Uint32 row;
    } cases[] = {
        {0, 10, 1}, {0, 28, 1}, {0, 29, 2}, {0, 47, 2}, {0, 48, 3}, {0, 66, 3}, {0, 67, 3}, {0, 5000, 3},
        {0, -50, 1}, {15, 10, 1}, {15, 25, 1}, {15, 44, 2}, {15, 43, 1}, {15, 0, 1},
    };
    for (const SCase& c : cases) {
        list.SetTabHeight(c.header);
        EXPECT_EQ(list.PointToItem({-7, c.y}), c.row) << c.header << " " << c.y;
        EXPECT_EQ(empty.PointToItem({0, c.y}), 0u);
    }
}

TEST(ListViewTest, FullHeightAndRects)
{
    RecordingOwner owner;
    TestList list(&owner, {5, 10, 105, 300}, 2);
    list.SetTabHeight(15);
    // The header and two rows: 15 + 2 * 19 = 53. Row 2 then starts at 10 + 15 + 19 = 44.
    EXPECT_EQ(list.GetFullHeight(), 53);
    EXPECT_EQ(list.GetFullWidth(), 100);
    SRect r;
    list.GetItemRect(2, r);
    EXPECT_EQ(r, (SRect{5, 44, 105, 63}));
    TestList empty(&owner, {0, 0, 100, 77}, 0);
    // Without rows the list reports its own height instead of 0.
    EXPECT_EQ(empty.GetFullHeight(), 77);
}

TEST(ListViewTest, InsertionResizesByTheSizingBits)
{
    RecordingOwner owner;
    TestList list(&owner, {0, 0, 100, 10}, 0);
    // With this bit the height follows the rows, 4 * 19 = 76 and then 3 * 19 = 57. Once it is
    // cleared, the bounds stay at 57 although seven rows would need 133.
    list.SetSizing(kSizeHeightFollowsContent);
    list.Insert(1, 4);
    EXPECT_EQ(list.GetBounds(), (SRect{0, 0, 100, 76}));
    list.Remove(1, 1);
    EXPECT_EQ(list.GetBounds(), (SRect{0, 0, 100, 57}));
    list.SetSizing(0);
    list.Insert(1, 4);
    EXPECT_EQ(list.GetBounds().bottom, 57);
}

TEST(ListViewTest, DrawsOnlyTheRowsInTheUpdate)
{
    RecordingOwner owner;
    TestList list(&owner, {0, 0, 100, 1900}, 100);
    // One pixel is enough, because DrawRow in the test list records the row and paints nothing.
    SGraphicsContext* ctx = UGraphics::NewImage(1, 1);
    // Row n covers 19 * (n - 1) to 19 * n, so an update from 40 to 56 lies inside row 3. Row 100
    // ends at 1900, and an update that starts there draws no row.
    struct SCase {
        SRect update;
        std::vector<Uint32> rows;
    } cases[] = {
        {{0, 0, 100, 10}, {1}},
        {{0, 38, 100, 57}, {3, 4}},  // the bottom edge touches row 4
        {{0, 40, 100, 56}, {3}},
        {{0, 1880, 100, 5000}, {99, 100}},
        {{0, 1900, 100, 5000}, {}},
    };
    for (const SCase& c : cases) {
        list.drawn.clear();
        list.Draw(*ctx, c.update, 0);
        EXPECT_EQ(list.drawn, c.rows) << c.update.top;
    }
    UGraphics::DisposeImage(ctx);
}

TEST(ListViewTest, SelectionFlagsFollowTheRows)
{
    RecordingOwner owner;
    TestList list(&owner, {0, 0, 100, 190}, 10);
    // The ends may come in either order: 5 and 2 select rows 2 to 5.
    list.SelectRange(5, 2, true);
    EXPECT_EQ(list.Selection(), ".####.....");
    // New rows arrive unselected and split the selection, while the flags below them move down by
    // two.
    list.Insert(3, 2);
    EXPECT_EQ(list.Selection(), ".#..###.....");
    list.Remove(1, 2);
    EXPECT_EQ(list.Selection(), "..###.....");
    // Row 5 moves to place 1 and rows 1 to 4 each go down by one, taking their flags along.
    list.ItemsMoved(1, 5, 1);
    EXPECT_EQ(list.Selection(), "#..##.....");
    list.ItemsSwapped(1, 10, 1);
    EXPECT_EQ(list.Selection(), "...##....#");
    list.ItemsSwapped(2, 11, 1); // nothing is written outside the list
    EXPECT_EQ(list.Selection(), "...##....#");
    list.changes.clear();
    // The range is cut to the rows that exist, 1 to 10. Only rows 4, 5 and 10 were selected, so
    // only they are reported.
    list.SelectRange(0, 99, false);
    EXPECT_EQ(list.Selection(), "..........");
    // each changed row is told to the subclass once
    EXPECT_EQ(list.changes, (std::vector<std::pair<Uint32, bool>>{{4, false}, {5, false}, {10, false}}));
    EXPECT_EQ(list.GetFirstSelected(), 0u);
    SRect r;
    list.GetSelectionRect(r);
    EXPECT_EQ(r, kZeroRect);
    list.Select(".#...#");
    // The rectangle spans from the first selected row to the last, with the unselected rows
    // between: rows 2 to 6, from 19 to 6 * 19 = 114.
    list.GetSelectionRect(r);
    EXPECT_EQ(r, (SRect{0, 19, 100, 114}));
}

TEST(ListViewTest, SelectRangeRefreshesTheChangedRowsOnce)
{
    RecordingOwner owner;
    TestList list(&owner, {0, 0, 100, 190}, 10);
    list.Select("...#");
    // Leaves only the refreshes that SelectRange itself asks for.
    owner.refreshed.clear();
    list.changes.clear();
    list.SelectRange(2, 5, true);
    // rows 2, 3 and 5 changed: one refresh of their union
    ASSERT_EQ(owner.refreshed.size(), 1u);
    // Row 4 was selected already, yet it lies inside the union, which runs from the top of row 2
    // at 19 to the bottom of row 5 at 95.
    EXPECT_EQ(owner.refreshed.back(), (SRect{0, 19, 100, 95}));
}

TEST(ListViewTest, Failures)
{
    RecordingOwner owner;
    TestList list(&owner, {0, 0, 100, 190}, 5);
    list.Select("#.#");
    EXPECT_EQ(ErrorOf([&] { list.SetItemSelected(0, true); }), std::make_pair(Int16(1), Int16(2)));
    EXPECT_EQ(ErrorOf([&] { list.SetItemSelected(6, true); }), std::make_pair(Int16(1), Int16(2)));
    // A count of two fails here and in the swap below with code 4, although all the rows named lie
    // within the five of the list.
    EXPECT_EQ(ErrorOf([&] { list.ItemsMoved(1, 3, 2); }), std::make_pair(Int16(1), Int16(4)));
    EXPECT_EQ(ErrorOf([&] { list.ItemsSwapped(1, 3, 2); }), std::make_pair(Int16(1), Int16(4)));
    // The failed calls must leave the selection exactly as it was.
    EXPECT_EQ(list.Selection(), "#.#..");
}

// The members are built in the order written, so the owner exists before the list takes its
// address. The tests rely on tab 1 being 100 wide with a minimum of 60, and tab 2 being 50 wide
// with a minimum of 20.
struct TabsTest : ::testing::Test {
    RecordingOwner owner;
    TestList list{&owner, {0, 0, 300, 200}, 5};
    static constexpr CPstr kName = "Name"_pstr;
    static constexpr CPstr kSize = "Size"_pstr;

    void SetUp() override
    {
        list.SetTabHeight(15);
        ASSERT_EQ(list.AddTab(kName, 100, 60, kAlignLeft), 1u);
        ASSERT_EQ(list.AddTab(kSize, 50, 20, kAlignCenterH), 2u);
    }
    // Returns a copy, which a later change of the layout does not alter. The tab must exist, as
    // the pointer is used unchecked.
    SRect Column(Uint32 i) { return *list.GetColumn(i); }
};

TEST_F(TabsTest, LayoutLeavesSeparatorsAndTheLastTabReachesTheEdge)
{
    EXPECT_EQ(Column(1).left, 0);
    EXPECT_EQ(Column(1).right, 100);
    // A separator takes 3 pixels, so the second column starts at 100 + 3. It ends at the view's
    // edge, 300, and not after its own width of 50.
    EXPECT_EQ(Column(2).left, 103);
    EXPECT_EQ(Column(2).right, 300);
    // a narrower view squeezes what does not fit at the right edge
    list.SetBounds({0, 0, 80, 200});
    EXPECT_EQ(Column(1).right, 80);
    EXPECT_EQ(Column(2).left, 80);
    EXPECT_EQ(Column(2).right, 80);
    // Only the column is squeezed; the tab keeps its width of 100.
    EXPECT_EQ(list.GetTabWidth(1), 100);
}

TEST_F(TabsTest, AddAndSetRefuseBadWidths)
{
    EXPECT_EQ(list.AddTab(nullptr, 10, 10, 0), 0u);
    EXPECT_EQ(list.AddTab(kName, 0, 10, 0), 0u);
    EXPECT_EQ(list.AddTab(kName, 10, 0, 0), 0u);
    // A length byte of 70 followed by 70 letters. The tab keeps 63 of them, and its width of 40 is
    // raised to the minimum of 60.
    Uint8 longTitle[71] = {70};
    for (int i = 1; i <= 70; i++)
        longTitle[i] = Uint8('a' + i % 26);
    ASSERT_EQ(list.AddTab(longTitle, 40, 60, 0), 3u);
    EXPECT_EQ(list.GetTab(3)->title[0], 63);
    EXPECT_EQ(list.GetTabWidth(3), 60);
    EXPECT_FALSE(list.SetTabWidth(1, 0));
    EXPECT_FALSE(list.SetTabWidth(4, 10));
    // A width below the minimum is accepted but raised to it, whereas 0 is refused.
    EXPECT_TRUE(list.SetTabWidth(1, 10));
    EXPECT_EQ(list.GetTabWidth(1), 60);
    EXPECT_EQ(list.GetTabWidth(9), 0);
}

TEST_F(TabsTest, Percentages)
{
    // Two tabs share what the separator leaves: 303 - 3 = 300, so 50 percent is 150. One percent
    // would be 3 pixels, which the minimum widths raise to 60 and 20; the first tab's share is
    // then 60 of 300, or 20 percent. A single percentage leaves the second tab's width alone.
    struct SCase {
        SRect bounds;
        std::vector<Uint8> percents;
        Uint16 width1, width2;
        Uint8 percent1;
    } cases[] = {
        {{0, 0, 303, 10}, {50, 50}, 150, 150, 50},
        {{0, 0, 303, 10}, {100}, 303, 50, 100},
        {{0, 0, 303, 10}, {33, 200}, 99, 303, 33},
        {{0, 0, 303, 10}, {1, 1}, 60, 20, 20},
        {{0, 0, 2, 10}, {50, 50}, 60, 20, 100},  // separators wider than the bounds
        {{0, 0, 0, 10}, {50, 50}, 60, 20, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.bounds.right);
        // Each case starts from the same widths, since the one before has changed them.
        list.SetTabWidth(1, 100);
        list.SetTabWidth(2, 50);
        list.SetBounds(c.bounds);
        CPtrList percents;
        // The list holds pointers to the bytes, so the loop must run by reference; a copy would be
        // gone after each round.
        for (const Uint8& p : c.percents)
            percents.AddItem(const_cast<Uint8*>(&p));
        EXPECT_TRUE(list.SetTabPercents(percents));
        EXPECT_EQ(list.GetTabWidth(1), c.width1);
        EXPECT_EQ(list.GetTabWidth(2), c.width2);
        EXPECT_EQ(list.GetTabPercent(1), c.percent1);
    }
    CPtrList none;
    EXPECT_FALSE(list.SetTabPercents(none));
}

TEST_F(TabsTest, SeparatorDragAgainstTheMinimumWidth)
{
    // The separator covers x 100 to 102, and its edge carries the number of the tab to its right.
    // The new width is the pointer's x less 1, wherever on the separator the press was: 150 gives
    // 149. Moving to 20 stops at the minimum of 60, and 500 stops at 299, just inside the view.
    struct SCase {
        Int32 pressX, pressY;
        bool columnLines;
        Uint32 edge;
        Int32 toX;
        Uint16 width1;
        Int32 column2Left;
    } cases[] = {
        {101, 5, false, 2, 20, 60, 63},
        {100, 15, false, 2, 150, 149, 152},
        {102, 5, false, 2, 500, 299, 300},
        {99, 5, false, 0, 20, 100, 103},    // inside the first tab
        {103, 5, false, 0, 20, 100, 103},
        {101, 40, false, 0, 20, 100, 103},  // below the tab row
        {101, 40, true, 2, 130, 129, 132},  // column lines: anywhere
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pressX << "," << c.pressY);
        // A new list for each case, because column lines are chosen in the constructor and a drag
        // changes the widths.
        TestList l(&owner, {0, 0, 300, 200}, 5, c.columnLines);
        l.SetTabHeight(15);
        l.AddTab(kName, 100, 60, kAlignLeft);
        l.AddTab(kSize, 50, 20, kAlignCenterH);
        l.SetItemBehaviour(0x0041);
        // The owner is shared by all the cases, so its counts start again from 0.
        owner.captures = owner.releases = 0;
        l.MouseDown(MouseAt(c.pressX, c.pressY));
        EXPECT_EQ(l.GetResizeEdge(), c.edge);
        EXPECT_EQ(owner.captures, c.edge ? 1 : 0);
        l.MouseMove(MouseAt(c.toX, c.pressY));
        l.MouseUp(MouseAt(c.toX, c.pressY));
        EXPECT_EQ(l.GetResizeEdge(), 0u);
        EXPECT_EQ(owner.releases, c.edge ? 1 : 0);
        EXPECT_EQ(l.GetTabWidth(1), c.width1);
        EXPECT_EQ(l.GetColumn(2)->left, c.column2Left);
        if (c.edge) {
            EXPECT_EQ(l.Selection(), ".....") << "a separator drag selects no row";
        }
    }
}

TEST_F(TabsTest, APressOnTheTabRowSelectsNoRow)
{
    list.SetItemBehaviour(0x0461);
    list.MouseDown(MouseAt(50, 5));
    // Moving down onto the rows with the button held must not turn the press into a selection.
    list.MouseMove(MouseAt(50, 40));
    list.MouseUp(MouseAt(50, 40));
    EXPECT_EQ(list.Selection(), ".....");
    EXPECT_TRUE(owner.hits.empty());
    list.MouseDown(MouseAt(50, 40));
    // The same point does select when the press begins there: (40 - 15) / 19 is 1, so it lies in
    // row 2.
    EXPECT_EQ(list.Selection(), ".#...");
}

} // namespace

namespace {

// '.' white, '#' black, '+' the separators' dark grey, '-' the tab and line grey.
std::string Art(const pixelart::Image& image)
{
    std::string s;
    for (Int32 y = 0; y < image.ctx->height; ++y) {
        for (Int32 x = 0; x < image.ctx->width; ++x) {
            const auto p = image.At(x, y);
            // A colour outside the four known ones shows as '?', so it appears in the failed
            // comparison.
            s += p == 0xFFFFFF ? '.' : p == 0 ? '#' : p == 0x666666 ? '+' : p == 0xBBBBBB ? '-' : '?';
        }
        s += '\n';
    }
    return s;
}

TEST(TabbedListDrawing, TabRowAndColumnLines)
{
    RecordingOwner owner;
    // The height is exactly the tab row and two rows, 4 + 2 * 3 = 10. In the width, A takes 4 and
    // B takes 2, each followed by a separator of 3, which uses up all 12 pixels and leaves C an
    // empty column.
    TestList list(&owner, {0, 0, 12, 10}, 2, true);
    list.SetTabHeight(4); // too low for titles
    list.SetRowHeight(3);
    list.AddTab("A"_pstr, 4, 1, 0);
    list.AddTab("B"_pstr, 2, 1, 0);
    list.AddTab("C"_pstr, 2, 1, 0);
    pixelart::Image image(12, 10);
    list.Draw(*image.ctx, {0, 0, 12, 10}, 0);
    EXPECT_EQ(Art(image), pixelart::Rows({
                              "----+#.--+#.",
                              "----+#.--+#.",
                              "----+#.--+#.",
                              "++++++++++++",
                              "############",
                              ".....-....-.",
                              ".....-....-.",
                              ".....-....-.",
                              ".....-....-.",
                              ".....-....-.",
                          }));
    EXPECT_EQ(list.drawn, (std::vector<Uint32>{1, 2}));
}

} // namespace

namespace {

// Odd rows fill their first column black, so the art shows where rows are.
struct StripedList : TestList {
    using TestList::TestList;
    void DrawRow(Uint32 item, SGraphicsContext& ctx, const SRect&, const CPtrList& columns, Uint32) override
    {
        // Replaces the recording version, so drawn stays empty for this list. The columns are
        // rectangles counted from 1.
        if (item % 2) {
            UGraphics::SetColor(&ctx, kColorBlack);
            UGraphics::FillRect(&ctx, *static_cast<SRect*>(columns.GetItem(1)));
        }
    }
};

TEST(TabbedListDrawing, TheTabRowStaysAtTheTopOfAScrolledList)
{
    RecordingOwner owner;
    CScrollerView scroller(&owner, {0, 0, 12, 10}, 0, 0);
    scroller.SetVisible(true);
    scroller.SetState(kViewInactive);
    auto* list = new StripedList(&scroller, {0, 0, 12, 10}, 10);
    list->SetTabHeight(4);
    list->SetRowHeight(3);
    list->SetItemBehaviour(0x0041);
    list->AddTab("A"_pstr, 4, 1, 0);
    list->AddTab("B"_pstr, 5, 1, 0);
    // Comes after the tab and row heights, from which it works out 4 + 10 * 3 = 34. The view shows
    // 10 of them, which leaves room to scroll by 7.
    list->SizeToFullHeight();
    scroller.ScrollTo(0, 7);
    pixelart::Image image(12, 10);
    scroller.Draw(*image.ctx, scroller.GetBounds(), 32);
    // document rows 7 to 16: the tab row pinned over rows 2 and 3, then the
    // last line of row 3, row 4 and the first line of row 5 (odd rows striped)
    EXPECT_EQ(Art(image), pixelart::Rows({
                              "----+#.-----",
                              "----+#.-----",
                              "----+#.-----",
                              "++++++++++++",
                              "############",
                              "####........",
                              "............",
                              "............",
                              "............",
                              "####........",
                          }));
    // Scrolled by 7, this point is at 9 in the list, where row 2 lies, but the pinned tab row
    // covers it and takes the press.
    scroller.MouseDown(MouseAt(8, 2));
    scroller.MouseUp(MouseAt(8, 2));
    EXPECT_EQ(list->Selection(), "..........") << "a press on the tab row selects no row";
    // Here the point is at 15 in the list, and (15 - 4) / 3 is 3, so the press lands in row 4.
    scroller.MouseDown(MouseAt(8, 8));
    scroller.MouseUp(MouseAt(8, 8));
    EXPECT_EQ(list->Selection(), "...#......");
}

} // namespace

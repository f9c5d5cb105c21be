// The tabbed tree's columns and tab row, and the status tree's texts.
#include "../ui/PixelArt.h"
#include "../views/ItemsFixture.h"
#include "client/views/CMyTreeStatusView.h"
#include "framework/base/UPString.h"
#include "framework/views/CScrollerView.h"
#include "tests/support/RecordingTree.h"

#include <gtest/gtest.h>

namespace {

// Keeps, for each row drawn, the node and the column rectangles it was given.
struct ColumnsTree : CTabbedTreeView<TreeItem> {
    std::vector<std::pair<Uint32, std::vector<SRect>>> drawn;

    ColumnsTree(CViewHandler* owner, const SRect& bounds)
        : CTabbedTreeView<TreeItem>(owner, bounds, kTreeCollapsedIcon, kTreeExpandedIcon, false)
    {
        SetVisible(true);
        SetState(kViewInactive);
    }
    void DrawNodeColumns(Uint32 node, Uint32, TreeItem*, STreeNode*, SGraphicsContext&, const CPtrList& columns,
                         Uint32) override
    {
        std::vector<SRect> rects;
        // The list counts from 1. The rectangles are copied, not pointed to, because the tree
        // changes its first column for a row and puts it back afterwards.
        for (Uint32 i = 1; i <= columns.GetCount(); i++)
            rects.push_back(*static_cast<SRect*>(columns.GetItem(i)));
        drawn.push_back({node, rects});
    }
};

constexpr CPstr kName = "Name"_pstr;
constexpr CPstr kSize = "Size"_pstr;

TEST(TabbedTreeTest, TheFirstColumnShrinksByTheIndent)
{
    RecordingOwner owner;
    ColumnsTree tree(&owner, {0, 0, 300, 200});
    tree.AddTab(kName, 150, 20, kAlignLeft);
    tree.AddTab(kSize, 50, 20, kAlignCenterH);
    TreeItem a, b, c;
    tree.InsertItem(0, &a, true);
    // Disclosure 2 is the open state. Nodes 1 and 2 both need it, or node 3, two levels below the
    // top, would not be drawn.
    tree.SetDisclosure(1, 2);
    tree.InsertItem(1, &b, true);
    tree.SetDisclosure(2, 2);
    tree.InsertItem(2, &c, false);
    pixelart::Image image(300, 200);
    tree.Draw(*image.ctx, {0, 0, 300, 200}, 0);
    ASSERT_EQ(tree.drawn.size(), 3u);
    EXPECT_EQ(tree.drawn[2].first, 3u);
    // level 3: 24 + 2 x 10 from the row's left; the second column in place
    EXPECT_EQ(tree.drawn[2].second[0], (SRect{44, 53, 150, 72}));
    // Both rectangles run from 53 to 72: a header of 15 and two rows of 19 lie above, and this row
    // is 19 high too. The second column starts 3 past the first one's right edge and reaches the
    // tree's right edge at 300, though its tab was added with a width of 50.
    EXPECT_EQ(tree.drawn[2].second[1], (SRect{153, 53, 300, 72}));
    EXPECT_EQ(tree.GetColumn(1)->left, 0) << "put back after the row";
    EXPECT_EQ(tree.GetHeaderHeight(), 15u);
}

TEST(TabbedTreeTest, PressesOnTheTabsSelectNoRow)
{
    RecordingOwner owner;
    ColumnsTree tree(&owner, {0, 0, 300, 200});
    tree.AddTab(kName, 150, 20, kAlignLeft);
    tree.AddTab(kSize, 50, 20, kAlignCenterH);
    tree.SetItemBehaviour(0x0461);
    TreeItem a, b;
    tree.InsertItem(0, &a, false);
    tree.InsertItem(0, &b, false);
    // edge is what GetResizeEdge() gives after the press, selected the node chosen after the
    // release; 0 means none in both.
    struct SCase {
        Int32 x, y;
        Uint32 edge;
        Uint32 selected;
    } cases[] = {
        {151, 5, 2, 0},   // a separator
        {60, 5, 0, 0},    // a title
        {60, 15, 0, 0},   // the header band's last line
        {60, 16, 0, 1},   // the first row
        {60, 40, 0, 2},
    };
    for (const SCase& c : cases) {
        // Selection and capture count start afresh, so no case passes on what an earlier one left.
        tree.DeselectAll();
        owner.captures = 0;
        tree.MouseDown(MouseAt(c.x, c.y));
        EXPECT_EQ(tree.GetResizeEdge(), c.edge) << c.x << "," << c.y;
        EXPECT_EQ(owner.captures, c.edge ? 1 : 0);
        // Every case is dragged to x 100 at the same height. Only a press on a separator may turn
        // this into a resize, and a row press stays within its row.
        tree.MouseMove(MouseAt(100, c.y));
        tree.MouseUp(MouseAt(100, c.y));
        EXPECT_EQ(tree.GetFirstSelectedNode(), c.selected) << c.x << "," << c.y;
        if (c.edge) {
            // Pressed at 151 and released at 100, the edge moves by -51, and 150 - 51 = 99. The
            // width is then put back, since the later cases count on the same columns.
            EXPECT_EQ(tree.GetTabWidth(1), 99);
            tree.SetTabWidth(1, 150);
        }
    }
}

struct StatusTree : CMyTreeStatusView<TreeItem> {
    StatusTree(CViewHandler* owner, const SRect& bounds) : CMyTreeStatusView<TreeItem>(owner, bounds)
    {
        SetVisible(true);
        SetState(kViewInactive);
    }
};

// The grey text pixels below the tab row, and whether any lie above it.
std::string StatusPixels(StatusTree& tree, bool* above)
{
    pixelart::Image image(200, 60);
    tree.Draw(*image.ctx, {0, 0, 200, 60}, 0);
    std::string s;
    *above = false;
    for (Int32 y = 0; y < 60; y++)
        for (Int32 x = 0; x < 200; x++) {
            const auto p = image.At(x, y);
            // Text is told by colour: the two low bytes are equal and lie from 0x7F to 0xBA.
            // Lighter shades, white among them, count as background.
            const bool text = p != 0xFFFFFF && (p & 0xFF) == ((p >> 8) & 0xFF) && (p & 0xFF) >= 0x7F &&
                              (p & 0xFF) < 0xBB;
            if (text && y < 22)
                *above = true;
            // Only lines from 22 on go into the string, line by line, so character i lies at x = i
            // % 200, y = 22 + i / 200.
            if (y >= 22)
                s += text ? '#' : '.';
        }
    return s;
}

TEST(StatusTreeTest, TextsByStatus)
{
    RecordingOwner owner;
    StatusTree tree(&owner, {0, 0, 200, 60});
    EXPECT_EQ(tree.GetTabHeight(), 18);
    EXPECT_EQ(tree.GetIndent(), 20);
    bool above = false;
    const std::string blank(200 * 38, '.');
    // No status has been set yet: a new tree starts out as loading.
    const std::string loading = StatusPixels(tree, &above);
    EXPECT_NE(loading, blank);
    EXPECT_FALSE(above) << "the text starts below the tab row";
    tree.SetStatus(kListStatusEmpty);
    const std::string empty = StatusPixels(tree, &above);
    EXPECT_NE(empty, blank);
    EXPECT_NE(empty, loading);
    tree.SetStatus(kListStatusRows);
    EXPECT_EQ(StatusPixels(tree, &above), blank);
    // A status the tree has no text for draws nothing, and neither does the custom one until it is
    // given a text.
    tree.SetStatus(5);
    EXPECT_EQ(StatusPixels(tree, &above), blank);
    tree.SetStatus(kListStatusCustom);
    EXPECT_EQ(StatusPixels(tree, &above), blank);
    tree.SetStatusText("Loading..."_pstr);
    // The same words as a custom text must give the very same pixels as the built-in loading text,
    // so font, colour and place agree as well.
    EXPECT_EQ(StatusPixels(tree, &above), loading);
    tree.SetStatus(kListStatusLoading);
    TreeItem a;
    tree.InsertItem(0, &a, false);
    EXPECT_EQ(StatusPixels(tree, &above).find('#', 200 * 10), std::string::npos)
        << "a tree with nodes shows no status";
}

TEST(StatusTreeTest, TheSameStatusDoesNothing)
{
    RecordingOwner owner;
    StatusTree tree(&owner, {0, 0, 200, 60});
    // Loading is the initial status, so even this first call changes nothing and asks for no
    // refresh.
    tree.SetStatus(kListStatusLoading);
    EXPECT_TRUE(owner.refreshed.empty());
    tree.SetStatus(kListStatusRows);
    EXPECT_EQ(owner.refreshed.size(), 1u);
    tree.SetSizing(kSizeHeightFollowsContent);
    tree.SetStatus(kListStatusEmpty); // leaving the rows status resizes an empty tree
    // Switching the sizing and leaving the rows status add just one refresh between them.
    EXPECT_EQ(owner.refreshed.size(), 2u);
}

} // namespace

namespace {

TEST(StatusTreeTest, FillsItsScrollerWhileEmpty)
{
    RecordingOwner owner;
    CScrollerView scroller(&owner, {0, 0, 200, 300});
    auto* tree = new StatusTree(&scroller, {0, 0, 184, 100});
    // Without nodes the height comes from the scroller, 2 less than its 300, and not from the
    // tree's own 100.
    EXPECT_EQ(tree->GetFullHeight(), 298);
    tree->SetSizing(kSizeHeightFollowsContent);
    tree->SizeToFullHeight();
    EXPECT_EQ(tree->GetBounds().Height(), 298) << "the status area fills the scroller without scrolling";
    TreeItem a, b;
    tree->InsertItem(0, &a, false);
    tree->InsertItem(0, &b, false);
    // With nodes the content decides: the tab row of 18 and two rows of 19 make 56, far less than
    // the scroller's height.
    EXPECT_EQ(tree->GetFullHeight(), 18 + 2 * 19);
    // Outside a scroller an empty tree keeps its own height.
    StatusTree alone(&owner, {0, 0, 200, 77});
    EXPECT_EQ(alone.GetFullHeight(), 77);
}

} // namespace

namespace {

TEST(TabbedTreeTest, TheHeaderBandFollowsTheScroll)
{
    RecordingOwner owner;
    CScrollerView scroller(&owner, {0, 0, 200, 100}, 0, 0);
    scroller.SetVisible(true);
    scroller.SetState(kViewInactive);
    auto* tree = new ColumnsTree(&scroller, {0, 0, 200, 100});
    tree->AddTab(kName, 150, 20, kAlignLeft);
    tree->SetItemBehaviour(0x0061);
    TreeItem items[20];
    for (TreeItem& item : items)
        tree->InsertItem(0, &item, true);
    // Gives the tree its whole content height of 15 + 20 x 19 = 395, so that the scroller of 100
    // has something to scroll.
    tree->SizeToFullHeight();
    scroller.ScrollTo(0, 100);
    struct SCase {
        Int32 y;        // in the scroller
        Uint32 node;    // selected after the press, 0 for none
        Uint8 state1;   // node 7's triangle
    } cases[] = {
        {5, 0, 1},      // the pinned tab row, over rows 5 and 6
        {15, 0, 1},     // its last line
        {30, 7, 1},     // document 130: row 7
        {31, 7, 2},     // row 7's triangle
    };
    for (const SCase& c : cases) {
        // The last case alone presses at the left, on the triangle; the others press well to the
        // right of it.
        const Int32 x = c.y == 31 ? 10 : 100;
        scroller.MouseDown(MouseAt(x, c.y));
        scroller.MouseUp(MouseAt(x, c.y));
        EXPECT_EQ(tree->GetFirstSelectedNode(), c.node) << c.y;
        EXPECT_EQ(tree->GetDisclosure(7), c.state1) << c.y;
    }
}

} // namespace

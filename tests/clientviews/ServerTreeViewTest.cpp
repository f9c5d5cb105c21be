// The servers tree's rows drawn with a font of fixed metrics (a character is
// a 5-pixel block in 6) and the data file's icons, as one character per
// pixel column: '?' icon colours, '#' text, '.' nothing; the status
// column's characters counted as runs of ink, and the view's width.
#include "tests/ui/PixelArt.h"

#include "client/windows/servers/CMyServerTreeView.h"
#include "client/windows/servers/SMyServerInfo.h"
#include "framework/base/CPtrList.h"
#include "framework/base/UPString.h"
#include "framework/base/URez.h"
#include "platform/graphics/font.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using platform::graphics::FixedFont;

struct ServerRows : ::testing::Test {
    SRezFile* file = nullptr;
    std::unique_ptr<CMyServerTreeView> tree;
    SMyServerInfo* tracker = nullptr;
    SMyServerInfo* server = nullptr;

    void SetUp() override
    {
        static constexpr CPstr name = "Data//mlc19.dat"_pstr;
        file = URez::OpenFromPath(name);
        platform::graphics::SetFontProvider(std::make_shared<platform::graphics::FixedFontProvider>(FixedFont::Metrics{}));
        tree = std::make_unique<CMyServerTreeView>(nullptr, SRect{0, 0, 300, 200}, nullptr);
        tracker = MyServerRows::New(232, "Tr"_pstr, "d"_pstr, false);
        tracker->trackerID = 7;
        server = MyServerRows::New(233, "Sv"_pstr, "d"_pstr, true);
        tree->InsertItem(tree->InsertItem(0, tracker, true), server, false);
        tree->SetDisclosure(1, 2);
    }
    void TearDown() override
    {
        tree.reset();
        MyServerRows::Dispose(server);
        MyServerRows::Dispose(tracker);
        platform::graphics::SetFontProvider(nullptr);
        URez::Close(file);
    }

    // Draws node's cells with column 1 of the width (columns 2 and 3 empty)
    // and reads every pixel column of the row.
    std::string Columns(Uint32 node, Int32 width)
    {
        pixelart::Image img(48, 19);
        SRect name{0, 0, width, 19}, status{width, 0, width, 19}, description{width, 0, width, 19};
        CPtrList columns;
        columns.AddItem(&name);
        columns.AddItem(&status);
        columns.AddItem(&description);
        tree->DrawNodeColumns(node, tree->GetItemLevel(node), tree->GetItem(node), nullptr, *img.ctx, columns, 0);
        std::string s;
        for (Int32 x = 0; x < 48; x++) {
            char c = '.';
            for (Int32 y = 0; y < 19; y++) {
                const auto p = img.At(x, y);
                if (p == 0)
                    c = '#';
                else if (p != 0xFFFFFF && c != '#')
                    c = '?';
            }
            s += c;
        }
        return s;
    }
};

} // namespace

// A top-level row: its icon from 2, its name from 24; a child row 10 further.
TEST_F(ServerRows, IconsAndNamesAtTheirOffsets)
{
    ASSERT_NE(nullptr, tracker->icon) << "the data file's icon 232";
    EXPECT_EQ("...??????????????.......#####.#####............", Columns(1, 48).substr(0, 47));
    EXPECT_EQ("...............??????????.........#####.#####..", Columns(2, 48).substr(0, 47))
        << "icon 233 keeps 3 pixels of its 16 clear on each side";
}

// Column 1 narrower than 2 + 16 + 1: no icon; the name is still drawn.
TEST_F(ServerRows, ANarrowFirstColumnDropsTheIcon)
{
    const std::string narrow = Columns(1, 18);
    EXPECT_EQ(std::string::npos, narrow.find('?')) << narrow;
    const std::string wide = Columns(1, 19);
    EXPECT_NE(std::string::npos, wide.find('?')) << wide;
}

namespace {

// The '#' runs (one per character of the fixed font) that a row draws in a
// status column of the width; names and descriptions are given no room.
Uint32 StatusCharacters(CMyServerTreeView& tree, Uint32 node, Int32 width)
{
    pixelart::Image img(width, 19);
    SRect name{0, 0, 0, 19}, status{0, 0, width, 19}, description{width, 0, width, 19};
    CPtrList columns;
    columns.AddItem(&name);
    columns.AddItem(&status);
    columns.AddItem(&description);
    tree.DrawNodeColumns(node, tree.GetItemLevel(node), tree.GetItem(node), nullptr, *img.ctx, columns, 0);
    Uint32 runs = 0;
    bool inRun = false;
    for (Int32 x = 0; x < width; x++) {
        bool ink = false;
        for (Int32 y = 0; y < 19 && !ink; y++)
            ink = img.At(x, y) == 0;
        runs += ink && !inRun ? 1 : 0;
        inRun = ink;
    }
    return runs;
}

} // namespace

// The status column: a tracker's own text while its count is 0, then its
// shown and total servers; a server's users; nothing under the Bookmarks root.
TEST_F(ServerRows, StatusTextsAndCounts)
{
    SMyServerInfo* root = MyServerRows::New(401, "Bookmarks"_pstr,
                                            "Bookmarks"_pstr, false);
    SMyServerInfo* bookmark = MyServerRows::New(408, "Home"_pstr,
                                                "Home"_pstr, true);
    MyServerRows::SetStatusText(bookmark, "0");
    const Uint32 rootNode = tree->InsertItem(0, root, true);
    const Uint32 bookmarkNode = tree->InsertItem(rootNode, bookmark, false);
    tree->SetDisclosure(rootNode, 2);
    MyServerRows::SetStatusText(tracker, "Connecting...");
    MyServerRows::SetStatusText(server, "7");
    EXPECT_EQ(13u, StatusCharacters(*tree, 1, 120)) << "\"Connecting...\"";
    tracker->addressOrCount = 5;
    EXPECT_EQ(3u, StatusCharacters(*tree, 1, 120)) << "\"1/5\"";
    EXPECT_EQ(1u, StatusCharacters(*tree, 2, 120)) << "\"7\"";
    EXPECT_EQ(0u, StatusCharacters(*tree, bookmarkNode, 120)) << "a bookmark shows no status";
    tracker->addressOrCount = 0;
    EXPECT_EQ(13u, StatusCharacters(*tree, 1, 120)) << "the text is back at count 0";
    tree->RemoveItem(rootNode, true);
    MyServerRows::Dispose(bookmark);
    MyServerRows::Dispose(root);
}

// The longest description widens the view when a row is drawn, to the
// status column's right edge plus its width, 10 and 4; a shorter one never
// narrows it.
TEST_F(ServerRows, TheLongestDescriptionWidensTheView)
{
    const std::string sixty(60, 'd'), seventy(70, 'e'), short_(5, 's');
    auto offer = [&](const std::string& text) {
        std::vector<Uint8> p(1, Uint8(text.size()));
        p.insert(p.end(), text.begin(), text.end());
        tree->OfferDescription(p.data());
    };
    offer(sixty);
    StatusCharacters(*tree, 2, 100);
    EXPECT_EQ(100 + 60 * 6 + 10 + 4, tree->GetBounds().right);
    offer(short_);
    StatusCharacters(*tree, 2, 100);
    EXPECT_EQ(100 + 60 * 6 + 10 + 4, tree->GetBounds().right) << "never narrower";
    offer(seventy);
    StatusCharacters(*tree, 1, 100);
    EXPECT_EQ(100 + 70 * 6 + 10 + 4, tree->GetBounds().right);
    EXPECT_EQ(70u * 6 + 10, tree->GetWidestDescription());
}

// The servers tree's rows drawn with a font of fixed metrics (a character is
// a 5-pixel block in 6) and the data file's icons, as one character per
// pixel column: '?' icon colours, '#' text, '.' nothing.
#include "tests/ui/PixelArt.h"

#include "client/windows/servers/CMyServerTreeView.h"
#include "client/windows/servers/SMyServerInfo.h"
#include "framework/base/CPtrList.h"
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
        static const Uint8 name[] = "\x0F" "Data//mlc19.dat";
        file = URez::OpenFromPath(name);
        platform::graphics::SetFontProvider(std::make_shared<platform::graphics::FixedFontProvider>(FixedFont::Metrics{}));
        tree = std::make_unique<CMyServerTreeView>(nullptr, SRect{0, 0, 300, 200}, nullptr);
        tracker = MyServerRows::New(232, reinterpret_cast<CPstr>("\x02Tr"), reinterpret_cast<CPstr>("\x01" "d"), false);
        tracker->trackerID = 7;
        server = MyServerRows::New(233, reinterpret_cast<CPstr>("\x02Sv"), reinterpret_cast<CPstr>("\x01" "d"), true);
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

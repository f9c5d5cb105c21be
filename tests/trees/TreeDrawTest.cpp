// Tree rows drawn into pixel buffers: the selection look, the row lines, the
// triangles and the indent, and the status tree's text.
#include "TreeFixture.h"

#include "../ui/PixelArt.h"
#include "client/views/CMyTreeStatusView.h"
#include "framework/base/UPString.h"
#include "framework/base/URez.h"

namespace {

// '.' the grey background, 'w' white, 'S' the selection colour, '#' black,
// '+' anything else (the edges of the triangles).
std::string Art(const pixelart::Image& image, Int32 width, Int32 height)
{
    // Rows run from top to bottom, each ended by a newline, so a picture compares as one string
    // and a mismatch can be read as a drawing. Colours must match exactly: a pixel one shade off
    // the selection colour becomes '+' and fails the comparison.
    std::string s;
    for (Int32 y = 0; y < height; ++y) {
        for (Int32 x = 0; x < width; ++x) {
            const auto p = image.At(x, y);
            s += p == 0x808080 ? '.' : p == 0xFFFFFF ? 'w' : p == 0x000080 ? 'S' : p == 0 ? '#' : '+';
        }
        s += '\n';
    }
    return s;
}

struct TreeDrawTest : TreeFixture {
    // Opened in SetUp and closed in TearDown, so the resource file stays open while the test
    // draws.
    SRezFile* file = nullptr;
    void SetUp() override
    {
        static constexpr CPstr name = "Data//mlc19.dat"_pstr;
        file = URez::OpenFromPath(name);
        TreeFixture::SetUp();
    }
    // TreeFixture defines no TearDown of its own, so nothing of the base is skipped by not calling
    // it.
    void TearDown() override { URez::Close(file); }
    std::string Draw(CView& view, Int32 width, Int32 height)
    {
        pixelart::Image image(width, height);
        // The bitmap starts grey, so a '.' in the result is a pixel the view left alone or painted
        // in that same grey.
        image.ctx->bitmap->Clear(0x808080);
        view.Draw(*image.ctx, {0, 0, width, height}, 0);
        return Art(image, width, height);
    }
};

TEST_F(TreeDrawTest, ASelectedRowIsFilledWhenActiveAndFramedWhenNot)
{
    // The view is 19 pixels high, one row, but the picture is 21: y = 19 catches the line below
    // the row, and y = 20 shows that nothing is drawn past that line.
    RecordingTree small(&owner, {0, 0, 6, 19});
    small.SetVisible(true);
    small.InsertItem(0, &items[1], false);
    small.SelectItem(1, true);
    small.SetState(kViewActive);
    const std::string active = Draw(small, 6, 21);
    small.SetState(kViewInactive);
    const std::string inactive = Draw(small, 6, 21);
    std::string activeRows = "wwwwww\n", inactiveRows = "wwwwww\n";
    // The selection covers x = 1 to 4 and y = 1 to 18, inside the white lines. Active, the block
    // is solid; inactive, just its border is coloured, so y = 1 and y = 18 are full and the rows
    // between them keep x = 1 and x = 4.
    for (int y = 1; y < 19; y++) {
        activeRows += "wSSSSw\n";
        inactiveRows += y == 1 || y == 18 ? "wSSSSw\n" : "wS..Sw\n";
    }
    // the row's line is its frame one pixel taller, shared with the next row
    activeRows += "wwwwww\n......\n";
    inactiveRows += "wwwwww\n......\n";
    EXPECT_EQ(active, activeRows);
    EXPECT_EQ(inactive, inactiveRows);
}

TEST_F(TreeDrawTest, ATreeRowWithItsTriangleAndIndent)
{
    // Two rows of 19 pixels make 38; the picture is one pixel taller to catch the closing line at
    // y = 38.
    RecordingTree t(&owner, {0, 0, 34, 38});
    t.SetVisible(true);
    t.SetState(kViewInactive);
    t.InsertItem(0, &items[1], true);
    // Expanded before the child goes in, so the child gets its row at once. In the picture the
    // open triangle spans x = 8 to 15 and the closed one x = 20 to 23: their centres, 11.5 and
    // 21.5, are one indent of 10 apart.
    t.SetDisclosure(1, 2);
    t.InsertItem(1, &items[2], true);
    // the expanded triangle at 4, 2; the collapsed one indented by 10 below it
    EXPECT_EQ(Draw(t, 34, 39), pixelart::Rows({
        "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
        "w................................w",
        "w................................w",
        "w................................w",
        "w................................w",
        "w................................w",
        "w................................w",
        "w................................w",
        "w.......########.................w",
        "w........######..................w",
        "w.........####...................w",
        "w..........##....................w",
        "w................................w",
        "w................................w",
        "w................................w",
        "w................................w",
        "w................................w",
        "w................................w",
        "w................................w",
        "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
        "w................................w",
        "w................................w",
        "w................................w",
        "w................................w",
        "w................................w",
        "w...................#............w",
        "w...................##...........w",
        "w...................###..........w",
        "w...................####.........w",
        "w...................####.........w",
        "w...................###..........w",
        "w...................##...........w",
        "w...................#............w",
        "w................................w",
        "w................................w",
        "w................................w",
        "w................................w",
        "w................................w",
        "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww",
    }));
}

} // namespace

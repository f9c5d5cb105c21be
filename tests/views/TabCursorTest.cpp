// The resize cursor over a tab separator, on the off-screen display.
#include "../display/DisplayFixture.h"
#include "ItemsFixture.h"

#include "framework/base/UPString.h"
#include "framework/base/URez.h"
#include "framework/ui/UCursor.h"

namespace {

// The resource file is opened after the display is set up and closed before it is torn down. The
// cursor goes back to 0 first, while both are still there.
struct TabCursorTest : DisplayFixture {
    SRezFile* file = nullptr;
    void SetUp() override
    {
        DisplayFixture::SetUp();
        static constexpr CPstr name = "Data//mlc19.dat"_pstr;
        file = URez::OpenFromPath(name);
    }
    void TearDown() override
    {
        UCursor::Set(0);
        URez::Close(file);
        DisplayFixture::TearDown();
    }
};

TEST_F(TabCursorTest, SeventeenOverASeparatorOnly)
{
    SWindowRecord* w = Make(kLayerDocument);
    RecordingOwner owner;
    // Column lines carry the separator down into the rows: at x 101, y 40 lies below the 15-pixel
    // header and gives cursor 17 only when they are on.
    for (bool columnLines : {false, true}) {
        TestList list(&owner, {0, 0, 300, 200}, 5, columnLines);
        list.SetTabHeight(15);
        list.AddTab("Name"_pstr, 100, 60, kAlignLeft);
        list.AddTab("Size"_pstr, 50, 20, kAlignCenterH);
        struct SCase {
            // For the first tab, 100 wide, x 101 and 102 count as the separator and 103 does not.
            Int32 x, y;
            Int16 cursor;
        } cases[] = {
            {101, 5, 17}, {50, 5, 0}, {102, 15, 17}, {103, 5, 0}, {101, 40, Int16(columnLines ? 17 : 0)},
        };
        for (const SCase& c : cases) {
            list.MouseMove(MouseAt(c.x, c.y));
            EXPECT_EQ(UCursor::Get(), c.cursor) << columnLines << " " << c.x << "," << c.y;
        }
        // during a drag the cursor stays; the release off a separator restores the arrow
        list.MouseDown(MouseAt(101, 5));
        list.MouseMove(MouseAt(160, 5));
        EXPECT_EQ(UCursor::Get(), 17);
        // UCursor::Get gives just the number; this looks for an image on the window itself.
        EXPECT_NE(display.GetCursorImage(w->window), nullptr);
        list.MouseUp(MouseAt(120, 5));
        EXPECT_EQ(UCursor::Get(), 0);
        list.MouseMove(MouseAt(101, 5));
        list.MouseLeave(MouseAt(101, 5));
        EXPECT_EQ(UCursor::Get(), 0);
    }
}

} // namespace

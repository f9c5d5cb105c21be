// The Options window's icon tab: the grid of the 567 picker icons, choosing
// by id and by click, and loading only the icons that are shown.
#include "tests/support/ManualLoop.h"
#include "tests/ui/PixelArt.h"

#include "client/views/CMyIconPickView.h"
#include "client/views/CMyOptIconTab.h"
#include "framework/base/UPString.h"
#include "framework/base/URez.h"
#include "framework/views/CScrollerView.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct IconTabFixture : ::testing::Test {
    ManualLoop loop;
    SRezFile* file = nullptr;
    std::unique_ptr<CMyOptIconTab> owned;
    void SetUp() override
    {
        static constexpr CPstr name = "Data//mlc19.dat"_pstr;
        file = URez::OpenFromPath(name);
        owned = std::make_unique<CMyOptIconTab>(SPoint{0, 0});
        owned->SetVisible(true);
        owned->SetState(kViewActive);
    }
    void TearDown() override
    {
        owned.reset(); // the cells release their icons first
        URez::Close(file);
    }
    Int32 ScrolledTo()
    {
        Int32 h = 0, v = 0;
        owned->GetScroller()->GetScrollPosition(h, v);
        EXPECT_EQ(h, 0);
        return v;
    }
};

TEST_F(IconTabFixture, GridFollowsTheTable)
{
    EXPECT_EQ(owned->GetCell(114)->GetIconID(), 414);
    EXPECT_EQ(owned->GetCell(0)->GetIconID(), 141);
    const SRect& last = owned->GetCell(566)->GetBounds();
    EXPECT_EQ(last.left, 250);
    EXPECT_EQ(last.top, 3286);
    EXPECT_EQ(last.right - last.left, 40);
    SRect seventh = owned->GetCell(7)->GetBounds();
    EXPECT_EQ(seventh.left, 4);
    EXPECT_EQ(seventh.top, 47);
    EXPECT_EQ(owned->GetCell(566)->GetNext(), owned->GetCell(0)) << "the cells form a ring";
}

TEST_F(IconTabFixture, SelectIconChoosesAndScrollsItsRowToTheTop)
{
    EXPECT_EQ(owned->GetSelectedIcon(), 0);
    owned->SelectIcon(12345);
    EXPECT_EQ(owned->GetSelectedIcon(), 0);
    EXPECT_EQ(ScrolledTo(), 0);

    owned->SelectIcon(414);
    EXPECT_TRUE(owned->GetCell(114)->IsSelected());
    EXPECT_EQ(ScrolledTo(), 656);
    EXPECT_EQ(owned->GetSelectedIcon(), 414);

    // a second id leaves both chosen; the earlier in table order answers
    owned->SelectIcon(141);
    EXPECT_EQ(ScrolledTo(), 0);
    EXPECT_TRUE(owned->GetCell(114)->IsSelected());
    EXPECT_EQ(owned->GetSelectedIcon(), 141);

    // a click leaves only the clicked cell chosen
    SMouseEvent e;
    e.button = kMouseButtonPrimary;
    owned->GetCell(5)->MouseDown(e);
    for (std::size_t i = 0; i < MyPickerIcons::kCount; ++i)
        ASSERT_EQ(owned->GetCell(i)->IsSelected(), i == 5) << i;
    EXPECT_EQ(owned->GetSelectedIcon(), owned->GetCell(5)->GetIconID());
}

TEST_F(IconTabFixture, DrawingLoadsOnlyTheShownIcons)
{
    owned->SetFieldText("Choose an icon to appear next to your name in user lists:"_pstr);
    owned->SelectIcon(414);
    pixelart::Image img(320, 220);
    owned->Draw(*img.ctx, owned->GetBounds(), 32);
    // rows 16 to 20 show (the scroller's 176 visible pixels)
    EXPECT_TRUE(owned->GetCell(114)->IsIconLoaded());
    EXPECT_TRUE(owned->GetCell(118)->IsIconLoaded());
    EXPECT_FALSE(owned->GetCell(0)->IsIconLoaded());
    EXPECT_FALSE(owned->GetCell(566)->IsIconLoaded());
    std::size_t loaded = 0;
    for (std::size_t i = 0; i < MyPickerIcons::kCount; ++i)
        loaded += owned->GetCell(i)->IsIconLoaded();
    EXPECT_LE(loaded, 7u * 6);
    // the label is drawn above the grid
    bool ink = false;
    for (Int32 y = 0; y < 34; ++y)
        for (Int32 x = 0; x < 264; ++x)
            ink |= img.At(x, y) != 0xFFFFFF;
    EXPECT_TRUE(ink);
}

} // namespace

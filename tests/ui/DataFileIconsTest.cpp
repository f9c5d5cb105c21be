// The icons and pictures drawn into the data file at build time.
#include "PixelArt.h"

#include "framework/base/UPString.h"
#include "framework/ui/UIcon.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

using pixelart::Image;

namespace {

// Expands inclusive runs into a flat list, so {101, 101} is the single id 101. Runs must not
// overlap where the ids go to a distinctness test, because a repeated id would be reported as two
// equal icons.
std::vector<Int32> Ids(std::initializer_list<std::pair<Int32, Int32>> runs)
{
    std::vector<Int32> ids;
    for (auto [a, b] : runs)
        for (Int32 i = a; i <= b; ++i)
            ids.push_back(i);
    return ids;
}

// Opens the data file before each test and closes it afterwards. UIcon::Load and URez::LoadItem
// are given ids but no file, so the tests depend on this one being open while they run.
class DataFileIcons : public ::testing::Test {
protected:
    void SetUp() override
    {
        static constexpr CPstr name = "Data//mlc19.dat"_pstr;
        file = URez::OpenFromPath(name);
    }
    void TearDown() override { URez::Close(file); }
    SRezFile* file = nullptr;
};

// Draws an icon at 16 x 16 and returns its pixels; the crossed box (the
// placeholder) fails the test.
std::string Render(SIconRef icon, Int32 side)
{
    Image img(side, side);
    UGraphics::DrawIcon(icon, img.ctx, {0, 0, side, side}, kAlignCenterH | kAlignCenterV, 0);
    std::string px;
    for (Int32 y = 0; y < side; ++y)
        for (Int32 x = 0; x < side; ++x) {
            const auto p = img.At(x, y);
            // On a little-endian machine the first three bytes of a pixel are blue, green and red;
            // the fourth is left out so that it cannot make equal pictures differ. A white pixel
            // becomes three 0xFF bytes, which the blank and corner checks rely on.
            px.append(reinterpret_cast<const char*>(&p), 3);
        }
    return px;
}

TEST_F(DataFileIcons, EveryNamedIconIsThereInItsSizes)
{
    const std::vector<Int32> named = Ids({{101, 101}, {190, 193}, {215, 215}, {226, 227}, {240, 241}, {400, 409},
                                          {414, 415}, {421, 427}, {1000, 1002}, {218, 225}});
    for (Int32 id : named) {
        SIconRef icon = UIcon::Load(id);
        ASSERT_NE(icon, nullptr) << id;
        Uint32 w = 0, h = 0;
        // GetBestIndex picks the image for the target rectangle and GetSize reads the size of that
        // image, so an icon without a 16 x 16 image fails here.
        UIcon::GetSize(icon->data, UIcon::GetBestIndex(icon->data, 0, {0, 0, 16, 16}), &w, &h);
        EXPECT_EQ(w, 16u) << id;
        EXPECT_EQ(h, 16u) << id;
        const std::string px = Render(icon, 16);
        EXPECT_NE(px, std::string(px.size(), '\xFF')) << id << " draws nothing";
        UIcon::Release(icon);
    }
    // alerts draw theirs at 32 x 32
    for (Int32 id : {1000, 1001, 1002}) {
        SIconRef icon = UIcon::Load(id);
        ASSERT_NE(icon, nullptr);
        Uint32 w = 0, h = 0;
        // The rectangle is 32 x 32 but does not start at 0, so the choice has to go by its size
        // and not by its right and bottom edges at 42.
        UIcon::GetSize(icon->data, UIcon::GetBestIndex(icon->data, 0, {10, 10, 42, 42}), &w, &h);
        EXPECT_EQ(w, 32u) << id;
        UIcon::Release(icon);
    }
}

TEST_F(DataFileIcons, UserIconsAreDistinctAtBothSizes)
{
    std::vector<Int32> users = Ids({{128, 167}});
    users.push_back(414);
    for (Int32 side : {16, 32}) {
        // The set starts afresh for each size, and insert reports false when the same pixels are
        // already in it. The ids 128 to 167 and 414 make 41 icons.
        std::set<std::string> seen;
        for (Int32 id : users) {
            SIconRef icon = UIcon::Load(id);
            ASSERT_NE(icon, nullptr) << id;
            const std::string px = Render(icon, side);
            EXPECT_TRUE(seen.insert(px).second) << id << " looks like another icon at " << side;
            // the corners are transparent: the white below shows through
            EXPECT_EQ(px.substr(0, 3), "\xFF\xFF\xFF") << id;
            UIcon::Release(icon);
        }
        EXPECT_GE(seen.size(), 40u);
    }
}

TEST_F(DataFileIcons, WindowIconsAreThereAndDistinctAtBothSizes)
{
    // The toolbar's, the Tasks window's and the small windows' buttons.
    const std::vector<Int32> ids = Ids({{200, 200}, {210, 210}, {213, 213}, {215, 216}, {233, 239}, {412, 412},
                                        {416, 419}, {429, 429}, {432, 434}});
    for (Int32 side : {16, 32}) {
        std::set<std::string> seen;
        for (Int32 id : ids) {
            SIconRef icon = UIcon::Load(id);
            ASSERT_NE(icon, nullptr) << id;
            const std::string px = Render(icon, side);
            EXPECT_NE(px, std::string(px.size(), '\xFF')) << id << " draws nothing at " << side;
            EXPECT_TRUE(seen.insert(px).second) << id << " looks like another icon at " << side;
            UIcon::Release(icon);
        }
    }
}

// Icon 210 is the tool bar window's and the Download button's: a globe with
// an arrow pointing down at its lower right, so that the button does not
// read as "connect".
TEST_F(DataFileIcons, TheGlobeOfDownloadCarriesADownwardArrow)
{
    SIconRef icon = UIcon::Load(210);
    ASSERT_NE(icon, nullptr);
    for (Int32 side : {16, 32}) {
        Image img(side, side);
        UGraphics::DrawIcon(icon, img.ctx, {0, 0, side, side}, kAlignCenterH | kAlignCenterV, 0);
        // Green has to be above 0x60 and more than 0x30 above both other channels, so white and
        // grey pixels do not count.
        auto green = [](platform::graphics::Pixel p) {
            const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
            return g > 0x60 && g > r + 0x30 && g > b + 0x30;
        };
        auto greenOnRow = [&](Int32 y) {
            int n = 0;
            for (Int32 x = side / 2; x < side; ++x)
                n += green(img.At(x, y)) ? 1 : 0;
            return n;
        };
        // The arrow's head: widest where it starts, a point at the bottom.
        int widest = 0, widestRow = 0, lowest = -1;
        // The strict comparison keeps the first of several equally wide rows, so widestRow is the
        // top of the head, and lowest ends as its tip.
        for (Int32 y = 0; y < side; ++y) {
            const int n = greenOnRow(y);
            if (n > widest)
                widest = n, widestRow = y;
            if (n > 0)
                lowest = y;
        }
        // This has to stop the test: with no green pixel lowest would still be -1 and would be
        // used as a row below.
        ASSERT_GT(widest, 0) << "no arrow at " << side << "\n" << img.Art();
        EXPECT_GT(widestRow, side / 2) << side << "\n" << img.Art();
        EXPECT_GE(lowest - widestRow, side / 8) << "the head narrows downwards at " << side << "\n" << img.Art();
        EXPECT_LE(greenOnRow(lowest), widest / 2) << side << "\n" << img.Art();
        // The globe stays at the upper left.
        EXPECT_EQ(img.At(side * 6 / 16, side / 16 + 1) >> 16, 0u) << "its navy rim at " << side << "\n" << img.Art();
    }
    UIcon::Release(icon);
}

TEST_F(DataFileIcons, AboutPictureIsAPixelMap)
{
    SRezItemRef ref;
    ASSERT_NE(URez::LoadItem(ref, kPictureType, 130), nullptr);
    Uint32 w = 0, h = 0;
    UIcon::GetSize(ref.data, 1, &w, &h);
    EXPECT_EQ(w, 240u);
    EXPECT_EQ(h, 120u);
    // The canvas has the picture's own size, so nothing is scaled and (1, 1) is a pixel of the
    // picture itself.
    Image img(240, 120);
    UIcon::Draw(ref.data, 0, img.ctx, {0, 0, 240, 120}, 0, 0);
    EXPECT_EQ(img.At(1, 1), 0x000080u); // navy background
    URez::ReleaseRef(ref);
}

} // namespace

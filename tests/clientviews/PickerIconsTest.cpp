// Every icon the picker offers is in the data file, and each looks unlike
// every other at the sizes the user lists draw.
#include "client/views/MyPickerIcons.h"
#include "tests/ui/PixelArt.h"

#include "framework/base/UPString.h"
#include "framework/base/URez.h"
#include "framework/ui/UIcon.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Draws the icon centred on a fresh square canvas and returns its pixels row by row, so two icons
// of the same side look alike exactly when their strings are equal.
std::string Pixels(SIconRef icon, Int32 side)
{
    pixelart::Image img(side, side);
    UGraphics::DrawIcon(icon, img.ctx, {0, 0, side, side}, kAlignCenterH | kAlignCenterV, 0);
    std::string px;
    for (Int32 y = 0; y < side; ++y)
        for (Int32 x = 0; x < side; ++x) {
            const auto p = img.At(x, y);
            // Three bytes a pixel are kept, so a side of 32 gives 32 * 32 * 3 = 3072 bytes and a
            // side of 16 gives 768.
            px.append(reinterpret_cast<const char*>(&p), 3);
        }
    return px;
}

TEST(PickerIcons, EveryIdIsInTheDataFileAndNoTwoLookAlike)
{
    static constexpr CPstr name = "Data//mlc19.dat"_pstr;
    SRezFile* file = URez::OpenFromPath(name);
    ASSERT_NE(file, nullptr);
    for (Int32 side : {32, 16}) {
        // Starts empty for each side, so icons are compared only with others drawn at the same
        // size.
        std::map<std::string, Int16> seen;
        for (Int16 id : MyPickerIcons::kIds) {
            SIconRef icon = UIcon::Load(id);
            ASSERT_NE(icon, nullptr) << "no icon " << id;
            Uint32 w = 0, h = 0;
            UIcon::GetSize(icon->data, UIcon::GetBestIndex(icon->data, 0, {0, 0, side, side}), &w, &h);
            EXPECT_EQ(w, Uint32(side)) << id;
            const std::string px = Pixels(icon, side);
            UIcon::Release(icon);
            EXPECT_NE(px, std::string(px.size(), '\xFF')) << id << " draws nothing";
            // On a duplicate, emplace keeps the earlier entry, so it->second names the icon that
            // was seen first.
            const auto [it, fresh] = seen.emplace(px, id);
            EXPECT_TRUE(fresh) << id << " and " << it->second << " have the same " << side << " x " << side
                               << " pixels";
        }
    }
    URez::Close(file);
}

} // namespace

#include "../ui/PixelArt.h"

#include "framework/ui/UAppearance.h"
#include "framework/views/CBoxView.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::graphics::FixedFont;

struct BoxView : ::testing::Test {
    void SetUp() override
    {
        platform::graphics::SetFontProvider(
            std::make_shared<platform::graphics::FixedFontProvider>(FixedFont::Metrics{}));
    }
    void TearDown() override { platform::graphics::SetFontProvider(nullptr); }
};

TEST_F(BoxView, StylesPickTheirFrames)
{
    using Face = void (*)(SGraphicsContext*, const SRect&);
    const Uint8 title[] = {5, 'G', 'r', 'o', 'u', 'p'};
    struct Case {
        Uint16 style;
        bool titled;
        Face face;
    } cases[] = {
        {1, true, [](SGraphicsContext* c, const SRect& r) { UAppearance::DrawSunkenBox(c, r, nullptr); }},
        {2, false, [](SGraphicsContext* c, const SRect& r) { UAppearance::DrawRaisedBox(c, r, nullptr); }},
        {4, true, [](SGraphicsContext* c, const SRect& r) { UAppearance::DrawRaisedBox(c, r, nullptr); }},
        {3, false, [](SGraphicsContext* c, const SRect& r) { UAppearance::DrawEtchedFrame(c, r); }},
        {0, true, [](SGraphicsContext* c, const SRect& r) { UAppearance::DrawGroupBox(c, r, "Group", 5); }},
        {9, false, [](SGraphicsContext* c, const SRect& r) { UAppearance::DrawGroupBox(c, r, nullptr, 0); }},
    };
    for (const Case& c : cases) {
        CBoxView box(nullptr, {0, 0, 80, 40}, c.style, c.titled ? title : nullptr, nullptr);
        pixelart::Image drawn(80, 40), expected(80, 40);
        box.Draw(*drawn.ctx, {}, 32);
        c.face(expected.ctx, {0, 0, 80, 40});
        EXPECT_EQ(drawn.Art(), expected.Art()) << c.style;
    }
}

} // namespace

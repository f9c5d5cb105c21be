// The tests here make real windows on the off-screen display, measured
// with fixed metrics so that sizes are the same on every machine.
#include "platform/graphics/font.h"
#include "tests/support/OffscreenScreen.h"

namespace {

struct FixedFontScreen : OffscreenScreenEnvironment {
    void SetUp() override
    {
        platform::graphics::SetFontProvider(
            std::make_shared<platform::graphics::FixedFontProvider>(platform::graphics::FixedFont::Metrics{}));
        OffscreenScreenEnvironment::SetUp();
    }
};

[[maybe_unused]] ::testing::Environment* const gScreen = ::testing::AddGlobalTestEnvironment(new FixedFontScreen);

} // namespace

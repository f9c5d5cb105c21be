// The tests here make real windows; they live on the off-screen display.
#include "tests/support/OffscreenScreen.h"

namespace {
[[maybe_unused]] ::testing::Environment* const gScreen =
    ::testing::AddGlobalTestEnvironment(new OffscreenScreenEnvironment);
} // namespace

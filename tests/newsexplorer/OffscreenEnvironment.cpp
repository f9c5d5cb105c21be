// The explorer is a real window; it lives on the off-screen display.
#include "tests/support/OffscreenScreen.h"

namespace {
[[maybe_unused]] ::testing::Environment* const gScreen =
    ::testing::AddGlobalTestEnvironment(new OffscreenScreenEnvironment);
} // namespace

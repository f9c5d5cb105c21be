// The explorer is a real window; it lives on the off-screen display and
// draws the icons of the data file, open for the whole run.
#include "tests/support/OffscreenDataFileEnvironment.h"

namespace {

[[maybe_unused]] ::testing::Environment* const gScreen =
    ::testing::AddGlobalTestEnvironment(new OffscreenDataFileEnvironment);

} // namespace

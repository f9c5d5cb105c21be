// The article windows are real windows; they live on the off-screen display,
// and draw the buttons' icons of the data file, open for the whole run (the
// article list keeps its row icon once loaded).
#include "tests/support/OffscreenDataFileEnvironment.h"

namespace {

[[maybe_unused]] ::testing::Environment* const gScreen =
    ::testing::AddGlobalTestEnvironment(new OffscreenDataFileEnvironment);

} // namespace

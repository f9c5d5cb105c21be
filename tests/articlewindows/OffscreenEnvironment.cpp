// The article windows are real windows; they live on the off-screen display,
// and draw the buttons' icons of the data file, open for the whole run (the
// article list keeps its row icon once loaded).
#include "tests/support/DataFileEnvironment.h"
#include "tests/support/OffscreenScreen.h"

namespace {

[[maybe_unused]] ::testing::Environment* const gScreen =
    ::testing::AddGlobalTestEnvironment(new OffscreenScreenEnvironment);
[[maybe_unused]] ::testing::Environment* const gDataFile =
    ::testing::AddGlobalTestEnvironment(new DataFileEnvironment);

} // namespace

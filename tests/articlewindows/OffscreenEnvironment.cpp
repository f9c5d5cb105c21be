// The article windows are real windows; they live on the off-screen display,
// and draw the buttons' icons of the data file, open for the whole run (the
// article list keeps its row icon once loaded).
#include "tests/support/OffscreenScreen.h"

#include "framework/base/URez.h"

namespace {

struct DataFileEnvironment : ::testing::Environment {
    SRezFile* file = nullptr;
    void SetUp() override
    {
        static const Uint8 kName[] = "\x0F" "Data//mlc19.dat";
        file = URez::OpenFromPath(kName);
    }
    void TearDown() override { URez::Close(file); }
};

[[maybe_unused]] ::testing::Environment* const gScreen =
    ::testing::AddGlobalTestEnvironment(new OffscreenScreenEnvironment);
[[maybe_unused]] ::testing::Environment* const gDataFile =
    ::testing::AddGlobalTestEnvironment(new DataFileEnvironment);

} // namespace

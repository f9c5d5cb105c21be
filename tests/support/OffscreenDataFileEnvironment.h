// For a test program whose real windows draw the icons and alerts of the
// data file: the off-screen screen, then the data file, for the whole run.
#pragma once

#include "tests/support/DataFileEnvironment.h"
#include "tests/support/OffscreenScreen.h"

struct OffscreenDataFileEnvironment : OffscreenScreenEnvironment {
    DataFileEnvironment dataFile;
    void SetUp() override
    {
        OffscreenScreenEnvironment::SetUp();
        dataFile.SetUp();
    }
    void TearDown() override
    {
        dataFile.TearDown();
        OffscreenScreenEnvironment::TearDown();
    }
};

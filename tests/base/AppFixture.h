// A fixture that runs the global queue over a loop with a manual clock, so
// that timers fire exactly when a test moves time.
#pragma once

#include "framework/base/UApplication.h"
#include "tests/support/ManualLoop.h"

#include <gtest/gtest.h>

struct AppFixture : ::testing::Test, ManualLoop {
    void SetUp() override
    {
        UApplication::Init();
        Drain();
        UApplication::ResetQuitFlag();
    }
    void TearDown() override
    {
        Drain();
        UApplication::ResetQuitFlag();
    }
};

// The off-screen display installed for the window layer while it lives, so
// that real windows can be made without an X server. Declare it before any
// window it must outlive. It hands the window layer back to the display it
// found, so that a test's own screen leaves the program's screen in place
// for the tests after it.
#pragma once

#include "framework/ui/UGraphics.h"
#include "framework/ui/UWindow.h"
#include "platform/display_offscreen.h"

#include <memory>

struct OffscreenScreen {
    platform::display::Display* const previous = UWindow::GetDisplay();
    platform::display::OffscreenDisplay display;

    OffscreenScreen()
    {
        UGraphics::Init();
        UWindow::SetDisplay(&display);
    }
    ~OffscreenScreen() { UWindow::SetDisplay(previous); }
    OffscreenScreen(const OffscreenScreen&) = delete;
    OffscreenScreen& operator=(const OffscreenScreen&) = delete;
};

#include <gtest/gtest.h>

// For a test program whose tests make windows anywhere: one screen for the
// whole run.
struct OffscreenScreenEnvironment : ::testing::Environment {
    std::unique_ptr<OffscreenScreen> screen;
    void SetUp() override { screen = std::make_unique<OffscreenScreen>(); }
    void TearDown() override { screen.reset(); }
};

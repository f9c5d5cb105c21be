// A small dialog's test: the application's fixture with fixed-metric fonts
// (sizes the same on every machine) and a driver that answers the dialog's
// modal wait as a user would.
#pragma once

#include "DialogDriver.h"
#include "SmallWindowFixture.h"

#include "platform/graphics/font.h"

#include <memory>

struct SmallDialogTest : SmallWindowTest {
    std::unique_ptr<DialogDriver> driver;
    platform::display::OffscreenDisplay& Display()
    {
        return *static_cast<platform::display::OffscreenDisplay*>(UWindow::GetDisplay());
    }
    void SetUp() override
    {
        platform::graphics::SetFontProvider(
            std::make_shared<platform::graphics::FixedFontProvider>(platform::graphics::FixedFont::Metrics{}));
        driver = std::make_unique<DialogDriver>(*this, Display());
        SmallWindowTest::SetUp();
        UApplication::Init();
    }
    void TearDown() override
    {
        SmallWindowTest::TearDown();
        driver.reset();
        platform::graphics::SetFontProvider(nullptr);
    }
};

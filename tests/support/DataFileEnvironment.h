// For a test program whose windows draw the icons and alerts of the data
// file: "Data//mlc19.dat" open for the whole run (views keep an icon once
// they loaded it).
#pragma once

#include "framework/base/UPString.h"
#include "framework/base/URez.h"

#include <gtest/gtest.h>

struct DataFileEnvironment : ::testing::Environment {
    SRezFile* file = nullptr;
    void SetUp() override
    {
        static constexpr CPstr kName = "Data//mlc19.dat"_pstr;
        file = URez::OpenFromPath(kName);
    }
    void TearDown() override { URez::Close(file); }
};

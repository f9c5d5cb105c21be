// For a test program whose windows draw the icons and alerts of the data
// file: "Data//mlc19.dat" open for the whole run (views keep an icon once
// they loaded it).
#pragma once

#include "framework/base/URez.h"

#include <gtest/gtest.h>

struct DataFileEnvironment : ::testing::Environment {
    SRezFile* file = nullptr;
    void SetUp() override
    {
        static const Uint8 kName[] = "\x0F" "Data//mlc19.dat";
        file = URez::OpenFromPath(kName);
    }
    void TearDown() override { URez::Close(file); }
};

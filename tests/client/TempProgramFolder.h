// A temporary folder standing in for the program's folder while a test
// runs, so that tests never share the real "Data" beside the binary.
#pragma once

#include "client/app/UMyDataFolder.h"
#include "tests/support/TempFolder.h"

struct TempProgramFolder : TempFolder {
    TempProgramFolder() : TempFolder("mirolan-prog") { UMyDataFolder::SetProgramFolder(path); }
    ~TempProgramFolder() { UMyDataFolder::SetProgramFolder(""); }
};

// A temporary folder standing in for the program's folder while a test
// runs, so that tests never share the real "Data" beside the binary.
#pragma once

#include "client/app/UMyDataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <string>

struct TempProgramFolder {
    std::string path;
    TempProgramFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "mirolan-progXXXXXX").string();
        if (mkdtemp(pattern.data()))
            path = pattern;
        UMyDataFolder::SetProgramFolder(path);
    }
    ~TempProgramFolder()
    {
        UMyDataFolder::SetProgramFolder("");
        if (!path.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    }
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;
};

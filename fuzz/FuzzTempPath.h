// Scratch file names of this process in the temporary folder, removed at
// exit: fuzzers of the same target run side by side (-jobs, other checkouts)
// and must not write into one another's file.
#pragma once

#include "framework/base/UGuid.h"
#include "platform/files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

inline std::string FuzzTempPath(const char* stem, const char* extension = "")
{
    static std::string path;
    SGuid guid;
    UGuid::New(guid);
    Uint8 bytes[16];
    UGuid::ToNetworkOrder(guid, bytes);
    static const char kHex[] = "0123456789abcdef";
    path = platform::files::TempFolder() + "/" + stem + "-";
    for (Uint8 b : bytes) {
        path += kHex[b >> 4];
        path += kHex[b & 15];
    }
    path += extension;
    std::atexit([] { std::remove(path.c_str()); });
    return path;
}

// A private scratch folder of this process in the temporary folder, created
// now and removed with all it holds at exit.
inline std::string FuzzTempFolder(const char* stem)
{
    static std::string folder;
    folder = FuzzTempPath(stem);
    std::filesystem::create_directories(folder);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
    return folder;
}

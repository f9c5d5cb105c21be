// Reading a file-information reply (206) into what its window shows.
#pragma once

#include "framework/base/UTypes.h"

class UFieldData;

struct SMyFileInfo {
    Uint8 name[256] = {};
    Uint8 comment[256] = {};
    // Type, creator, size, created and modified, CR-separated; at most 255.
    Uint8 text[256] = {};
    Int16 icon = 0;
    bool isFolder = false;
};

namespace MyFileInfo {

// Absent fields read as empty texts and zeros.
void Read(UFieldData* reply, SMyFileInfo& out);
// The decimal of value with ',' between groups of three digits.
Uint32 ExactSize(Uint32 value, char* buffer, Uint32 size);

} // namespace MyFileInfo

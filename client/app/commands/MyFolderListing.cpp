#include "client/app/commands/MyFolderListing.h"

#include "client/tasks/MyPartialFile.h"
#include "framework/base/UMemory.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"

#include <cstring>

namespace {

constexpr Uint32 kEntryHeader = 20; // type, creator, size, reserved, script, name length

Uint32 ReadU32(const Uint8* p)
{
    return (Uint32(p[0]) << 24) | (Uint32(p[1]) << 16) | (Uint32(p[2]) << 8) | p[3];
}

} // namespace

namespace MyFolderListing {

bool HasEntry(UFieldData* listing, CPstr name, Uint32 type, Uint32 creator)
{
    if (!listing || !name)
        return false;
    const Uint16 count = UFieldData::GetFieldCount(listing);
    Uint8 entry[kEntryHeader + 256];
    for (Uint32 i = 1; i <= count; i++) {
        if (UFieldData::GetFieldIDByIndex(listing, i) != kFieldFileNameWithInfo)
            continue;
        const Uint32 size = UFieldData::GetFieldSizeByIndex(listing, i);
        if (size < kEntryHeader || size > sizeof(entry))
            continue;
        UFieldData::ReadFieldByIndex(listing, i, entry, size);
        const Uint32 nameLength = (Uint32(entry[18]) << 8) | entry[19];
        if (nameLength > size - kEntryHeader || nameLength != name[0])
            continue;
        if (std::memcmp(entry + kEntryHeader, name + 1, nameLength) != 0)
            continue;
        if (type == 0 || (ReadU32(entry) == type && (creator == 0 || ReadU32(entry + 4) == creator)))
            return true;
    }
    return false;
}

bool HasPartialUpload(UFieldData* listing, CPstr name, bool isFolder)
{
    if (isFolder)
        return HasEntry(listing, name, kFolderType, 0);
    Uint8 partial[256];
    UMemory::Copy(partial, name, Uint32(name[0]) + 1);
    if (partial[0] > 251)
        return false; // no room for the suffix: no such item
    MyPartialFile::AppendSuffix(partial);
    return HasEntry(listing, partial, MyPartialFile::kType, MyPartialFile::kCreator);
}

} // namespace MyFolderListing

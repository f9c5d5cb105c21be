#include "client/views/SMyUserListItem.h"

#include "framework/base/UMemory.h"
#include "framework/net/UFieldData.h"
#include "framework/net/UTransactIDs.h"

#include <new>

namespace MyUserItems {

namespace {
Uint16 Be16(const Uint8* p) { return Uint16((p[0] << 8) | p[1]); }
} // namespace

bool ReadEntry(const Uint8* data, Uint32 size, SMyUserListEntry& out)
{
    if (size < kEntryHeaderSize)
        return false;
    out.userID = Be16(data);
    out.iconID = Int16(Be16(data + 2));
    out.flags = Be16(data + 4);
    Uint32 length = Be16(data + 6);
    if (length > kNameMax)
        length = kNameMax;
    if (length > size - kEntryHeaderSize)
        length = size - kEntryHeaderSize;
    out.nameLength = Uint8(length);
    UMemory::Copy(out.name, data + kEntryHeaderSize, length);
    return true;
}

bool ReadEntry(UFieldData* list, Uint32 position, SMyUserListEntry& out)
{
    if (UFieldData::GetFieldIDByIndex(list, position) != kFieldUserNameWithInfo)
        return false;
    Uint8 bytes[kEntryHeaderSize + kNameMax];
    const Uint32 size = UFieldData::ReadFieldByIndex(list, position, bytes, sizeof bytes);
    return ReadEntry(bytes, size, out);
}

SMyUserListItem* New(Uint16 userID, Uint16 flags, const Uint8* name, Uint32 length, SIconRef icon)
{
    if (length > kNameMax)
        length = kNameMax;
    void* block = UMemory::New(Uint32(sizeof(SMyUserListItem)) + length);
    SMyUserListItem* item = new (block) SMyUserListItem;
    item->userID = userID;
    item->flags = flags;
    item->nameLength = Uint8(length);
    UMemory::Copy(reinterpret_cast<Uint8*>(item + 1), name, length);
    item->icon = icon;
    return item;
}

void Dispose(SMyUserListItem* item)
{
    if (!item)
        return;
    item->~SMyUserListItem();
    UMemory::Dispose(item);
}

} // namespace MyUserItems

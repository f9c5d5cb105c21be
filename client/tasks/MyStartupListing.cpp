/*
 * Retries a refused listing one level up. Refused shows the alert when there is no level to split
 * off or an item was already named; otherwise SplitLastLevel makes the parent path and the item
 * name, and relist receives both.
 */
#include "client/tasks/MyStartupListing.h"

#include "client/app/CMyApplication.h"
#include "client/tasks/MyListingPaths.h"
#include "framework/base/UMemory.h"
#include "framework/base/UPString.h"
#include "framework/net/UPathData.h"
#include "framework/ui/UAlert.h"

void MyStartupListing::SplitLastLevel(const Uint8* path, Uint32 size, Uint8*& outParent, Uint32& outParentSize,
                                      Uint8 (&outItem)[256])
{
    outParent = nullptr;
    outParentSize = 0;
    MyListingPaths::GetLastName(path, size, outItem);
    Uint16 count = UPathData::GetCount(path, size);
    if (count == 0)
        return;
    Uint32 offset = UPathData::GetLevelOffset(path, size, count - 1u);
    // The count word alone takes 2 bytes, so an offset of 2 means that no level comes before the
    // last one: the parent is the root and stays null.
    if (offset <= 2)
        return;
    outParent = static_cast<Uint8*>(UMemory::NewCopy(path, offset));
    outParentSize = offset;
    Uint16 lowered = Uint16(count - 1);
    // The copied bytes still hold the old count, high byte first; a count of 3 is rewritten as 0
    // and 2.
    outParent[0] = Uint8(lowered >> 8);
    outParent[1] = Uint8(lowered);
}

void MyStartupListing::Refused(const Uint8* path, Uint32 size, const Uint8* itemName, CPstr notFound,
                               void (*relist)(const void* parent, Uint32 parentSize, CPstr item))
{
    if (size == 0 || itemName[0] != 0) {
        gApp->ShowAlert("Server Message"_pstr, notFound, kAlertIconCaution, kAlertSoundBeep);
        return;
    }
    Uint8* parent = nullptr;
    Uint32 parentSize = 0;
    Uint8 item[256];
    SplitLastLevel(path, size, parent, parentSize, item);
    try {
        // parent and item live only until relist returns, so it must copy what it wants to keep.
        // The block is disposed on the exception path too.
        relist(parent, parentSize, item);
    } catch (...) {
        UMemory::Dispose(parent);
        throw;
    }
    UMemory::Dispose(parent);
}

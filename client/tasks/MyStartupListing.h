// The part the two start-up listings share: the fall-back to the parent with
// the last level as the item.
#pragma once

#include "framework/base/UTypes.h"

namespace MyStartupListing {

// The parent of path as (offset bytes of it with the count lowered by one),
// written to outParent (a UMemory block, null for the root) and its size.
// outItem gets the last level's name.
void SplitLastLevel(const Uint8* path, Uint32 size, Uint8*& outParent, Uint32& outParentSize, Uint8 (&outItem)[256]);

// After a refused start-up listing of path: a root, or a path that already
// named an item, ends in the alert with notFound; any other path is split and
// its parent listed again through relist with the last level as the item.
void Refused(const Uint8* path, Uint32 size, const Uint8* itemName, CPstr notFound,
             void (*relist)(const void* parent, Uint32 parentSize, CPstr item));

} // namespace MyStartupListing

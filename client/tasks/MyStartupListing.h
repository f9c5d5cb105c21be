// The part the two start-up listings share: the fall-back to the parent with
// the last level as the item.
#pragma once

#include "framework/base/UTypes.h"

namespace MyStartupListing {

// The parent of path as (offset bytes of it with the count lowered by one),
// written to outParent (a UMemory block, null for the root) and its size.
// outItem gets the last level's name.
void SplitLastLevel(const Uint8* path, Uint32 size, Uint8*& outParent, Uint32& outParentSize, Uint8 (&outItem)[256]);

} // namespace MyStartupListing

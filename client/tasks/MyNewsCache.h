// Marking cached news listings stale after a request that changes them.
#pragma once

#include "framework/base/UTypes.h"

namespace MyNewsCache {

void ExpireNewsCatList(const void* path, Uint32 size);
void ExpireArticleList(const void* path, Uint32 size);

} // namespace MyNewsCache

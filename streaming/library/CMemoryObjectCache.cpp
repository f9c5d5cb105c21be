/*
 * Holds one process-wide map from a number to an object it owns. Add and Count share the map under
 * its mutex, and the destructor deletes what is left.
 */
#include "streaming/library/CMemoryObjectCache.h"

#include "streaming/library/Boundary.h"
#include "streaming/library/CMutexLocker.h"
#include "streaming/library/CPersistenceException.h"
#include "streaming/library/DebugPrint.h"
#include "streaming/library/MessageCodes.h"

namespace Orvix {

// Keeps the address of the reference, not a copy, so ref must outlive the message and its clones.
CMemoryObjectCache::Message::Message(const CFSRef& ref, bool flag) : CMessage(kMsgCacheObject), mRef(&ref), mFlag(flag)
{
}

CMemoryObjectCache& CMemoryObjectCache::Instance()
{
    return AtBoundary<CPersistenceException>(2, []() -> CMemoryObjectCache& {
        // Built on the first call, once even when threads race; if construction throws, the next
        // call tries again.
        static CMemoryObjectCache cache;
        return cache;
    });
}

CMemoryObjectCache::~CMemoryObjectCache()
{
    for (auto& entry : mItems) {
        std::unique_ptr<Item> item = std::move(entry.second);
        try {
            item.reset();
        } catch (...) {
            DebugPrint("delete CMemoryObjectCache::Item failed\n");
        }
    }
    mItems.clear();
}

void CMemoryObjectCache::Add(std::uint32_t key, std::unique_ptr<Item> item)
{
    CMutexLocker lock(&mMutex);
    // An existing key has its old item deleted here, while the mutex is held.
    mItems[key] = std::move(item);
}

std::size_t CMemoryObjectCache::Count()
{
    CMutexLocker lock(&mMutex);
    return mItems.size();
}

} // namespace Orvix

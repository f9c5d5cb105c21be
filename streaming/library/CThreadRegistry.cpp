/*
 * Maps thread identifiers to CThread objects under one mutex, without owning them. A CThread
 * registers at the end of its construction and unregisters first in its destructor.
 */
#include "streaming/library/CThreadRegistry.h"

#include "streaming/library/CMutexLocker.h"
#include "streaming/library/CThread.h"

namespace Orvix {

CThreadRegistry& CThreadRegistry::Instance()
{
    static CThreadRegistry registry;
    return registry;
}

void CThreadRegistry::Register(CThread* thread)
{
    CMutexLocker lock(&mMutex);
    mThreads[thread->Identifier()] = thread;
}

bool CThreadRegistry::Unregister(CThread* thread)
{
    CMutexLocker lock(&mMutex);
    auto it = mThreads.find(thread->Identifier());
    // The system may reuse an identifier, so an entry is removed only if it holds this object.
    if (it == mThreads.end() || it->second != thread)
        return false;
    mThreads.erase(it);
    return true;
}

CThread* CThreadRegistry::FindCurrent()
{
    CMutexLocker lock(&mMutex);
    auto it = mThreads.find(std::this_thread::get_id());
    return it == mThreads.end() ? nullptr : it->second;
}

} // namespace Orvix

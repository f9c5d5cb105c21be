// Holds a mutex for the length of a scope, so an exception releases it.
#pragma once

#include "streaming/library/CMutex.h"

namespace Orvix {

class CMutexLocker {
public:
    explicit CMutexLocker(CMutex* mutex) : mMutex(mutex) { mMutex->Lock(); }
    ~CMutexLocker() { mMutex->Unlock(); }
    CMutexLocker(const CMutexLocker&) = delete;
    CMutexLocker& operator=(const CMutexLocker&) = delete;

private:
    CMutex* mMutex;
};

} // namespace Orvix

// The library's lock: re-entrant for its owner, waited for without time-out.
#pragma once

#include <mutex>

namespace Orvix {

class CMutex {
public:
    CMutex() = default;
    CMutex(const CMutex&) = delete;
    CMutex& operator=(const CMutex&) = delete;

    void Lock() { mMutex.lock(); }
    void Unlock() { mMutex.unlock(); }

private:
    std::recursive_mutex mMutex;
};

} // namespace Orvix

// Every live CThread by its thread, so code on a thread finds its own object.
#pragma once

#include "streaming/library/CMutex.h"

#include <map>
#include <thread>

namespace Orvix {

class CThread;

class CThreadRegistry {
public:
    static CThreadRegistry& Instance();

    void Register(CThread* thread);
    bool Unregister(CThread* thread);
    // Null on a thread that no CThread made.
    CThread* FindCurrent();

private:
    CThreadRegistry() = default;
    std::map<std::thread::id, CThread*> mThreads;
    CMutex mMutex;
};

} // namespace Orvix

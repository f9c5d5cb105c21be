// Sends messages to its listeners, synchronously and in the order they were
// registered, on the broadcasting thread. A listener may register and
// unregister listeners and broadcast again while it handles a message;
// unregistering then waits until the outermost broadcast has ended.
//
// The mutex guards the lists; it is never held while a listener runs.
#pragma once

#include "streaming/library/CMessage.h"
#include "streaming/library/CMutex.h"

#include <cstdint>
#include <set>
#include <vector>

namespace Orvix {

class CListener;

class CBroadcaster {
public:
    CBroadcaster() = default;
    virtual ~CBroadcaster();
    CBroadcaster(const CBroadcaster&) = delete;
    CBroadcaster& operator=(const CBroadcaster&) = delete;

    void AddListener(CListener* listener);
    void RemoveListener(CListener* listener);
    void Broadcast(const CMessage& message);
    bool HasListener(CListener* listener);

    // Drops a listener from both lists without allocating; for a listener's
    // destructor when RemoveListener failed.
    void ForgetListener(CListener* listener) noexcept;

private:
    void EndBroadcast();
    bool Contains(CListener* listener) const;

    std::vector<CListener*> mListeners;
    CMutex mMutex;
    std::set<CListener*> mPendingRemovals;
    std::uint32_t mDepth = 0;
};

} // namespace Orvix

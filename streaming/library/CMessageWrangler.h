// A queue through which the listeners bound to it receive copies of their
// messages. Nothing in the program makes one; the listener's binding uses it.
#pragma once

#include "streaming/library/CMessage.h"
#include "streaming/library/CMutex.h"

#include <memory>
#include <utility>
#include <vector>

namespace Orvix {

class CListener;

class CMessageWrangler {
public:
    CMessageWrangler() = default;
    virtual ~CMessageWrangler() = default;

    void AddListener(CListener* listener);
    // Also drops the messages queued for the listener.
    void RemoveListener(CListener* listener);
    // Takes ownership of the message once it is queued.
    void PostMessage(CListener* listener, CMessage* message);

    std::size_t QueuedCount();

private:
    std::vector<CListener*> mListeners;
    std::vector<std::pair<CListener*, std::unique_ptr<CMessage>>> mQueue;
    CMutex mListenerMutex;
    CMutex mQueueMutex;
};

} // namespace Orvix

// Receives the messages of the broadcasters it is registered with. Its list of
// broadcasters mirrors theirs, so its destructor can leave all of them.
#pragma once

#include "streaming/library/CMessage.h"

#include <vector>

namespace Orvix {

class CBroadcaster;
class CMessageWrangler;

class CListener {
public:
    // Binds to the calling thread's wrangler, if its thread object is one.
    CListener();
    explicit CListener(CMessageWrangler* wrangler);
    virtual ~CListener();
    CListener(const CListener&) = delete;
    CListener& operator=(const CListener&) = delete;

    virtual void ListenToMessage(const CMessage& message) = 0;
    void ReceiveMessage(const CMessage& message);

    // Only the broadcasters call these.
    void AddBroadcaster(CBroadcaster* broadcaster);
    void RemoveBroadcaster(CBroadcaster* broadcaster);
    bool HasBroadcaster(CBroadcaster* broadcaster) const;

    CMessageWrangler* Wrangler() const { return mWrangler; }

private:
    void Bind(CMessageWrangler* wrangler);

    std::vector<CBroadcaster*> mBroadcasters;
    CMessageWrangler* mWrangler = nullptr;
};

} // namespace Orvix

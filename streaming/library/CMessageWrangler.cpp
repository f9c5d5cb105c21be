/*
 * Keeps a list of listeners and a queue of messages, each message paired with the listener it is
 * meant for. The list and the queue have separate mutexes, which are never held together here.
 */
#include "streaming/library/CMessageWrangler.h"

#include "streaming/library/Boundary.h"
#include "streaming/library/CMessageException.h"
#include "streaming/library/CMutexLocker.h"

#include <algorithm>

namespace Orvix {

void CMessageWrangler::AddListener(CListener* listener)
{
    AtBoundary<CMessageException>(4, [&] {
        CMutexLocker lock(&mListenerMutex);
        // Adding a listener twice keeps one entry.
        if (std::find(mListeners.begin(), mListeners.end(), listener) == mListeners.end())
            mListeners.push_back(listener);
    });
}

void CMessageWrangler::RemoveListener(CListener* listener)
{
    AtBoundary<CMessageException>(6, [&] {
        {
            CMutexLocker lock(&mListenerMutex);
            mListeners.erase(std::remove(mListeners.begin(), mListeners.end(), listener), mListeners.end());
        }
        CMutexLocker lock(&mQueueMutex);
        // Queue entries hold plain pointers to their listener, so they must go before the listener
        // is destroyed.
        mQueue.erase(std::remove_if(mQueue.begin(), mQueue.end(), [&](const auto& p) { return p.first == listener; }),
                     mQueue.end());
    });
}

void CMessageWrangler::PostMessage(CListener* listener, CMessage* message)
{
    AtBoundary<CMessageException>(3, [&] {
        CMutexLocker lock(&mQueueMutex);
        // Room is made before the pointer is wrapped. If growing failed after that, the wrapper
        // would delete the message and the caller, still its owner, would delete it again.
        mQueue.reserve(mQueue.size() + 1);
        mQueue.emplace_back(listener, std::unique_ptr<CMessage>(message));
    });
}

std::size_t CMessageWrangler::QueuedCount()
{
    CMutexLocker lock(&mQueueMutex);
    return mQueue.size();
}

} // namespace Orvix

#include "streaming/library/CBroadcaster.h"

#include "streaming/library/Boundary.h"
#include "streaming/library/CListener.h"
#include "streaming/library/CMessageException.h"
#include "streaming/library/CMutexLocker.h"
#include "streaming/library/MessageCodes.h"

#include <algorithm>

namespace Orvix {

CBroadcaster::~CBroadcaster()
{
    try {
        Broadcast(CMessage(kMsgBroadcasterDied));
    } catch (...) {
    }
    std::vector<CListener*> copy;
    {
        CMutexLocker lock(&mMutex);
        copy.swap(mListeners);
        mPendingRemovals.clear();
    }
    for (CListener* l : copy)
        l->RemoveBroadcaster(this);
}

bool CBroadcaster::Contains(CListener* listener) const
{
    return std::find(mListeners.begin(), mListeners.end(), listener) != mListeners.end();
}

bool CBroadcaster::HasListener(CListener* listener)
{
    CMutexLocker lock(&mMutex);
    return Contains(listener);
}

void CBroadcaster::AddListener(CListener* listener)
{
    AtBoundary<CMessageException>(4, [&] {
        bool tell = false;
        {
            CMutexLocker lock(&mMutex);
            if (mPendingRemovals.erase(listener)) {
                tell = true;
            } else if (!Contains(listener)) {
                mListeners.push_back(listener);
                tell = true;
            }
        }
        if (!tell)
            return;
        try {
            listener->AddBroadcaster(this);
        } catch (...) {
            // never hold a listener that does not list this broadcaster back
            ForgetListener(listener);
            throw;
        }
    });
}

void CBroadcaster::RemoveListener(CListener* listener)
{
    AtBoundary<CMessageException>(6, [&] {
        {
            CMutexLocker lock(&mMutex);
            if (mDepth == 0)
                mListeners.erase(std::remove(mListeners.begin(), mListeners.end(), listener), mListeners.end());
            else if (Contains(listener))
                mPendingRemovals.insert(listener);
        }
        listener->RemoveBroadcaster(this);
    });
}

void CBroadcaster::ForgetListener(CListener* listener) noexcept
{
    CMutexLocker lock(&mMutex);
    mListeners.erase(std::remove(mListeners.begin(), mListeners.end(), listener), mListeners.end());
    auto it = mPendingRemovals.find(listener);
    if (it != mPendingRemovals.end())
        mPendingRemovals.erase(it);
}

void CBroadcaster::Broadcast(const CMessage& message)
{
    AtBoundary<CMessageException>(1, [&] {
        {
            CMutexLocker lock(&mMutex);
            mDepth++;
        }
        struct Ender {
            CBroadcaster* b;
            ~Ender()
            {
                try {
                    b->EndBroadcast();
                } catch (...) {
                }
            }
        } ender{this};
        std::vector<CListener*> snapshot;
        {
            CMutexLocker lock(&mMutex);
            snapshot = mListeners;
        }
        for (CListener* l : snapshot) {
            bool skip;
            {
                CMutexLocker lock(&mMutex);
                skip = mPendingRemovals.count(l) != 0 || !Contains(l);
            }
            if (!skip)
                l->ReceiveMessage(message);
        }
    });
}

void CBroadcaster::EndBroadcast()
{
    CMutexLocker lock(&mMutex);
    if (--mDepth != 0)
        return;
    for (CListener* l : mPendingRemovals)
        mListeners.erase(std::remove(mListeners.begin(), mListeners.end(), l), mListeners.end());
    mPendingRemovals.clear();
}

} // namespace Orvix

/*
 * Connects a listener to its two kinds of partner: the broadcasters that send to it and an
 * optional wrangler that queues for it. A message arrives through ReceiveMessage, which calls
 * ListenToMessage at once when there is no wrangler, and otherwise posts a copy to the wrangler's
 * queue. Destruction undoes both links, broadcasters first.
 */
#include "streaming/library/CListener.h"

#include "streaming/library/Boundary.h"
#include "streaming/library/CBroadcaster.h"
#include "streaming/library/CMessageException.h"
#include "streaming/library/CMessageWrangler.h"
#include "streaming/library/CThread.h"
#include "streaming/library/CThreadRegistry.h"

#include <algorithm>
#include <memory>

namespace Orvix {

CListener::CListener()
{
    AtBoundary<CMessageException>(0, [&] {
        CThread* thread = CThreadRegistry::Instance().FindCurrent();
        // The cast gives null when the thread object is no wrangler or there is none; the listener
        // then gets its messages directly, on the sender's thread.
        Bind(dynamic_cast<CMessageWrangler*>(thread));
    });
}

CListener::CListener(CMessageWrangler* wrangler)
{
    AtBoundary<CMessageException>(0, [&] { Bind(wrangler); });
}

void CListener::Bind(CMessageWrangler* wrangler)
{
    mWrangler = wrangler;
    if (mWrangler)
        mWrangler->AddListener(this);
}

CListener::~CListener()
{
    // RemoveBroadcaster erases from mBroadcasters, so the loop walks a copy that stays valid if a
    // broadcaster calls it meanwhile.
    std::vector<CBroadcaster*> copy;
    try {
        copy = mBroadcasters;
    } catch (...) {
    }
    for (CBroadcaster* b : copy) {
        try {
            b->RemoveListener(this);
        } catch (...) {
            // the broadcaster must not keep a destroyed listener
            b->ForgetListener(this);
        }
    }
    // Comes after the broadcasters are left, so they cannot post again once the wrangler has
    // dropped this listener's queued messages.
    if (mWrangler) {
        try {
            mWrangler->RemoveListener(this);
        } catch (...) {
        }
    }
    mBroadcasters.clear();
}

void CListener::ReceiveMessage(const CMessage& message)
{
    AtBoundary<CMessageException>(2, [&] {
        if (!mWrangler) {
            ListenToMessage(message);
            return;
        }
        // The copy stays owned here until PostMessage returns; a throw frees it, and release()
        // hands it over only after success.
        std::unique_ptr<CMessage> copy(message.Clone());
        mWrangler->PostMessage(this, copy.get());
        copy.release();
    });
}

void CListener::AddBroadcaster(CBroadcaster* broadcaster)
{
    AtBoundary<CMessageException>(5, [&] {
        // A broadcaster is listed once however often it is added.
        if (!HasBroadcaster(broadcaster))
            mBroadcasters.push_back(broadcaster);
    });
}

void CListener::RemoveBroadcaster(CBroadcaster* broadcaster)
{
    mBroadcasters.erase(std::remove(mBroadcasters.begin(), mBroadcasters.end(), broadcaster), mBroadcasters.end());
}

bool CListener::HasBroadcaster(CBroadcaster* broadcaster) const
{
    return std::find(mBroadcasters.begin(), mBroadcasters.end(), broadcaster) != mBroadcasters.end();
}

} // namespace Orvix

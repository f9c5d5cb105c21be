#include "streaming/library/CFSFileRef.h"

#include "streaming/library/Boundary.h"
#include "streaming/library/CMemoryObjectCache.h"
#include "streaming/library/CMessageException.h"
#include "streaming/library/MessageCodes.h"

namespace Orvix {

void CFSFileRef::ListenToMessage(const CMessage& message)
{
    AtBoundary<CMessageException>(2, [&] {
        if (message.Code() != kMsgCacheObject)
            return;
        const auto& m = static_cast<const CMemoryObjectCache::Message&>(message);
        if (!m.Ref().IsEqual(*this))
            return;
        CMemoryObjectCache::Instance().RemoveListener(this);
        BroadcastChange(kMsgCacheHandled, m.Flag());
    });
}

} // namespace Orvix

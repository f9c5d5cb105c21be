#include "streaming/library/CFlattenable.h"

#include "streaming/library/Boundary.h"
#include "streaming/library/CAsyncStreamBuffer.h"
#include "streaming/library/CMessageException.h"
#include "streaming/library/CStreamException.h"
#include "streaming/library/MessageCodes.h"
#include "streaming/library/OSErrorTable.h"

namespace Orvix {

CFlattenable::~CFlattenable() = default;

CInStream& CFlattenable::GetStream() const
{
    if (!mStream)
        throw CStreamException(kCodeFailed, 0, 1);
    return *mStream;
}

void CFlattenable::SetStream(std::unique_ptr<CInStream>& stream)
{
    std::unique_ptr<CInStream> fresh = std::move(stream);
    if (fresh.get() != mStream.get())
        mStream = std::move(fresh);
    if (mStream && mStream->GetBuffer())
        mStream->GetBuffer()->AddListener(*this);
}

void CFlattenable::ListenToMessage(const CMessage& message)
{
    AtBoundary<CMessageException>(2, [&] {
        if (message.Code() != kMsgDataClosed || !mStream || !mStream->GetBuffer())
            return;
        const auto& m = static_cast<const CStreamBufferMessage&>(message);
        if (mStream->GetBuffer()->IsSourceOf(m))
            mStream.reset();
    });
}

} // namespace Orvix

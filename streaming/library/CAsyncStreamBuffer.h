// A stream buffer that is also a broadcaster: it tells its listeners when
// enough data has arrived ('Drcv') and when it has been drained ('Dsnt').
// A send of one code is not repeated while one of the same code is running.
#pragma once

#include "streaming/library/CBroadcaster.h"
#include "streaming/library/CStreamBuffer.h"
#include "streaming/library/TObjectMessageS.h"

namespace Orvix {

class CAsyncStreamBuffer;
using CStreamBufferMessage = TObjectMessageS<bool, CAsyncStreamBuffer&>;

class CAsyncStreamBuffer : public CStreamBuffer, public CBroadcaster {
public:
    void AddListener(CListener& listener) override { CBroadcaster::AddListener(&listener); }

protected:
    void SendDataReceived() { GuardedSend(mReceivedNesting, FourCC("Drcv")); }
    void SendDataSent() { GuardedSend(mSentNesting, FourCC("Dsnt")); }

private:
    void GuardedSend(std::uint32_t& nesting, std::uint32_t code);

    std::uint32_t mReceivedNesting = 0;
    std::uint32_t mSentNesting = 0;
};

} // namespace Orvix

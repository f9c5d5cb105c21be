// The IO stream that carries its own TCP buffer (time-out 15 s); destroying
// it closes the connection.
#pragma once

#include "streaming/library/CIOStream.h"
#include "streaming/library/CSyncTCPStreamBuffer.h"

namespace Orvix {

class CSyncTCPIOStream : public CIOStream {
public:
    static constexpr std::uint16_t kTimeoutSeconds = 15;

    // The stream parts only keep the address; the buffer is built right after them.
    CSyncTCPIOStream() : CIOStream(&mBuffer), mBuffer(kTimeoutSeconds) {}
    CSyncTCPStreamBuffer& Buffer() { return mBuffer; }

private:
    CSyncTCPStreamBuffer mBuffer;
};

} // namespace Orvix

// A stream buffer over one blocking TCP connection, for a worker thread. Reads
// and writes give up after the time-out in whole seconds, measured on the
// monotonic clock so that setting the wall clock neither ends nor stretches a
// wait. A Read waits for data without spinning and returns after the first
// piece that arrives; a peer that has closed ends it at once.
#pragma once

#include "streaming/library/CNetTCPConnection.h"
#include "streaming/library/CSyncStreamBuffer.h"

namespace Orvix {

class CSyncTCPStreamBuffer : public CSyncStreamBuffer {
public:
    explicit CSyncTCPStreamBuffer(std::uint16_t timeoutSeconds);
    ~CSyncTCPStreamBuffer() override;

    // Connects; afterwards the buffer is open or CStreamException (operation 5) has left.
    void Open(CNetAddress& address);

    bool IsOpen() override { return mConnection.IsConnected(); }
    void Close() override;
    // Sends everything or throws the time-out (operation 4).
    std::uint32_t Write(const void* data, std::uint32_t count) override;
    // Some bytes, at most count; the time-out (operation 3) when none came,
    // 0x4000a (operation 3) when the peer has closed.
    std::uint32_t Read(void* buffer, std::uint32_t count) override;
    std::uint32_t Available() override;
    bool IsEOF() override { return false; }

    std::uint16_t Timeout() const { return mTimeout; }

private:
    std::uint32_t ReadBody(void* buffer, std::uint32_t count);
    std::uint32_t WriteBody(const void* data, std::uint32_t count);

    CNetTCPConnection mConnection;
    std::uint16_t mTimeout;
};

} // namespace Orvix

// A stream buffer over one blocking TCP connection, for a worker thread. Reads
// and writes give up after the time-out in whole seconds, measured on the
// monotonic clock so that setting the wall clock neither ends nor stretches a
// wait. A Read waits for data without spinning and returns after the first
// piece that arrives; a peer that has closed ends it at once. Reads smaller
// than its read-ahead are served from one receive of up to 256 KiB, so a
// caller reading in small pieces costs one system call per 256 KiB.
#pragma once

#include "streaming/library/CNetTCPConnection.h"
#include "streaming/library/CSyncStreamBuffer.h"

#include <memory>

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
    static constexpr std::uint32_t kAheadSize = 256 * 1024;
    std::unique_ptr<std::uint8_t[]> mAhead;
    std::uint32_t mAheadAt = 0, mAheadEnd = 0;
};

} // namespace Orvix

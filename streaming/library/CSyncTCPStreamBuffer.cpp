/*
 * Turns socket calls that do not wait into blocking reads and writes bounded by a deadline. Open,
 * Close, Available, Read and Write run inside AtBoundary with their own operation numbers, and the
 * last two leave the work to ReadBody and WriteBody. Small reads pass through the read-ahead area,
 * whose unread part lies between mAheadAt and mAheadEnd.
 */
#include "streaming/library/CSyncTCPStreamBuffer.h"

#include "streaming/library/Boundary.h"
#include "streaming/library/CStreamException.h"
#include "streaming/library/OSErrorTable.h"

#include "platform/clock.h"

#include <algorithm>
#include <cstring>

namespace Orvix {

namespace {

// Holds a fixed end, so the repeated waits of one read or write share a single time-out instead of
// restarting it.
class Deadline {
public:
    explicit Deadline(std::uint16_t seconds)
        : mEnd(platform::clock::MonotonicMs() + std::uint64_t(seconds) * 1000) {}
    std::int64_t LeftMs() const
    {
        std::uint64_t now = platform::clock::MonotonicMs();
        // The comparison comes first because the unsigned subtraction would wrap once now has
        // passed mEnd.
        return now >= mEnd ? 0 : std::int64_t(mEnd - now);
    }

private:
    std::uint64_t mEnd;
};

} // namespace

CSyncTCPStreamBuffer::CSyncTCPStreamBuffer(std::uint16_t timeoutSeconds) : mTimeout(timeoutSeconds)
{
    // With 0 the connection keeps its own connect time-out of 15000 ms.
    if (timeoutSeconds != 0)
        mConnection.SetConnectTimeoutMs(std::uint32_t(timeoutSeconds) * 1000);
}

CSyncTCPStreamBuffer::~CSyncTCPStreamBuffer() { mConnection.Close(); }

void CSyncTCPStreamBuffer::Open(CNetAddress& address)
{
    AtBoundary<CStreamException>(5, [&] {
        mConnection.Connect(address);
        if (!mConnection.IsConnected())
            throw CStreamException(kCodeFailed, 0, 5);
    });
}

void CSyncTCPStreamBuffer::Close()
{
    // Unread bytes belong to the connection being closed; left in place, they would be handed out
    // by a Read after the next Open.
    mAheadAt = mAheadEnd = 0;
    AtBoundary<CStreamException>(6, [&] { mConnection.Close(); });
}

std::uint32_t CSyncTCPStreamBuffer::Available()
{
    return AtBoundary<CStreamException>(9, [&] { return mAheadEnd - mAheadAt + mConnection.Available(); });
}

std::uint32_t CSyncTCPStreamBuffer::Read(void* buffer, std::uint32_t count)
{
    return AtBoundary<CStreamException>(3, [&] { return ReadBody(buffer, count); });
}

std::uint32_t CSyncTCPStreamBuffer::ReadBody(void* buffer, std::uint32_t count)
{
    // Buffered bytes are served alone, without touching the socket: with 10 left and 100 asked,
    // Read returns 10.
    if (mAheadAt < mAheadEnd) {
        // what the last receive brought beyond its read
        const std::uint32_t n = std::min(count, mAheadEnd - mAheadAt);
        std::memcpy(buffer, mAhead.get() + mAheadAt, n);
        mAheadAt += n;
        return n;
    }
    Deadline deadline(mTimeout);
    if (!mConnection.IsConnected())
        Available(); // fails as the readable count would (operation 9)
    for (;;) {
        if (count == 0) {
            // nothing to take: only wait until something is there
            if (Available() > 0)
                return 0;
        } else {
            // one receive of what is there, at most count or the read-ahead;
            // no separate count query
            bool ended = false;
            std::uint32_t got = 0;
            // A large read goes straight into the caller's buffer. A smaller one keeps the
            // surplus: 4 asked and 1000 received leaves mAheadAt at 4 and mAheadEnd at 1000.
            if (count >= kAheadSize) {
                got = mConnection.ReceiveNow(buffer, count, ended);
            } else {
                if (!mAhead)
                    mAhead = std::make_unique<std::uint8_t[]>(kAheadSize);
                const std::uint32_t took = mConnection.ReceiveNow(mAhead.get(), kAheadSize, ended);
                got = std::min(count, took);
                std::memcpy(buffer, mAhead.get(), got);
                mAheadAt = got;
                mAheadEnd = took;
            }
            // Bytes that came are returned even when ended is set, so data is not lost to the
            // error below.
            if (got > 0)
                return got;
            if (ended)
                throw CStreamException(kCodeConnectionAborted, 0, 3);
        }
        std::int64_t left = deadline.LeftMs();
        // Tested after the receive, so a time-out of 0 still makes one attempt before it throws.
        if (left == 0)
            throw CStreamException(kCodeTimeout, 0, 3);
        if (mConnection.WaitForData(left) && count == 0 && Available() == 0) {
            // readable with nothing to read: the peer has closed, or the
            // connection failed, which a receive reports
            std::uint8_t probe;
            bool ended = false;
            if (mConnection.ReceiveNow(&probe, 0, ended) == 0)
                throw CStreamException(kCodeConnectionAborted, 0, 3);
        }
    }
}

std::uint32_t CSyncTCPStreamBuffer::Write(const void* data, std::uint32_t count)
{
    return AtBoundary<CStreamException>(4, [&] { return WriteBody(data, count); });
}

std::uint32_t CSyncTCPStreamBuffer::WriteBody(const void* data, std::uint32_t count)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // A time-out of 0 means no deadline here: Send is repeated until all bytes are out.
    if (mTimeout == 0) {
        std::uint32_t sent = 0;
        while (sent < count)
            sent += mConnection.Send(bytes + sent, count - sent, 0);
        return count;
    }
    Deadline deadline(mTimeout);
    std::uint32_t sent = 0;
    while (sent < count) {
        std::int64_t left = deadline.LeftMs();
        // SendNow may take only a part: if 60 of 100 bytes go, the next round starts at byte 60.
        if (left > 0 && mConnection.WaitForRoom(left))
            sent += mConnection.SendNow(bytes + sent, count - sent);
        // Testing sent first lets a write that finishes just as the time runs out succeed.
        if (sent < count && deadline.LeftMs() == 0)
            throw CStreamException(kCodeTimeout, 0, 4);
    }
    return count;
}

} // namespace Orvix

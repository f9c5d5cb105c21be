/*
 * Queues bytes in a chain of chunks: Write appends at mTail, Read consumes from mHead, and
 * mBuffered counts what lies between. Two flags record whether the reader or the writer is
 * waiting, and so whether a change in the count sends a message. Available arms the reader's flag
 * and CanWrite the writer's; the next Read or Write clears its own side's.
 */
#include "streaming/library/CMemoryStreamBuffer.h"

#include "streaming/library/Boundary.h"
#include "streaming/library/CStreamException.h"

#include <algorithm>
#include <cstring>

namespace Orvix {

// Reads the queue empty rather than just freeing it, so a waiting writer still gets its drained
// message.
CMemoryStreamBuffer::~CMemoryStreamBuffer()
{
    mClosed = true;
    try {
        std::uint8_t scratch[1024];
        while (Read(scratch, sizeof scratch) != 0) {
        }
    } catch (...) {
    }
    // whatever a failed read left behind is freed with the chain
    while (mHead)
        mHead = std::move(mHead->next);
}

void CMemoryStreamBuffer::SendDrainedIfWaiting()
{
    if (mBuffered == 0 && mWriterWaiting)
        SendDataSent();
}

std::uint32_t CMemoryStreamBuffer::Write(const void* data, std::uint32_t count)
{
    return AtBoundary<CStreamException>(4, [&] {
        mWriterWaiting = false;
        // With 0xFFFFFFF0 bytes buffered, 15 more fit and 16 throw.
        if (count > 0xFFFFFFFFu - mBuffered)
            throw CStreamException(3, 0, 4); // the count would no longer fit
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        std::uint32_t intoTail = 0;
        // Comparing with kChunkSize suits larger chunks too, because those are made exactly full.
        // With 4000 bytes used, a write of 100 puts 32 here and 68 in a new chunk.
        if (mTail && mTail->used < kChunkSize)
            intoTail = std::min(count, kChunkSize - mTail->used);
        std::uint32_t rest = count - intoTail;
        // the new chunk is made before any byte moves, so a failed
        // allocation leaves the buffer as it was
        std::unique_ptr<Chunk> fresh;
        if (rest > 0)
            fresh = std::make_unique<Chunk>(std::max(rest, kChunkSize));
        if (intoTail > 0) {
            std::memcpy(mTail->data.get() + mTail->used, bytes, intoTail);
            mTail->used += intoTail;
        }
        // A write of zero bytes makes no chunk, so every chunk in the chain holds data, as
        // ReadBody expects.
        if (fresh) {
            std::memcpy(fresh->data.get(), bytes + intoTail, rest);
            fresh->used = rest;
            Chunk* raw = fresh.get();
            if (mTail)
                mTail->next = std::move(fresh);
            else
                mHead = std::move(fresh);
            mTail = raw;
        }
        mBuffered += count;
        // Sent after the bytes are linked and counted, so a listener that reads in answer finds
        // them. The flag stays set until the reader calls Read or Available.
        if (mBuffered >= mThreshold && mReaderWaiting)
            SendDataReceived();
        return count;
    });
}

bool CMemoryStreamBuffer::CanWrite()
{
    // Each call sets the flag afresh, so a true answer also disarms an earlier wait.
    mWriterWaiting = mBuffered >= kWriteLimit;
    return !mWriterWaiting;
}

std::uint32_t CMemoryStreamBuffer::ReadBody(std::uint8_t* out, std::uint32_t count)
{
    std::uint32_t taken = 0;
    while (mBuffered > 0 && count > 0) {
        // Takes no more than the head chunk still holds; a request spanning chunks goes round the
        // loop again.
        std::uint32_t n = std::min(count, mHead->used - mHeadOffset);
        std::memcpy(out + taken, mHead->data.get() + mHeadOffset, n);
        mHeadOffset += n;
        taken += n;
        count -= n;
        mBuffered -= n;
        if (mHeadOffset == mHead->used) {
            std::unique_ptr<Chunk> done = std::move(mHead);
            mHead = std::move(done->next);
            // The last chunk was also the tail; a stale mTail would make the next Write touch
            // freed memory.
            if (!mHead)
                mTail = nullptr;
            mHeadOffset = 0;
        }
    }
    return taken;
}

std::uint32_t CMemoryStreamBuffer::Read(void* buffer, std::uint32_t count)
{
    return AtBoundary<CStreamException>(3, [&] {
        mReaderWaiting = false;
        // Sent before taking bytes too: if the queue is already empty, a writer that answers at
        // once can supply this very read.
        SendDrainedIfWaiting();
        std::uint32_t taken = ReadBody(static_cast<std::uint8_t*>(buffer), count);
        // A threshold set by SetReadThreshold lasts only until the next Read.
        mThreshold = 1;
        SendDrainedIfWaiting();
        return taken;
    });
}

std::uint32_t CMemoryStreamBuffer::Available()
{
    return AtBoundary<CStreamException>(3, [&] {
        mReaderWaiting = false;
        SendDrainedIfWaiting();
        // With threshold 100 and 40 bytes buffered this returns 40 and arms the flag; the Write
        // that reaches 100 then notifies the reader.
        mReaderWaiting = mBuffered < mThreshold;
        return mBuffered;
    });
}

std::vector<std::uint32_t> CMemoryStreamBuffer::ChunkCapacities() const
{
    std::vector<std::uint32_t> out;
    for (const Chunk* c = mHead.get(); c; c = c->next.get())
        out.push_back(c->capacity);
    return out;
}

} // namespace Orvix

// An in-memory byte queue: bytes written at one end are read once, in order,
// at the other. It never blocks and takes no lock: one thread at a time.
//
// Bytes live in a chain of chunks of at least 4032 bytes; small writes fill
// the newest chunk, a large write makes one chunk of its own size, and a
// chunk is freed as soon as its last byte has been read.
#pragma once

#include "streaming/library/CAsyncStreamBuffer.h"

#include <memory>
#include <vector>

namespace Orvix {

class CMemoryStreamBuffer : public CAsyncStreamBuffer {
public:
    static constexpr std::uint32_t kChunkSize = 4032;
    static constexpr std::uint32_t kWriteLimit = 0x10000;

    CMemoryStreamBuffer() = default;
    ~CMemoryStreamBuffer() override;

    bool IsOpen() override { return true; }
    // Marks the end of the data; later writes are still taken.
    void Close() override { mClosed = true; }
    std::uint32_t Write(const void* data, std::uint32_t count) override;
    // Advice: false from 65536 bytes buffered, which arms 'Dsnt'.
    bool CanWrite() override;
    std::uint32_t Read(void* buffer, std::uint32_t count) override;
    std::uint32_t Available() override;
    void SetReadThreshold(std::uint32_t count) override { mThreshold = count; }
    bool IsEOF() override { return mClosed && mBuffered == 0; }

    // The capacity of each chunk, oldest first.
    std::vector<std::uint32_t> ChunkCapacities() const;

private:
    struct Chunk {
        explicit Chunk(std::uint32_t size) : capacity(size), data(new std::uint8_t[size]) {}
        std::unique_ptr<Chunk> next;
        std::uint32_t used = 0;
        std::uint32_t capacity;
        std::unique_ptr<std::uint8_t[]> data;
    };

    std::uint32_t ReadBody(std::uint8_t* out, std::uint32_t count);
    void SendDrainedIfWaiting();

    std::uint32_t mBuffered = 0;
    std::uint32_t mThreshold = 1;
    std::uint32_t mHeadOffset = 0;
    bool mClosed = false;
    bool mReaderWaiting = true;
    bool mWriterWaiting = true;
    std::unique_ptr<Chunk> mHead;
    Chunk* mTail = nullptr;
};

} // namespace Orvix

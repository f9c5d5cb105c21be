// Where a movie's bytes come from: a file, memory, or a file that is still
// downloading (the streaming layer's data handler). The player reads through
// it from its own thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform::movie {

class ByteSource {
public:
    static constexpr std::int64_t kUnknownSize = -1;
    static constexpr long kEnd = 0;
    static constexpr long kFailed = -1;

    virtual ~ByteSource() = default;
    // The whole size, or kUnknownSize while a download has not said it.
    virtual std::int64_t Size() = 0;
    // Blocks until some bytes at offset are there: the count read (at most
    // size), kEnd past the last byte, kFailed on an error or after Cancel.
    virtual long ReadAt(std::int64_t offset, void* buffer, std::size_t size) = 0;
    // Any thread: pending and later reads return kFailed at once.
    virtual void Cancel() = 0;
};

// A host file; null when it cannot be opened.
std::unique_ptr<ByteSource> OpenFileSource(const std::string& path);
// A copy of the bytes.
std::unique_ptr<ByteSource> MemorySource(const void* data, std::size_t size);

} // namespace platform::movie

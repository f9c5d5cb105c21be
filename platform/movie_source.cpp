/*
 * Two byte sources, one over a regular file and one over a private copy of a memory block. Both
 * read at an explicit offset and keep no read position, so the caller tracks its own. Cancel sets
 * an atomic flag that ReadAt checks on entry, and nothing clears it: every later read fails.
 */
#include "platform/movie_source.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::movie {

namespace {

class FileSource final : public ByteSource {
public:
    // Takes over the descriptor, which the destructor closes. The size is the one measured at
    // opening and is not updated.
    FileSource(int fd, std::int64_t size) : mFd(fd), mSize(size) {}
    ~FileSource() override { ::close(mFd); }

    std::int64_t Size() override { return mSize; }
    long ReadAt(std::int64_t offset, void* buffer, std::size_t size) override
    {
        if (mCancelled || offset < 0)
            return kFailed;
        for (;;) {
            // pread leaves the descriptor's own position alone; a call interrupted by a signal
            // before it read anything is simply repeated.
            ssize_t n = ::pread(mFd, buffer, size, offset);
            if (n < 0 && errno == EINTR)
                continue;
            return n < 0 ? kFailed : long(n);
        }
    }
    void Cancel() override { mCancelled = true; }

private:
    int mFd;
    std::int64_t mSize;
    std::atomic<bool> mCancelled{false};
};

class BytesSource final : public ByteSource {
public:
    BytesSource(const void* data, std::size_t size)
        : mBytes(static_cast<const unsigned char*>(data), static_cast<const unsigned char*>(data) + size)
    {
    }
    std::int64_t Size() override { return std::int64_t(mBytes.size()); }
    long ReadAt(std::int64_t offset, void* buffer, std::size_t size) override
    {
        if (mCancelled || offset < 0)
            return kFailed;
        // This check must come before the subtraction below, which would wrap around for an offset
        // past the end.
        if (std::uint64_t(offset) >= mBytes.size())
            return kEnd;
        // Of 10 bytes, a read of 8 at offset 6 returns 4.
        std::size_t n = std::min(size, mBytes.size() - std::size_t(offset));
        std::memcpy(buffer, mBytes.data() + offset, n);
        return long(n);
    }
    void Cancel() override { mCancelled = true; }

private:
    std::vector<unsigned char> mBytes;
    std::atomic<bool> mCancelled{false};
};

} // namespace

std::unique_ptr<ByteSource> OpenFileSource(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    // A directory can also be opened read-only, so the type is checked. No FileSource owns the
    // descriptor yet, hence the explicit close.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<FileSource>(fd, std::int64_t(st.st_size));
}

std::unique_ptr<ByteSource> MemorySource(const void* data, std::size_t size)
{
    return std::make_unique<BytesSource>(data, size);
}

} // namespace platform::movie

// A random-access disk file on the path of a file reference, with 64-bit
// sizes and positions. Every operation holds the file's own mutex, so several
// threads may share one object; failures are CFSException with the path.
#pragma once

#include "streaming/library/CFSRef.h"
#include "streaming/library/CMutex.h"

#include <cstdint>
#include <memory>

namespace Orvix {

class CLocalFile {
public:
    enum EAccess : std::uint8_t { kAppend = 0, kRead = 1, kWrite = 2, kReadWrite = 3 };
    // Accepted and not enforced: the host does not lock files against each other.
    enum EShare : std::uint8_t { kShareNone = 0, kShareRead = 1, kShareWrite = 2, kShareReadWrite = 3 };
    enum EOrigin : std::uint8_t { kFromStart = 0, kFromCurrent = 1, kFromEnd = 2 };

    explicit CLocalFile(const CFSRef& ref);
    // Closes an open file; a failure to close is dropped here.
    virtual ~CLocalFile();
    CLocalFile(const CLocalFile&) = delete;
    CLocalFile& operator=(const CLocalFile&) = delete;

    // kWrite creates the file or empties the regular file there, never
    // through a symbolic link.
    virtual void Open(std::uint8_t access, std::uint8_t share);
    virtual void Close();
    virtual void Flush();
    virtual std::uint64_t GetSize();
    virtual std::uint64_t GetPosition();
    virtual void SetPosition(std::uint8_t origin, std::int64_t distance);
    virtual std::uint32_t Read(void* buffer, std::uint32_t count);
    virtual std::uint32_t ReadAt(void* buffer, std::uint32_t count, std::uint64_t& position);
    virtual std::uint32_t Write(const void* data, std::uint32_t count);
    virtual std::uint32_t WriteAt(const void* data, std::uint32_t count, std::uint64_t& position);

    bool IsOpen();

private:
    template <class Body>
    decltype(auto) Guarded(std::uint8_t operation, Body&& body);
    void OpenBody(std::uint8_t access);

    std::unique_ptr<CFSRef> mRef;
    CMutex mMutex;
    int mFd = -1;
    std::uint64_t mPosition = 0;
};

} // namespace Orvix

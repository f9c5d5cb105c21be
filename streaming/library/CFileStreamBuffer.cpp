#include "streaming/library/CFileStreamBuffer.h"

#include "streaming/library/Boundary.h"
#include "streaming/library/CFSRef.h"
#include "streaming/library/CStreamException.h"
#include "streaming/library/HostPath.h"
#include "streaming/library/MessageCodes.h"
#include "streaming/library/OSErrorTable.h"

#include "platform/files.h"

namespace Orvix {

namespace files = platform::files;

namespace {

void Check(files::Error e)
{
    if (e != 0)
        throw CException(kCodeFromOSError, std::uint32_t(e));
}

} // namespace

CFileStreamBuffer::~CFileStreamBuffer()
{
    try {
        if (IsOpen())
            Close();
    } catch (...) {
    }
    if (mFd >= 0)
        files::Close(mFd);
}

void CFileStreamBuffer::Open(const CFSRef& ref, std::uint8_t mode)
{
    AtBoundary<CStreamException>(5, [&] {
        mMode = mode;
        std::string path = HostPath(ref.GetPath());
        files::Access access = mode == kOpenRead ? files::Access::Read : files::Access::ReadWrite;
        files::Disposition disposition;
        switch (mode) {
        case kOpenRead: disposition = files::Disposition::OpenExisting; break;
        case kOpenWrite: disposition = files::Disposition::Replace; break;
        case kOpenAppend: disposition = files::Disposition::OpenAlways; break;
        default: throw CException(kCodeFromOSError, HostInvalidName());
        }
        if (mFd >= 0) {
            files::Close(mFd);
            mFd = -1;
        }
        int fd = -1;
        Check(files::Open(path, access, disposition, fd));
        mFd = fd;
        mPosition = 0;
        files::AdviseSequential(mFd);
        if (mode == kOpenAppend)
            Check(files::GetSize(mFd, mPosition));
    });
    if (Available() != 0)
        AtBoundary<CStreamException>(5, [&] { SendDataReceived(); });
    if (mode != kOpenRead)
        AtBoundary<CStreamException>(5, [&] { SendDataSent(); });
}

void CFileStreamBuffer::Close()
{
    AtBoundary<CStreamException>(6, [&] {
        bool closed = false;
        if (mFd >= 0) {
            files::Error e = files::Close(mFd);
            mFd = -1; // the host releases the descriptor even when it reports an error
            Check(e);
            closed = true;
        }
        Broadcast(CStreamBufferMessage(kMsgDataClosed, closed, *this));
    });
}

std::uint32_t CFileStreamBuffer::Write(const void* data, std::uint32_t count)
{
    return AtBoundary<CStreamException>(4, [&] {
        std::size_t done = 0;
        Check(files::WriteAt(mFd, mPosition, data, count, done));
        mPosition += done;
        return std::uint32_t(done);
    });
}

std::uint32_t CFileStreamBuffer::Read(void* buffer, std::uint32_t count)
{
    return AtBoundary<CStreamException>(3, [&] {
        std::size_t done = 0;
        Check(files::ReadAt(mFd, mPosition, buffer, count, done));
        mPosition += done;
        mEOF = done < count;
        return std::uint32_t(done);
    });
}

std::uint32_t CFileStreamBuffer::Available()
{
    return AtBoundary<CStreamException>(8, [&] {
        std::uint64_t size = 0;
        Check(files::GetSize(mFd, size));
        std::uint64_t remaining = size > mPosition ? size - mPosition : 0;
        mEOF = remaining == 0;
        return remaining > 0xFFFFFFFFu ? 0xFFFFFFFFu : std::uint32_t(remaining);
    });
}

} // namespace Orvix

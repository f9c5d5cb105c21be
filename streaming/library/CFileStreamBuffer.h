// A stream buffer over a disk file: reads and writes go straight to the file,
// Available is what lies between the position and the end. It tells its
// listeners when it is opened ('Drcv', 'Dsnt') and closed ('DCls').
#pragma once

#include "streaming/library/CAsyncStreamBuffer.h"

namespace Orvix {

class CFSRef;

class CFileStreamBuffer : public CAsyncStreamBuffer {
public:
    enum EMode : std::uint8_t { kOpenRead = 1, kOpenWrite = 2, kOpenAppend = 3 };

    CFileStreamBuffer() = default;
    ~CFileStreamBuffer() override;

    // Read opens an existing file; Write makes it anew; Append keeps it and
    // starts at its end. Any other mode fails (operation 5).
    void Open(const CFSRef& ref, std::uint8_t mode);

    bool IsOpen() override { return mFd >= 0; }
    void Close() override;
    std::uint32_t Write(const void* data, std::uint32_t count) override;
    bool CanWrite() override { return true; }
    std::uint32_t Read(void* buffer, std::uint32_t count) override;
    std::uint32_t Available() override;
    void SetReadThreshold(std::uint32_t) override {}
    bool IsEOF() override { return mEOF; }

private:
    std::uint8_t mMode = 0;
    int mFd = -1;
    bool mEOF = false;
    std::uint64_t mPosition = 0;
};

} // namespace Orvix

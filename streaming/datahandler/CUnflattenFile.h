// Turns a flattened file ("FILP": a 24-byte header, then forks of a 16-byte
// header and a body) arriving in blocks of any size into a local file while
// it arrives. The INFO fork names nothing on disk: the file is always the
// plain name given at construction, in the given folder. 'RefL' says the
// file reference exists, 'CrDt' that the DATA fork began and the file is
// there, empty; both come from inside Write, on its thread.
//
// A failure leaves the parse where it was; the owner deletes the object.
#pragma once

#include "streaming/library/CBroadcaster.h"
#include "streaming/library/CFSLocalFileRefWin.h"
#include "streaming/library/CLocalFile.h"
#include "streaming/library/CMemoryStreamBuffer.h"

#include <cstdint>
#include <memory>

namespace Orvix {

class CUnflattenFile : public CBroadcaster {
public:
    static constexpr std::uint32_t kHeaderSize = 24;
    static constexpr std::uint32_t kForkHeaderSize = 16;
    static constexpr std::uint32_t kInfoFixedSize = 72;
    static constexpr std::uint32_t kInfoLimit = 0x10000;
    // Operations of its CFSExceptions.
    enum : std::uint8_t { kOpDataSize = 17, kOpFileRef = 30, kOpFormat = 31, kOpWrite = 29 };

    // folder ends with '/'; fileName must be a plain name (else a DATA fork fails).
    CUnflattenFile(const CString& folder, const CString& fileName);
    ~CUnflattenFile() override;

    void Write(const void* bytes, std::uint32_t count);
    // Throw code 3, operations 30 and 17, before the INFO and DATA forks.
    CFSLocalFileRefWin& GetFileRef();
    std::uint32_t GetDataSize() const;

    bool IsFinished() const { return mState == kFinished; }
    // Bytes the parse holds and has not consumed yet.
    std::uint32_t Buffered() { return mPipe.Available(); }
    // DATA bytes written to the file since the last DATA fork began.
    std::uint64_t DataWritten() const { return mDataWritten; }

private:
    enum State : std::uint8_t { kFileHeader = 0, kForkHeader = 1, kForkBody = 2, kFinished = 3 };

    void Parse();
    bool ParseInfo();
    void BeginData();
    // Takes up to the rest of the fork body from p; returns what it took.
    std::uint32_t CopyBody(const std::uint8_t* p, std::uint32_t n);
    void ForkComplete();
    void WriteAll(const std::uint8_t* p, std::uint32_t n);

    CString mFolder;
    CString mFileName;
    CMemoryStreamBuffer mPipe;
    std::unique_ptr<CFSLocalFileRefWin> mRef;
    std::unique_ptr<CLocalFile> mDataFile;
    bool mDataForkSeen = false;
    std::uint32_t mDataSize = 0;
    std::uint8_t mState = kFileHeader;
    std::uint16_t mForkCount = 0;
    std::uint16_t mForkNumber = 0;
    std::uint32_t mForkType = 0;
    std::uint32_t mForkSize = 0;
    std::uint32_t mForkConsumed = 0;
    std::uint64_t mDataWritten = 0;
};

} // namespace Orvix

/*
 * Takes a flattened file apart as its bytes arrive and writes the body of its DATA fork to disk.
 * Write puts the bytes into a pipe and Parse moves mState from the file header through each fork
 * header and body until the forks are used up. An INFO fork must come before DATA, as it creates
 * the file reference that BeginData needs. Listeners hear "RefL" once that reference exists and
 * "CrDt" once the data file is open. Bad input and failed writes leave Write as exceptions.
 */
#include "streaming/datahandler/CUnflattenFile.h"

#include "streaming/datahandler/DataRefText.h"
#include "streaming/library/CFSException.h"
#include "streaming/library/CMessage.h"
#include "streaming/library/HostText.h"

#include <algorithm>
#include <vector>

namespace Orvix {

namespace {

constexpr std::uint32_t kInfo = FourCC("INFO");
constexpr std::uint32_t kData = FourCC("DATA");

// High byte first: 00 00 01 00 gives 256.
std::uint32_t GetU32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

std::uint16_t GetU16(const std::uint8_t* p)
{
    return std::uint16_t(p[0] << 8 | p[1]);
}

[[noreturn]] void FormatError()
{
    throw CFSException(3, 0, CUnflattenFile::kOpFormat, CString());
}

} // namespace

CUnflattenFile::CUnflattenFile(const CString& folder, const CString& fileName)
    : mFolder(folder), mFileName(fileName)
{
}

CUnflattenFile::~CUnflattenFile() = default;

void CUnflattenFile::Write(const void* bytes, std::uint32_t count)
{
    if (mState == kFinished || count == 0)
        return;
    const std::uint8_t* p = static_cast<const std::uint8_t*>(bytes);
    // A body that continues straight from the socket skips the pipe.
    if (mState == kForkBody && mForkType != kInfo && mPipe.Available() == 0) {
        // Allowed only with an empty pipe, or bytes would overtake older ones. With 100 bytes left
        // in the fork and 256 arriving, 100 are copied and 156 go to the pipe for the next header.
        std::uint32_t taken = CopyBody(p, count);
        p += taken;
        count -= taken;
        if (mState == kFinished || count == 0)
            return;
    }
    mPipe.Write(p, count);
    Parse();
}

void CUnflattenFile::Parse()
{
    // Serves both kinds of header, so kForkHeaderSize must not exceed kHeaderSize.
    std::uint8_t head[kHeaderSize];
    while (mState != kFinished) {
        std::uint32_t buffered = mPipe.Available();
        switch (mState) {
        case kFileHeader:
            if (buffered < kHeaderSize)
                return;
            mPipe.Read(head, kHeaderSize);
            // The fork count is in bytes 22 and 23; forks are numbered from 1.
            mForkCount = GetU16(head + 22);
            mForkNumber = 1;
            mState = kForkHeader;
            break;
        case kForkHeader:
            if (buffered < kForkHeaderSize)
                return;
            mPipe.Read(head, kForkHeaderSize);
            mForkType = GetU32(head);
            mForkSize = GetU32(head + 12);
            mForkConsumed = 0;
            mState = kForkBody;
            // Checked before the body is collected, since an INFO fork stays in the pipe until it
            // is whole.
            if (mForkType == kInfo && mForkSize > kInfoLimit)
                FormatError();
            if (mForkType == kData)
                BeginData();
            // An empty body would wait for bytes that belong to the next header, so the fork is
            // closed here. BeginData has run already, so an empty DATA fork still creates its
            // file.
            if (mForkSize == 0 && mForkType != kInfo)
                ForkComplete();
            break;
        case kForkBody:
            if (mForkType == kInfo) {
                if (!ParseInfo())
                    return;
                break;
            }
            if (buffered == 0)
                return;
            {
                std::uint8_t piece[16384];
                // Stops at the end of the fork, so the next header stays in the pipe.
                std::uint32_t n = std::min<std::uint32_t>({buffered, mForkSize - mForkConsumed, sizeof piece});
                mPipe.Read(piece, n);
                CopyBody(piece, n);
            }
            break;
        }
    }
}

bool CUnflattenFile::ParseInfo()
{
    if (mPipe.Available() < mForkSize)
        return false;
    std::vector<std::uint8_t> body(mForkSize);
    if (mForkSize)
        mPipe.Read(body.data(), mForkSize);
    // The fixed part must be there before the name length at offset 70 is read; the name's own
    // bytes are checked next.
    if (mForkSize < kInfoFixedSize)
        FormatError();
    std::uint16_t nameLength = GetU16(body.data() + 70);
    if (mForkSize < kInfoFixedSize + std::uint32_t(nameLength))
        FormatError();
    // The name is read and kept from the disk: only the given name is used.
    CString path = mFolder;
    path.Append(mFileName);
    mRef = std::make_unique<CFSLocalFileRefWin>(path);
    // Sent after mRef is set, so a listener can call GetFileRef.
    Broadcast(CMessage(FourCC("RefL")));
    ForkComplete();
    return true;
}

void CUnflattenFile::BeginData()
{
    std::string name;
    // The name is tested before any file is opened; one that fails either test ends the parse.
    if (!ToHostText(mFileName, name) || !IsPlainFileName(name))
        throw CFSException(3, 0, kOpFileRef, CString());
    CFSLocalFileRefWin& ref = GetFileRef();
    // Closes the file of an earlier DATA fork before the same path is opened again.
    mDataFile.reset();
    mDataForkSeen = true;
    mDataSize = mForkSize;
    mDataWritten = 0;
    auto file = std::make_unique<CLocalFile>(ref);
    file->Open(CLocalFile::kWrite, CLocalFile::kShareRead);
    mDataFile = std::move(file);
    // Sent last, because the listener asks for the size and opens the file for reading, which
    // kShareRead permits.
    Broadcast(CMessage(FourCC("CrDt")));
}

std::uint32_t CUnflattenFile::CopyBody(const std::uint8_t* p, std::uint32_t n)
{
    n = std::min(n, mForkSize - mForkConsumed);
    // Forks of other types have no open file: their bytes are counted but dropped.
    if (mDataFile && n)
        WriteAll(p, n);
    mForkConsumed += n;
    if (mForkConsumed == mForkSize)
        ForkComplete();
    return n;
}

void CUnflattenFile::WriteAll(const std::uint8_t* p, std::uint32_t n)
{
    while (n > 0) {
        std::uint32_t done = mDataFile->Write(p, n);
        // A write that takes nothing would loop forever, so it is an error. mDataWritten grows
        // with each part and stays right even then.
        if (done == 0)
            throw CFSException(0x3000c, 0, kOpWrite, mRef ? mRef->GetPath() : CString());
        p += done;
        n -= done;
        mDataWritten += done;
    }
}

void CUnflattenFile::ForkComplete()
{
    if (mForkType == kData)
        mDataFile.reset();
    mForkNumber++;
    // With two forks, the number becomes 3 after the second, which is above 2 and ends the parse.
    mState = mForkNumber > mForkCount ? kFinished : kForkHeader;
}

CFSLocalFileRefWin& CUnflattenFile::GetFileRef()
{
    if (!mRef)
        throw CFSException(3, 0, kOpFileRef, CString());
    return *mRef;
}

std::uint32_t CUnflattenFile::GetDataSize() const
{
    // Throws before the first DATA header, so a size of 0 always means an empty fork.
    if (!mDataForkSeen)
        throw CFSException(3, 0, kOpDataSize, CString());
    return mDataSize;
}

} // namespace Orvix

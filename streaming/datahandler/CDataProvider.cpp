// The download side of the provider: its thread, the unflattener's notices
// and the end of the download.
#include "streaming/datahandler/CDataProvider.h"

#include "streaming/datahandler/UQuickTime.h"
#include "streaming/library/CException.h"
#include "streaming/library/CodePage.h"
#include "streaming/library/CMessage.h"
#include "streaming/library/DebugPrint.h"
#include "streaming/library/TempFolder.h"

#include <algorithm>

namespace Orvix {

namespace {

constexpr std::uint32_t kChunkBeforeData = 256;
constexpr std::uint32_t kChunkAfterData = 32768;
// 262144 bytes, eight full receives. mBatch is allocated with this size, so the capacity used in
// Receive must not exceed it.
constexpr std::uint32_t kBatchSize = 8 * kChunkAfterData;

// Guards the two settings below. Each provider copies them when it is made, so a change reaches
// only later providers.
std::mutex gSettingsMutex;
SDataHandlerTimeouts gTimeouts;
CString gTempFolder;

// Writes the high byte first: 0x01020304 becomes 01 02 03 04.
void PutU32(std::uint8_t* p, std::uint32_t v)
{
    p[0] = std::uint8_t(v >> 24);
    p[1] = std::uint8_t(v >> 16);
    p[2] = std::uint8_t(v >> 8);
    p[3] = std::uint8_t(v);
}

} // namespace

void CDataProvider::SetTimeouts(const SDataHandlerTimeouts& timeouts)
{
    std::lock_guard<std::mutex> lock(gSettingsMutex);
    gTimeouts = timeouts;
}

SDataHandlerTimeouts CDataProvider::Timeouts()
{
    std::lock_guard<std::mutex> lock(gSettingsMutex);
    return gTimeouts;
}

void CDataProvider::SetTempFolder(const CString& folder)
{
    std::lock_guard<std::mutex> lock(gSettingsMutex);
    gTempFolder = folder;
}

// Resume comes last because the thread may call Step at once, and Step uses the folder, the names
// and the batch. The reference count is still 0 here; the first holder must call AddRef.
CDataProvider::CDataProvider(const CString& host, const CString& path, std::uint16_t port, std::uint32_t fileSize,
                             std::uint32_t refNum, const CString& tempFile, const CString& mimeType,
                             std::uint32_t fileType)
    : CThread(1), CListener(nullptr), mHost(host), mPath(path), mPort(port), mFileSize(fileSize), mRefNum(refNum),
      mTempFile(tempFile), mMimeType(mimeType), mFileType(fileType), mTimeouts(Timeouts()),
      mBatch(new std::uint8_t[kBatchSize])
{
    {
        std::lock_guard<std::mutex> lock(gSettingsMutex);
        mFolder = gTempFolder;
    }
    std::unique_ptr<std::uint8_t[]> name(EncodePText(mTempFile, kCodePageWindows, false, 0));
    // Copies the count byte and the text, at most 256 bytes, which just fits mProgressName.
    std::copy(name.get(), name.get() + name[0] + 1, mProgressName);
    DebugPrint("!!!Provider Created\n");
    Resume();
}

CDataProvider::~CDataProvider()
{
    DebugPrint("!!!Provider Deleted\n");
    // The thread must be gone before any member is torn down, since it uses the connection and the
    // unflattener without a lock.
    Stop();
    {
        std::unique_lock<std::mutex> lock(mWaitMutex);
        mChanged.notify_all();
        mChanged.wait(lock, [this] { return mLoopEnded; });
    }
    // the thread still calls OnFinish through this object after its loop
    while (!IsFinished())
        std::this_thread::yield();
    mUnflattener.reset();
    mConnection.Close();
    // Both handles on the temporary file, the unflattener's and this one, are closed before the
    // file is deleted.
    delete mDataFile.exchange(nullptr);
    if (mFileRef) {
        // An exception must not leave a destructor, so a failed delete is ignored.
        try {
            mFileRef->Delete();
        } catch (...) {
        }
    }
}

// One turn of the thread: either the whole connect or one batch of data. An exception ends the
// download, and its code is stored before Finish wakes the readers, so they find it.
std::int32_t CDataProvider::Step()
{
    try {
        if (State() == EState::kConnecting)
            Connect();
        else
            Receive();
    } catch (const CException& e) {
        mLastError.store(e.Code());
        Finish(EState::kFailed);
    } catch (...) {
        Finish(EState::kFailed);
    }
    return 0;
}

std::int32_t CDataProvider::Run()
{
    try {
        CThread::Run();
    } catch (...) {
    }
    std::lock_guard<std::mutex> lock(mWaitMutex);
    // Set even when the loop ended by an exception; otherwise StopDownload and the destructor
    // would wait forever.
    mLoopEnded = true;
    mChanged.notify_all();
    return 0;
}

void CDataProvider::Connect()
{
    CNetAddress address(mHost, mPort);
    mConnection.SetConnectTimeoutMs(mTimeouts.connectMs);
    if (!mConnection.Connect(address)) {
        mConnection.Close();
        Finish(EState::kNotConnected);
        return;
    }
    // The tag fills bytes 0 to 3 and the reference number bytes 4 to 7, high byte first; the other
    // eight stay zero.
    std::uint8_t request[16] = {0};
    PutU32(request, FourCC("MRXF"));
    PutU32(request + 4, mRefNum);
    // Whole seconds, but at least 1: 2500 ms gives 2, and 500 ms gives 1 instead of 0.
    std::uint16_t seconds = std::uint16_t(std::max<std::uint32_t>(1, mTimeouts.connectMs / 1000));
    if (mConnection.Send(request, sizeof request, seconds) != sizeof request) {
        Finish(EState::kNotConnected);
        return;
    }
    CString folder = mFolder.IsEmpty() ? GetTempFolderPath() : mFolder;
    mUnflattener = std::make_unique<CUnflattenFile>(folder, mTempFile);
    // The listener is added before the first Write, so the "CrDt" notice cannot be missed. The
    // state changes last, and from then on Step calls Receive.
    mUnflattener->AddListener(this);
    mState.store(EState::kDownloading, std::memory_order_release);
    Changed();
}

void CDataProvider::Receive()
{
    // after a full batch more is likely waiting: no wait before the next
    if (!mMoreWaiting && (!mConnection.WaitForData(mTimeouts.tickMs) || IsStopRequested()))
        return;
    mMoreWaiting = false;
    // Taken once per batch, so a batch in which the data begins still uses the small limits.
    bool dataBegun = mDataFile.load(std::memory_order_acquire) != nullptr;
    std::uint8_t* batch = mBatch.get();
    std::uint32_t used = 0;
    bool ended = false;
    // Receives of at most 256 bytes before the data, of at most 32768
    // after; after, several go to disk together.
    const std::uint32_t capacity = dataBegun ? kBatchSize : kChunkBeforeData;
    const std::uint32_t chunk = dataBegun ? kChunkAfterData : kChunkBeforeData;
    while (used < capacity && !ended) {
        std::uint32_t n = mConnection.ReceiveNow(batch + used, std::min(chunk, capacity - used), ended);
        if (n == 0)
            break;
        std::atomic<std::uint32_t>& largest = dataBegun ? mLargestAfter : mLargestBefore;
        if (n > largest.load())
            largest.store(n);
        used += n;
    }
    mMoreWaiting = dataBegun && used == capacity;
    if (used > 0) {
        mUnflattener->Write(batch, used);
        // Loaded again because Write may just have broadcast "CrDt", upon which ListenToMessage
        // sets mDataFile.
        CLocalFile* file = mDataFile.load(std::memory_order_acquire);
        std::uint64_t available = file ? mUnflattener->DataWritten() : 0;
        // Published only after the bytes were written, so a reader never counts on bytes the file
        // lacks.
        mAvailable.store(available, std::memory_order_release);
        UQuickTime::CallProgressProc(mProgressName, GetFileSize(), std::uint32_t(available));
        // Tested before the server's close, so a last batch that brings both the final bytes and
        // the close counts as complete.
        if (file && available >= GetFileSize()) {
            Finish(EState::kComplete);
            return;
        }
        Changed();
    }
    if (ended)
        Finish(EState::kFailed);
}

// Runs on the download thread, inside the unflattener's Write. The size from the fork header
// replaces the one given to the constructor.
void CDataProvider::ListenToMessage(const CMessage& message)
{
    if (message.Code() != FourCC("CrDt"))
        return;
    try {
        mFileSize.store(mUnflattener->GetDataSize(), std::memory_order_release);
        mAvailable.store(0, std::memory_order_release);
        if (mDataFile.load(std::memory_order_acquire))
            return; // a later DATA fork rewrites the same file
        // A copy of its own, because Finish deletes the unflattener while the destructor still
        // needs the reference.
        mFileRef = mUnflattener->GetFileRef().Clone();
        auto file = std::make_unique<CLocalFile>(*mFileRef);
        // Writing must be shared, as the unflattener still has the file open for it.
        file->Open(CLocalFile::kRead, CLocalFile::kShareReadWrite);
        // Stored last: a reader that sees the pointer also sees an open file and the new size.
        mDataFile.store(file.release(), std::memory_order_release);
    } catch (const CException& e) {
        mLastError.store(e.Code());
    } catch (...) {
    }
}

// Ends the download from its own thread. mDataFile stays open, so bytes already on disk can still
// be read.
void CDataProvider::Finish(EState state)
{
    mUnflattener.reset();
    mConnection.Close();
    mState.store(state, std::memory_order_release);
    SetRunning(false);
    Changed();
}

void CDataProvider::Changed()
{
    // The lock matters although the states are atomic: without it a change could fall between a
    // waiter's test and its sleep, and the wake-up would be lost.
    std::lock_guard<std::mutex> lock(mWaitMutex);
    mChanged.notify_all();
}

void CDataProvider::StopDownload()
{
    EState s = State();
    if (s != EState::kConnecting && s != EState::kDownloading)
        return;
    Stop();
    {
        std::unique_lock<std::mutex> lock(mWaitMutex);
        mChanged.wait(lock, [this] { return mLoopEnded; });
    }
    mUnflattener.reset();
    mConnection.Close();
    // The thread may have finished by itself during the wait; a final state such as kComplete must
    // not become kStopped.
    EState expected = State();
    if (expected == EState::kConnecting || expected == EState::kDownloading)
        mState.store(EState::kStopped, std::memory_order_release);
    Changed();
}

std::uint32_t CDataProvider::GetAvailableSize() const
{
    return mDataFile.load(std::memory_order_acquire) ? std::uint32_t(mAvailable.load(std::memory_order_acquire)) : 0;
}

bool CDataProvider::IsUsable() const
{
    // An open data file is enough, even after a failed or stopped download.
    if (mDataFile.load(std::memory_order_acquire))
        return true;
    EState s = State();
    return s == EState::kConnecting || s == EState::kDownloading;
}

void CDataProvider::Cancel()
{
    // Nothing in this class clears the flag, so later reads fail at once; the download itself goes
    // on.
    mCancelled.store(true);
    Changed();
}

} // namespace Orvix

// Downloads one movie file from the server's transfer port into its
// temporary file while the movie player reads it, shared by reference count
// among the handler instances that name that file.
//
// Its thread connects (within the connect time-out), sends the 16-byte
// request, waits on the socket with poll and feeds every chunk to the
// unflattener; a chunk, a state change, a cancel and a stop wake the reads
// that wait on another thread. The server's close before the end fails the
// download, so reads beyond the data fail at once.
//
// Reads on the user-interface thread wait with the component mutex held,
// sleeping a tick and running the idle procedure between tests; reads on
// another thread wait on a condition variable with the mutex released.
#pragma once

#include "streaming/datahandler/CUnflattenFile.h"
#include "streaming/datahandler/SDataHandlerTimeouts.h"
#include "streaming/library/CListener.h"
#include "streaming/library/CNetTCPConnection.h"
#include "streaming/library/CThread.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace Orvix {

class CDataProvider : public CThread, public CListener {
public:
    enum class EState : std::uint8_t { kConnecting, kDownloading, kComplete, kFailed, kStopped, kNotConnected };

    CDataProvider(const CString& host, const CString& path, std::uint16_t port, std::uint32_t fileSize,
                  std::uint32_t refNum, const CString& tempFile, const CString& mimeType, std::uint32_t fileType);
    // Stops the thread and waits for it, then deletes the temporary file.
    ~CDataProvider() override;

    // The reference count is changed with the component mutex held.
    std::uint32_t AddRef();
    // At 0 the component forgets the provider and it is deleted.
    std::uint32_t Release();

    // A data file exists, or the download connects or runs.
    bool IsUsable() const;
    std::uint32_t TakeLastError() { return mLastError.exchange(0); }
    EState State() const { return mState.load(std::memory_order_acquire); }
    // Waits, as a read waits, while the thread still connects.
    void WaitForConnect();
    // Exactly size bytes at offset, or false (size then holds what was read).
    bool Read(void* destination, std::uint32_t offset, std::uint32_t& size);

    std::uint32_t GetFileSize() const { return mFileSize.load(std::memory_order_acquire); }
    std::uint32_t GetAvailableSize() const;
    // Ends the download and waits for the thread; what is on disk stays readable.
    void StopDownload();

    void Cancel();
    bool IsCancelled() const { return mCancelled.load(); }
    std::uint32_t WaitingReads() const { return mWaitingReads.load(); }

    const CString& Path() const { return mPath; }
    const CString& TempFile() const { return mTempFile; }
    const CString& MimeType() const { return mMimeType; }
    std::uint32_t FileType() const { return mFileType; }

    // The largest chunk taken before and after the data began.
    std::uint32_t LargestChunkBeforeData() const { return mLargestBefore.load(); }
    std::uint32_t LargestChunkAfterData() const { return mLargestAfter.load(); }

    // Tests: waits, and the folder of the temporary files (ending in '/';
    // empty: the host's temporary folder).
    static void SetTimeouts(const SDataHandlerTimeouts& timeouts);
    static SDataHandlerTimeouts Timeouts();
    static void SetTempFolder(const CString& folder);

protected:
    std::int32_t Run() override;
    std::int32_t Step() override;
    void ListenToMessage(const CMessage& message) override;

private:
    void Connect();
    void Receive();
    void Finish(EState state);
    void Changed();
    // Waits until ready() holds; false on cancel or after limitMs.
    bool WaitFor(const std::function<bool()>& ready, std::uint32_t limitMs, const char* timeoutText);

    CNetTCPConnection mConnection;
    CString mHost;
    CString mPath;
    std::uint16_t mPort;
    std::atomic<std::uint32_t> mFileSize;
    std::uint32_t mRefNum;
    CString mTempFile;
    CString mMimeType;
    std::uint32_t mFileType;
    CString mFolder;
    std::uint8_t mProgressName[256] = {0};
    SDataHandlerTimeouts mTimeouts;
    std::unique_ptr<std::uint8_t[]> mBatch;
    bool mMoreWaiting = false;

    std::uint32_t mRefCount = 0;
    std::atomic<std::uint32_t> mLastError{0};
    std::atomic<EState> mState{EState::kConnecting};
    std::unique_ptr<CFSRef> mFileRef;
    std::atomic<CLocalFile*> mDataFile{nullptr};
    std::atomic<std::uint64_t> mAvailable{0};
    std::unique_ptr<CUnflattenFile> mUnflattener;
    std::atomic<std::uint32_t> mWaitingReads{0};
    std::atomic<bool> mCancelled{false};
    std::atomic<std::uint32_t> mLargestBefore{0};
    std::atomic<std::uint32_t> mLargestAfter{0};

    std::mutex mWaitMutex;
    std::condition_variable mChanged;
    bool mLoopEnded = false;
};

} // namespace Orvix

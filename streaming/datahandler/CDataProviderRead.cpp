// The reading side of the provider: sharing by reference count, and reads
// that wait for the bytes of the file being downloaded.
#include "streaming/datahandler/CDataHandlerComponent.h"
#include "streaming/datahandler/CDataProvider.h"
#include "streaming/datahandler/UQuickTime.h"
#include "streaming/library/CException.h"
#include "streaming/library/DebugPrint.h"

#include <chrono>

namespace Orvix {

namespace {

// Lets go of a held mutex for a scope and takes it back at the end.
class CMutexReleaser {
public:
    // The calling thread must hold the mutex on entry, and holds it again when the scope ends.
    explicit CMutexReleaser(CMutex& mutex) : mMutex(mutex) { mMutex.Unlock(); }
    ~CMutexReleaser() { mMutex.Lock(); }
    CMutexReleaser(const CMutexReleaser&) = delete;
    CMutexReleaser& operator=(const CMutexReleaser&) = delete;

private:
    CMutex& mMutex;
};

// Counts a read in for its scope, also when it leaves by an exception.
class CWaitingRead {
public:
    explicit CWaitingRead(std::atomic<std::uint32_t>& count) : mCount(count) { mCount++; }
    ~CWaitingRead() { mCount--; }
    CWaitingRead(const CWaitingRead&) = delete;
    CWaitingRead& operator=(const CWaitingRead&) = delete;

private:
    std::atomic<std::uint32_t>& mCount;
};

// The states in which more bytes may still come; in the others a wait would be pointless.
bool Downloading(CDataProvider::EState s)
{
    return s == CDataProvider::EState::kConnecting || s == CDataProvider::EState::kDownloading;
}

} // namespace

std::uint32_t CDataProvider::AddRef()
{
    return ++mRefCount;
}

std::uint32_t CDataProvider::Release()
{
    if (--mRefCount != 0)
        return mRefCount;
    // The component forgets the provider before it is deleted, so its map cannot hand out a dead
    // pointer. After a return of 0 the caller must not touch the object.
    CDataHandlerComponent::GetInstance().ForgetProvider(this);
    delete this;
    return 0;
}

// A condition that already holds returns true on the interface thread without a sleep. That thread
// tests the limit only after a tick and the idle procedure, so it can overrun slightly.
bool CDataProvider::WaitFor(const std::function<bool()>& ready, std::uint32_t limitMs, const char* timeoutText)
{
    using Clock = std::chrono::steady_clock;
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limitMs);
    CDataHandlerComponent& component = CDataHandlerComponent::GetInstance();
    if (component.OnUserInterfaceThread()) {
        while (!ready()) {
            CThread::Sleep(mTimeouts.tickMs);
            UQuickTime::CallIdleProc();
            if (mCancelled.load())
                return false;
            if (Clock::now() > deadline) {
                if (timeoutText)
                    DebugPrint(timeoutText);
                return false;
            }
        }
        return true;
    }
    // The released mutex is taken back after the wait's own lock has gone.
    CMutexReleaser released(component.Mutex());
    std::unique_lock<std::mutex> lock(mWaitMutex);
    // Cancel is part of the test so that it ends the wait too; the next line tells it apart from
    // success. A false result means the limit passed.
    bool done = mChanged.wait_until(lock, deadline, [&] { return mCancelled.load() || ready(); });
    if (mCancelled.load())
        return false;
    if (!done && timeoutText)
        DebugPrint(timeoutText);
    return done;
}

void CDataProvider::WaitForConnect()
{
    if (State() != EState::kConnecting)
        return;
    // Other holders may release the provider while the mutex is free; this reference keeps it
    // alive through the wait.
    AddRef();
    {
        CWaitingRead counted(mWaitingReads);
        // One second more than the connect limit, so the connection's own time-out normally comes
        // first: 5000 ms there means 6000 here. The caller judges the outcome by IsUsable.
        WaitFor([this] { return State() != EState::kConnecting; }, mTimeouts.connectMs + 1000, nullptr);
    }
    Release();
}

// Waits in two stages, first for the data file and then for the bytes, each with its own limit.
// The results of the waits are not used; the conditions are tested again afterwards.
bool CDataProvider::Read(void* destination, std::uint32_t offset, std::uint32_t& size)
{
    if (mCancelled.load())
        return false;
    AddRef();
    bool result = false;
    try {
        CWaitingRead counted(mWaitingReads);
        if (!mDataFile.load(std::memory_order_acquire) && Downloading(State()))
            WaitFor([this] { return mDataFile.load(std::memory_order_acquire) || !Downloading(State()); },
                    mTimeouts.fileMs, ">>> Unflat timeout!!!\n");
        CLocalFile* file = mDataFile.load(std::memory_order_acquire);
        // Summed in 64 bits: offset 0xFFFFFFFF with size 2 gives 0x100000001, where 32 bits would
        // wrap to 1 and pass the test below.
        const std::uint64_t end = std::uint64_t(offset) + size;
        if (file && !mCancelled.load()) {
            // With 1000 bytes there and an end of 1500, this waits while the download runs; once
            // it has ended, the read fails at once.
            if (end > GetAvailableSize() && Downloading(State()))
                WaitFor([&] { return end <= GetAvailableSize() || !Downloading(State()); }, mTimeouts.bytesMs,
                        ">>> Read timeout!!!\n");
            if (end <= GetAvailableSize() && !mCancelled.load()) {
                std::uint8_t* out = static_cast<std::uint8_t*>(destination);
                std::uint64_t position = offset;
                std::uint32_t got = 0;
                while (got < size) {
                    std::uint32_t n = file->ReadAt(out + got, size - got, position);
                    // A read may bring less than asked, hence the loop; 0 means no progress, and
                    // the read then fails as short.
                    if (n == 0)
                        break;
                    got += n;
                }
                result = got == size;
                size = got;
            }
        }
    } catch (const CException& e) {
        mLastError.store(e.Code());
        result = false;
    } catch (...) {
        result = false;
    }
    // The waiting count has been lowered by now, which matters because this call may delete the
    // object. Only the local result is used afterwards.
    Release();
    return result;
}

} // namespace Orvix

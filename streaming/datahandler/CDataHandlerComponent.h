// The one process-wide object behind the movie data handler: the open
// instances' connections, and one shared provider per temporary file.
//
// The entry procedure holds the component mutex around every call. The
// provider map has its own small lock, so IsDataRefBusy and
// CancelDataRefReads may come from the interface while another thread's read
// waits (with the component mutex released).
#pragma once

#include "streaming/datahandler/ComponentTable.h"
#include "streaming/library/CMutex.h"
#include "streaming/library/CString.h"

#include <list>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace Orvix {

class CDataHandlerConnection;
class CDataProvider;

class CDataHandlerComponent {
public:
    static constexpr std::uint32_t kVersion = 0x000F0003;
    static constexpr std::int32_t kScheduleAheadTime = 5000;

    // Made by the first call; the thread that makes it is the user-interface thread.
    static CDataHandlerComponent& GetInstance();
    virtual ~CDataHandlerComponent();

    bool CanDo(std::int16_t selector) const;
    std::uint32_t GetVersion() const { return kVersion; }
    bool CanUseDataRef(const SDataRefHandle& dataRef) const;
    std::int32_t GetScheduleAheadTime() const { return kScheduleAheadTime; }

    // The provider for a reference's text with one more reference, or none
    // when the text is not a reference it can serve.
    CDataProvider* GetProvider(const std::string& text);
    void ForgetProvider(CDataProvider* provider);
    bool IsDataRefBusy(const std::uint8_t* tempName);
    void CancelDataRefReads(const std::uint8_t* tempName);

    CDataHandlerConnection* CreateConnection();
    // A connection busy with a call goes when that call returns.
    void DestroyConnection(CDataHandlerConnection* connection);

    // Cancels every read, stops and deletes every provider.
    void DeleteProviders();
    std::size_t ProviderCount();
    std::size_t ConnectionCount() const { return mConnections.size(); }

    CMutex& Mutex() { return mMutex; }
    bool OnUserInterfaceThread() const { return std::this_thread::get_id() == mInterfaceThread; }

    // The reference text of a handle: its bytes up to the first zero byte.
    static std::string TextOf(const SDataRefHandle& dataRef);

private:
    CDataHandlerComponent();
    CDataProvider* Find(const std::uint8_t* tempName);

    std::list<CDataHandlerConnection*> mConnections;
    std::mutex mMapMutex;
    std::map<CString, CDataProvider*> mProviders;
    CMutex mMutex;
    std::thread::id mInterfaceThread;
};

} // namespace Orvix

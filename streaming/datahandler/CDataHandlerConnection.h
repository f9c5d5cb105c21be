// One open instance of the movie data handler: its data reference and one
// reference of the provider that serves it. Every operation answers the
// player's result; none reaches a provider that is not there.
#pragma once

#include "streaming/datahandler/ComponentTable.h"
#include "streaming/library/CString.h"

#include <string>

namespace Orvix {

class CDataProvider;

class CDataHandlerConnection {
public:
    CDataHandlerConnection() = default;
    virtual ~CDataHandlerConnection();
    CDataHandlerConnection(const CDataHandlerConnection&) = delete;
    CDataHandlerConnection& operator=(const CDataHandlerConnection&) = delete;

    ComponentResult SetDataRef(const SDataRefHandle& dataRef);
    bool CompareDataRef(const SDataRefHandle& dataRef) const;
    ComponentResult GetFileName(std::uint8_t* buffer) const;
    ComponentResult GetMimeType(std::uint8_t* buffer) const;
    ComponentResult GetFileType(std::uint32_t* type) const;
    ComponentResult GetFileSize(std::int32_t* size) const;
    ComponentResult GetAvailableFileSize(std::int32_t* size) const;
    ComponentResult OpenForRead();
    ComponentResult CloseForRead() { return kNoErr; }
    ComponentResult ScheduleData(void* placement, std::uint32_t offset, std::uint32_t size, std::int32_t refCon,
                                 const void* schedule, TDataHCompletion completion);
    ComponentResult FinishData(void*, bool) { return kBadComponentSelector; }
    ComponentResult DataTask();
    ComponentResult FlushData();

    CDataProvider* Provider() const { return mProvider; }
    const CString& DataRefText() const { return mDataRef; }

    // A call in progress (its read may wait with the component mutex
    // released) keeps the connection; a close meanwhile takes effect after.
    void BeginCall() { mBusy++; }
    // True when the connection must now be deleted.
    bool EndCall() { return --mBusy == 0 && mCloseWhenIdle; }
    bool IsBusy() const { return mBusy != 0; }
    void CloseWhenIdle() { mCloseWhenIdle = true; }
    // The provider went without this connection's reference (shut-down).
    void DropProvider() { mProvider = nullptr; }

private:
    CDataProvider* mProvider = nullptr;
    CString mDataRef;
    std::uint32_t mBusy = 0;
    bool mCloseWhenIdle = false;
};

} // namespace Orvix

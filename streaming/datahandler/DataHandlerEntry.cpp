#include "streaming/datahandler/DataHandlerEntry.h"

#include "streaming/datahandler/CDataHandlerComponent.h"
#include "streaming/datahandler/CDataHandlerConnection.h"
#include "streaming/library/CException.h"
#include "streaming/library/CMutexLocker.h"
#include "streaming/library/DebugPrint.h"

#include <atomic>
#include <string>

namespace Orvix {

namespace {

std::atomic<bool> gFault{false};

using CConnection = CDataHandlerConnection;

// Runs one entry point's call; anything thrown gives its fixed code.
template <class Body>
ComponentResult Guard(const char* name, ComponentResult failure, Body&& body)
{
    try {
        if (gFault.load())
            throw CException(3, 0);
        return body();
    } catch (...) {
        DebugPrint(std::string("!!! Exception in ") + name + "\n");
        return failure;
    }
}

ComponentResult Open(const SComponentCall& call)
{
    return Guard("DataHandlerOpen", kMemFullErr, [&] {
        CConnection* c = CDataHandlerComponent::GetInstance().CreateConnection();
        SetComponentInstanceStorage(call.self, c);
        return kNoErr;
    });
}

ComponentResult Close(CConnection* c)
{
    return Guard("DataHandlerClose", kParamErr, [&] {
        CDataHandlerComponent::GetInstance().DestroyConnection(c);
        return kNoErr;
    });
}

// The instance selectors, on a connection that is there.
ComponentResult Dispatch(const SComponentCall& k, CConnection& c)
{
    switch (k.what) {
    case kDataHFlushDataSelect:
        return Guard("DataHandlerFlushData", kReadErr, [&] { return c.FlushData(); });
    case kDataHOpenForReadSelect:
        return Guard("DataHandlerOpenForRead", kOpenErr, [&] { return c.OpenForRead(); });
    case kDataHCloseForReadSelect:
        return Guard("DataHandlerCloseForRead", kCloseErr, [&] { return c.CloseForRead(); });
    case kDataHSetDataRefSelect:
        return Guard("DataHandlerSetDataRef", kOpenErr, [&] {
            return k.dataRef ? c.SetDataRef(*k.dataRef) : kOpenErr;
        });
    case kDataHCompareDataRefSelect:
        return Guard("DataHandlerCompareDataRef", kParamErr, [&] {
            if (!k.dataRef || !k.outBool)
                return kParamErr;
            *k.outBool = c.CompareDataRef(*k.dataRef);
            return kNoErr;
        });
    case kDataHTaskSelect:
        return Guard("DataHandlerDataTask", kParamErr, [&] { return c.DataTask(); });
    case kDataHScheduleDataSelect:
        return Guard("DataHandlerScheduleData", kReadErr, [&] {
            return c.ScheduleData(k.placement, k.offset, k.size, k.refCon, k.schedule, k.completion);
        });
    case kDataHFinishDataSelect:
        return Guard("DataHandlerFinishData", kReadErr, [&] { return c.FinishData(k.placement, k.cancel); });
    case kDataHGetFileSizeSelect:
        return Guard("DataHandlerGetFileSize", kOpenErr, [&] { return c.GetFileSize(k.outLong); });
    case kDataHGetFileNameSelect:
        return Guard("DataHandlerGetFileName", kParamErr, [&] { return c.GetFileName(k.outString); });
    case kDataHGetAvailableFileSizeSelect:
        return Guard("DataHandlerGetAvailableFileSize", kOpenErr, [&] { return c.GetAvailableFileSize(k.outLong); });
    case kDataHGetMacOSFileTypeSelect:
        return Guard("DataHandlerGetFileType", kOpenErr, [&] { return c.GetFileType(k.outType); });
    case kDataHGetMIMETypeSelect:
        return Guard("DataHandlerGetMimeType", kOpenErr, [&] { return c.GetMimeType(k.outString); });
    default:
        return kBadComponentSelector;
    }
}

bool IsInstanceSelector(std::int16_t what)
{
    switch (what) {
    case 4: case 8: case 9: case 10: case 12: case 13: case 14: case 15: case 18: case 37: case 38: case 39: case 40:
        return true;
    default:
        return false;
    }
}

} // namespace

void SetDataHandlerFaultForTesting(bool fail)
{
    gFault.store(fail);
}

ComponentResult DataHandlerComponentEntry(const SComponentCall& call, void* storage)
{
    CDataHandlerComponent& component = CDataHandlerComponent::GetInstance();
    CMutexLocker lock(&component.Mutex());
    CConnection* connection = static_cast<CConnection*>(storage);
    switch (call.what) {
    case kComponentOpenSelect:
        return Open(call);
    case kComponentCloseSelect:
        return Close(connection);
    case kComponentCanDoSelect:
        return Guard("DataHandlerCanDo", kMemFullErr, [&] { return component.CanDo(call.selector) ? 1 : 0; });
    case kComponentVersionSelect:
        return Guard("DataHandlerVersion", kMemFullErr, [&] { return std::int32_t(component.GetVersion()); });
    case kDataHCanUseDataRefSelect:
        return Guard("DataHandlerCanUseDataRef", kMemFullErr, [&] {
            bool can = call.dataRef && component.CanUseDataRef(*call.dataRef);
            if (call.outLong)
                *call.outLong = can ? 3 : 0;
            return kNoErr;
        });
    case kDataHGetScheduleAheadTimeSelect:
        return Guard("DataHandlerGetScheduleAheadTime", kMemFullErr, [&] {
            if (call.outLong)
                *call.outLong = component.GetScheduleAheadTime();
            return kNoErr;
        });
    default:
        break;
    }
    if (call.what < 0)
        return kNoErr;
    if (!IsInstanceSelector(call.what))
        return kBadComponentSelector;
    if (!connection)
        return kParamErr;
    connection->BeginCall();
    ComponentResult result = Dispatch(call, *connection);
    if (connection->EndCall())
        delete connection;
    return result;
}

} // namespace Orvix

// The in-process table of components through which the movie player finds
// the data handler: register a component with its entry procedure, open and
// close instances, keep each instance's storage, and call an instance by
// selector with typed arguments. Handle locking is not needed here.
#pragma once

#include <cstdint>
#include <vector>

namespace Orvix {

using ComponentResult = std::int32_t;
constexpr ComponentResult kBadComponentSelector = std::int32_t(0x80008002u);
constexpr ComponentResult kNoErr = 0;
constexpr ComponentResult kReadErr = -19;
constexpr ComponentResult kOpenErr = -23;
constexpr ComponentResult kCloseErr = -24;
constexpr ComponentResult kDiskFullErr = -34;
constexpr ComponentResult kParamErr = -50;
constexpr ComponentResult kMemFullErr = -108;

enum : std::int16_t {
    kComponentOpenSelect = -1, kComponentCloseSelect = -2, kComponentCanDoSelect = -3,
    kComponentVersionSelect = -4, kDataHFlushDataSelect = 4, kDataHOpenForReadSelect = 8,
    kDataHCloseForReadSelect = 9, kDataHSetDataRefSelect = 10, kDataHCompareDataRefSelect = 12,
    kDataHTaskSelect = 13, kDataHScheduleDataSelect = 14, kDataHFinishDataSelect = 15,
    kDataHGetFileSizeSelect = 18, kDataHCanUseDataRefSelect = 19, kDataHGetScheduleAheadTimeSelect = 30,
    kDataHGetFileNameSelect = 37, kDataHGetAvailableFileSizeSelect = 38, kDataHGetMacOSFileTypeSelect = 39,
    kDataHGetMIMETypeSelect = 40,
};

struct SComponentDescription {
    std::uint32_t type = 0;
    std::uint32_t subType = 0;
    std::uint32_t manufacturer = 0;
    std::uint32_t flags = 0;
    std::uint32_t flagsMask = 0;
};

// A data reference: the bytes of its text (a zero byte may end it early).
struct SDataRefHandle {
    std::vector<std::uint8_t> bytes;
};

struct SComponentInstanceRecord;
using ComponentInstance = SComponentInstanceRecord*;
using Component = std::uint32_t; // 0: none

// The player's completion procedure of a scheduled read.
using TDataHCompletion = void (*)(void* placement, std::int32_t refCon, std::int16_t error);

// One call: the selector and the arguments the selector takes.
struct SComponentCall {
    std::int16_t what = 0;
    ComponentInstance self = nullptr;
    std::int16_t selector = 0;                // CanDo
    const SDataRefHandle* dataRef = nullptr;  // set, compare, can-use
    void* placement = nullptr;                // schedule, finish
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
    std::int32_t refCon = 0;
    const void* schedule = nullptr;
    TDataHCompletion completion = nullptr;
    bool cancel = false;                      // finish
    bool* outBool = nullptr;                  // compare
    std::int32_t* outLong = nullptr;          // sizes, flags, schedule-ahead time
    std::uint32_t* outType = nullptr;         // file type
    std::uint8_t* outString = nullptr;        // name, MIME type: 256 bytes
};

using TComponentEntry = ComponentResult (*)(const SComponentCall& call, void* storage);

Component RegisterComponent(const SComponentDescription& description, TComponentEntry entry);
// Its open instances stay usable until closed.
void UnregisterComponent(Component component);
// Calls the entry with the open selector; none when that fails.
ComponentInstance OpenComponent(Component component);
// Calls the entry with the close selector and frees the instance.
ComponentResult CloseComponent(ComponentInstance instance);
void SetComponentInstanceStorage(ComponentInstance instance, void* storage);
void* GetComponentInstanceStorage(ComponentInstance instance);
ComponentResult CallComponent(ComponentInstance instance, SComponentCall call);
// Registered components matching the description (0 fields match anything).
std::uint32_t CountComponents(const SComponentDescription& description);
// The first matching component registered after the given one (0: from the
// start); 0 when there is none.
Component FindNextComponent(Component after, const SComponentDescription& description);

} // namespace Orvix

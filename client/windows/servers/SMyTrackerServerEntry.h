// One server of a tracker's listing, and the reader of the records a
// listing block carries:
//   4 bytes IPv4 address (as sent), u16 port, u16 user count (big-endian),
//   2 bytes not read, length-prefixed name, length-prefixed description.
#pragma once

#include "framework/base/UTypes.h"

// The texts point into the block being read: valid during AddServer only.
struct SMyTrackerServerEntry {
    Uint8 address[4] = {};
    Uint16 port = 0;
    Uint16 users = 0;
    CPstr name = nullptr;
    CPstr description = nullptr;
};

class CMyTrackerRecordSink {
public:
    virtual ~CMyTrackerRecordSink() = default;
    virtual void AddServer(const SMyTrackerServerEntry& entry) = 0;
};

namespace MyTrackerRecords {

// Takes records while at least 12 bytes remain; stops at one whose name or
// description runs past the end. A negative or short size reads nothing.
// Returns the number of records handed to sink.
Uint32 Read(const void* data, Int32 size, CMyTrackerRecordSink& sink);

} // namespace MyTrackerRecords

// The controller of the servers and trackers window, as the tracker
// listing reaches it. The servers window's subsystem implements it.
#pragma once

#include "framework/base/UTypes.h"

class CMyServerList {
public:
    virtual ~CMyServerList() = default;
    // Reads the records of one listing block (MyTrackerRecords::Read) into
    // rows under the tracker; the number of records read, 0 without a row
    // for the tracker.
    virtual Uint32 AddTrackerServers(Uint16 trackerID, const void* entries, Int32 length) = 0;
    // The tracker row's status column (at most 49 characters).
    virtual void SetTrackerStatus(Uint16 trackerID, CPstr text) = 0;
};

// The tags of the servers part's views; hits are told apart by them.
#pragma once

#include "framework/base/UTypes.h"

enum : Uint32 {
    kTagAddTracker = 202,
    kTagServerSearch = 204,
    kTagServerTree = 209,
    kTagTrackerGuest = 210,
    kTagTrackerAccount = 211,
    kTagTrackerSave = 212,
    kTagTrackerExpand = 213,
    kTagTrackerCancel = 10001,
};

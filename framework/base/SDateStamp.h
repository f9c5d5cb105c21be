// The protocol's date: a year, milliseconds and seconds since 1 January of
// that year (universal time). Files and the wire carry it big-endian.
#pragma once

#include "framework/base/UTypes.h"

struct SDateStamp {
    Uint16 year = 0;
    Uint16 msecs = 0;
    Uint32 seconds = 0;
};

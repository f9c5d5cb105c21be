// Clocks, the current local time, the calendar form of a date (SDateTime)
// and the protocol's compact form (SDateStamp), conversions, arithmetic and
// the date as text for the user.
#pragma once

#include "framework/base/SDateStamp.h"
#include "framework/base/UTypes.h"

struct SDateTime {
    Int16 year = 0;    // full year; below 100 counts as 1900 + year in leap tests
    Int16 month = 0;   // 1..12
    Int16 day = 0;     // 1..31
    Int16 hour = 0;    // 0..23
    Int16 minute = 0;  // 0..59
    Int16 second = 0;  // 0..59
    Int16 weekday = 0; // 1 Monday .. 7 Sunday
    Int16 reserved = 0;
};

// DateTimeToText flags
enum {
    kDateShort = 0x01,   // the system's short date
    kDateNumeric = 0x02, // MM/dd/yyyy
    kDateAbbrev = 0x04,  // ddd, MMM d, yyyy
    kDateLong = 0x08,    // the system's long date
    kTimeNoSeconds = 0x10,
    kTimeSeconds = 0x20,
};

namespace platform::clock {
struct CalendarTime;
}

namespace UDateTime {

Uint32 GetSeconds();      // since the system started
Uint32 GetMilliseconds(); // since the system started (the tick count)
void GetLocalDateTime(Uint32 reserved, SDateTime& out);
// The host's calendar time as ours: weekday 1 Monday .. 7 Sunday, a leap second as 59.
SDateTime FromCalendar(const platform::clock::CalendarTime& c);
Int32 GetTimeZoneOffset(); // local minus universal time, seconds

bool IsLeapYear(Uint32 reserved, Int32 year);
Uint32 YearLength(Int32 year); // seconds
Int16 GetWeekday(Int32 year, Int32 month, Int32 day); // 1..7, 0 when invalid
bool IsValid(const SDateTime& dt);
bool IsLaterOrEqual(const SDateTime& a, const SDateTime& b);

SDateStamp DateTimeToStamp(const SDateTime& dt);
SDateTime StampToDateTime(const SDateStamp& stamp);
void AddSeconds(SDateTime& dt, Int32 seconds);
Int32 Difference(const SDateTime& a, const SDateTime& b); // a - b, seconds
void StampAddSeconds(SDateStamp& stamp, Int32 seconds);
void StampSubtractSeconds(SDateStamp& stamp, Int32 seconds);
Int32 StampDifference(const SDateStamp& a, const SDateStamp& b); // a - b

// Text with a terminating zero in buffer; the result excludes the zero.
Uint32 DateTimeToText(const SDateTime& dt, void* buffer, Uint32 size, Uint32 flags);
Uint32 StampToText(const SDateStamp& stamp, void* buffer, Uint32 size, Uint32 flags);
Uint32 NowToText(void* buffer, Uint32 size, Uint32 flags);

// The 8 bytes of the wire and file form: u16 year, u16 ms, u32 seconds, big-endian.
void StampToBytes(const SDateStamp& stamp, Uint8* out);
SDateStamp StampFromBytes(const Uint8* bytes);

} // namespace UDateTime

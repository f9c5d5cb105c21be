/*
 * Converts dates between calendar fields, stamps that hold a year and the seconds into it, an
 * eight-byte form and text. Arithmetic on calendar dates goes through stamps: DateTimeToStamp, the
 * change or subtraction there, then StampToDateTime, which also works out the weekday. A stamp's
 * seconds may run past the end of its year, and the way back carries them into later years.
 * IsLeapYear decides the length of February and of the year, and LeapYearsBelow has to follow the
 * same rule. No state is kept between calls.
 */
#include "framework/base/UDateTime.h"

#include "framework/base/UMemory.h"

#include "platform/clock.h"

#include <string>

namespace {

// Seconds before the first day of each month of a common year.
const Uint32 kMonthStart[12] = {0,        2678400,  5097600,  7776000,  10368000, 13046400,
                                15638400, 18316800, 20995200, 23587200, 26265600, 28857600};

// month must be 1..12, as it indexes the table unchecked. 1 March 2024 gives 5097600 + 86400 =
// 5184000, which is 60 days.
Uint32 MonthStart(Int32 year, Int32 month)
{
    Uint32 s = kMonthStart[month - 1];
    if (month > 2 && UDateTime::IsLeapYear(0, year))
        s += 86400;
    return s;
}

bool IsValidDay(Int32 year, Int32 month, Int32 day)
{
    if (year <= 0 || month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    if (day == 31 && (month == 4 || month == 6 || month == 9 || month == 11))
        return false;
    if (month == 2 && day > (UDateTime::IsLeapYear(0, year) ? 29 : 28))
        return false;
    return true;
}

platform::clock::CalendarTime ToCalendar(const SDateTime& dt)
{
    platform::clock::CalendarTime c;
    c.year = dt.year;
    c.month = dt.month;
    c.day = dt.day;
    c.hour = dt.hour;
    c.minute = dt.minute;
    c.second = dt.second;
    // Sunday is 7 here but 0 in the calendar form; FromCalendar does the reverse.
    c.weekday = dt.weekday == 7 ? 0 : dt.weekday;
    return c;
}

// Adds magnitude seconds; false (stamp untouched) when it cannot carry.
void AddMagnitude(SDateStamp& stamp, Uint32 n)
{
    // The work is done on a copy, so giving up halfway leaves the caller's stamp as it was.
    SDateStamp s = stamp;
    // Whole years are taken out only when the sum would overflow 32 bits. Otherwise the seconds
    // just grow: 2023 with 31535999 plus 1 stays in 2023 with 31536000, which StampToDateTime
    // reads as 1 January 2024.
    while (Uint64(s.seconds) + n > 0xFFFFFFFFu) {
        Uint32 len = UDateTime::YearLength(s.year);
        if (s.seconds < len || s.year == 0xFFFF)
            return;
        s.seconds -= len;
        ++s.year;
    }
    s.seconds += n;
    stamp = s;
}

void SubtractMagnitude(SDateStamp& stamp, Uint32 n)
{
    SDateStamp s = stamp;
    // Borrows the length of the year before until n can be taken. 2024 with 0 seconds minus 1
    // becomes 2023 with 31535999, the last second of that December. Year 1 has nothing to borrow
    // from, so the stamp stays unchanged.
    while (s.seconds < n) {
        if (s.year < 2)
            return;
        --s.year;
        s.seconds += UDateTime::YearLength(s.year);
    }
    s.seconds -= n;
    stamp = s;
}

// All or nothing: text that does not fit with its zero is not written at all, and the result is 0.
Uint32 Put(const std::string& text, Uint8* out, Uint32 room)
{
    // room includes the terminating zero
    if (text.empty() || text.size() + 1 > room)
        return 0;
    UMemory::Copy(out, text.data(), Uint32(text.size()));
    out[text.size()] = 0;
    return Uint32(text.size());
}

} // namespace

Uint32 UDateTime::GetSeconds()
{
    // Divides before narrowing, so this count does not wrap with GetMilliseconds, which starts
    // again at 0 after 2^32 ms, about 49.7 days.
    return Uint32(platform::clock::MonotonicMs() / 1000);
}

Uint32 UDateTime::GetMilliseconds()
{
    return Uint32(platform::clock::MonotonicMs());
}

SDateTime UDateTime::FromCalendar(const platform::clock::CalendarTime& c)
{
    SDateTime dt;
    dt.year = Int16(c.year);
    dt.month = Int16(c.month);
    dt.day = Int16(c.day);
    dt.hour = Int16(c.hour);
    dt.minute = Int16(c.minute);
    dt.second = Int16(c.second > 59 ? 59 : c.second); // a leap second
    dt.weekday = Int16(c.weekday == 0 ? 7 : c.weekday);
    return dt;
}

void UDateTime::GetLocalDateTime(Uint32, SDateTime& out)
{
    out = FromCalendar(platform::clock::LocalNow());
}

Int32 UDateTime::GetTimeZoneOffset()
{
    // One clock reading is broken down both ways, so no second can tick between the two forms.
    // Local 14:00 against universal 12:00 gives 7200.
    std::int64_t now = platform::clock::WallSeconds();
    platform::clock::CalendarTime local, utc;
    if (!platform::clock::ToLocal(now, local) || !platform::clock::ToUtc(now, utc))
        return 0;
    return Difference(FromCalendar(local), FromCalendar(utc));
}

bool UDateTime::IsLeapYear(Uint32, Int32 year)
{
    // Two-digit years belong to the 1900s: 4 is tested as 1904 and is a leap year, 0 as 1900 and
    // is not.
    if (year < 100)
        year += 1900;
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

Uint32 UDateTime::YearLength(Int32 year)
{
    return IsLeapYear(0, year) ? 31622400u : 31536000u;
}

Int16 UDateTime::GetWeekday(Int32 year, Int32 month, Int32 day)
{
    if (!IsValidDay(year, month, day))
        return 0;
    Int32 y = year;
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year.
    if (month < 3) {
        month += 12;
        --y;
    }
    // floor(0.6 * (month + 1)) in integers; y may be 0 or negative near year 1.
    auto floorDiv = [](Int32 a, Int32 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); };
    // For 1 January 2024, month is 13 and y is 2023: 1 + 26 + 8 + 2023 + 505 - 20 + 5 + 1 = 2549,
    // which leaves 1 modulo 7, a Monday.
    Int32 w = day + 2 * month + (6 * (month + 1)) / 10 + y + floorDiv(y, 4) - floorDiv(y, 100) + floorDiv(y, 400) + 1;
    w %= 7;
    if (w < 0)
        w += 7;
    // Sunday comes out as 0 and is returned as 7, because 0 means an invalid date.
    return Int16(w == 0 ? 7 : w);
}

bool UDateTime::IsValid(const SDateTime& dt)
{
    // The weekday has to be in range but is not compared with the date. A date filled in by hand
    // needs some weekday from 1 to 7, or DateTimeToStamp rejects it.
    return IsValidDay(dt.year, dt.month, dt.day) && dt.weekday >= 1 && dt.weekday <= 7 && dt.hour >= 0 &&
           dt.hour <= 23 && dt.minute >= 0 && dt.minute <= 59 && dt.second >= 0 && dt.second <= 59;
}

bool UDateTime::IsLaterOrEqual(const SDateTime& a, const SDateTime& b)
{
    const Int16 fa[] = {a.year, a.month, a.day, a.hour, a.minute, a.second};
    const Int16 fb[] = {b.year, b.month, b.day, b.hour, b.minute, b.second};
    // The first field that differs, from the year down, decides; the weekday plays no part.
    for (int i = 0; i < 6; ++i) {
        if (fa[i] != fb[i])
            return fa[i] > fb[i];
    }
    return true;
}

SDateStamp UDateTime::DateTimeToStamp(const SDateTime& dt)
{
    SDateStamp s;
    if (!IsValid(dt))
        return s;
    s.year = Uint16(dt.year);
    s.seconds = MonthStart(dt.year, dt.month) + Uint32(dt.day - 1) * 86400u + Uint32(dt.hour) * 3600u +
                Uint32(dt.minute) * 60u + Uint32(dt.second);
    return s;
}

SDateTime UDateTime::StampToDateTime(const SDateStamp& stamp)
{
    SDateTime dt;
    if (stamp.year == 0)
        return dt;
    Int32 year = stamp.year;
    // Whole seconds held in msecs are carried over and the rest is dropped: 1500 adds 1.
    Uint64 s = Uint64(stamp.seconds) + stamp.msecs / 1000;
    while (s >= YearLength(year)) {
        s -= YearLength(year);
        ++year;
    }
    // Searches down from December for the last month that starts at or before s. January starts at
    // 0, so it is the natural end.
    Int32 month = 12;
    while (month > 1 && MonthStart(year, month) > s)
        --month;
    s -= MonthStart(year, month);
    dt.year = Int16(year);
    dt.month = Int16(month);
    dt.day = Int16(s / 86400 + 1);
    s %= 86400;
    dt.hour = Int16(s / 3600);
    dt.minute = Int16(s / 60 % 60);
    dt.second = Int16(s % 60);
    dt.weekday = GetWeekday(year, month, dt.day);
    return dt;
}

void UDateTime::AddSeconds(SDateTime& dt, Int32 seconds)
{
    SDateStamp s = DateTimeToStamp(dt);
    StampAddSeconds(s, seconds);
    dt = StampToDateTime(s);
}

Int32 UDateTime::Difference(const SDateTime& a, const SDateTime& b)
{
    return StampDifference(DateTimeToStamp(a), DateTimeToStamp(b));
}

void UDateTime::StampAddSeconds(SDateStamp& stamp, Int32 seconds)
{
    // The magnitude is formed in unsigned arithmetic, so the lowest Int32 gives 2147483648 without
    // signed overflow.
    if (seconds > 0)
        AddMagnitude(stamp, Uint32(seconds));
    else if (seconds < 0)
        SubtractMagnitude(stamp, Uint32(0) - Uint32(seconds));
}

void UDateTime::StampSubtractSeconds(SDateStamp& stamp, Int32 seconds)
{
    if (seconds > 0)
        SubtractMagnitude(stamp, Uint32(seconds));
    else if (seconds < 0)
        AddMagnitude(stamp, Uint32(0) - Uint32(seconds));
}

namespace {

// Leap years in [0, n), by the same rule as IsLeapYear (years below 100
// counted from 1900), so that year spans cost no loop.
Int64 LeapYearsBelow(Int64 n)
{
    if (n <= 0)
        return 0;
    Int64 small = n < 100 ? n : 100;
    // Year 0 counts as 1900 and is no leap year, hence n - 1 and no extra one.
    Int64 count = (small - 1) / 4; // 1904, 1908 ... 1996 as 4, 8 ... 96
    if (n > 100) {
        // Counts the Gregorian leap years in [0, k), year 0 included; the difference removes those
        // below 100. For n = 2001 that is 486 - 25 = 461, and with the 24 from above 485.
        auto gregorian = [](Int64 k) { return (k - 1) / 4 - (k - 1) / 100 + (k - 1) / 400 + 1; };
        count += gregorian(n) - gregorian(100);
    }
    return count;
}

// Seconds in the years [from, to).
Int64 YearsLength(Int64 from, Int64 to)
{
    return (to - from) * 31536000 + (LeapYearsBelow(to) - LeapYearsBelow(from)) * 86400;
}

} // namespace

Int32 UDateTime::StampDifference(const SDateStamp& a, const SDateStamp& b)
{
    Int64 sa = Int64(a.seconds) + a.msecs / 1000;
    Int64 sb = Int64(b.seconds) + b.msecs / 1000;
    // The later stamp moves down to the earlier year, taking the years it passes.
    if (a.year > b.year)
        sa += YearsLength(b.year, a.year);
    else if (b.year > a.year)
        sb += YearsLength(a.year, b.year);
    // Keeps the low 32 bits, so differences beyond about 68 years wrap.
    return Int32(Uint32(Uint64(sa - sb)));
}

Uint32 UDateTime::DateTimeToText(const SDateTime& dt, void* buffer, Uint32 size, Uint32 flags)
{
    if (size == 0 || !buffer)
        return 0;
    auto* out = static_cast<Uint8*>(buffer);
    platform::clock::CalendarTime c = ToCalendar(dt);
    Uint32 n = 0;
    bool haveDate = (flags & 0x0F) != 0;
    if (haveDate) {
        std::string date;
        // When several date flags are set, numeric wins, then abbreviated, then short.
        if (flags & kDateNumeric)
            date = platform::clock::FormatCalendar(c, "%m/%d/%Y");
        else if (flags & kDateAbbrev)
            date = platform::clock::FormatCalendar(c, "%a, %b %-d, %Y");
        else if (flags & kDateShort)
            date = platform::clock::FormatCalendar(c, "%x");
        else
            date = platform::clock::FormatCalendar(c, "%A, %B %-d, %Y");
        n = Put(date, out, size);
        if (n == 0)
            return 0;
    }
    if (flags & (kTimeNoSeconds | kTimeSeconds)) {
        // With five bytes or fewer left there is no room for a time, and the date stands alone.
        if (haveDate && size - n <= 5)
            return n;
        std::string text;
        if (haveDate)
            text = (flags & (kDateShort | kDateNumeric)) ? " " : ", ";
        text += platform::clock::FormatCalendar(c, (flags & kTimeSeconds) ? "%H:%M:%S" : "%H:%M");
        // The time overwrites the date's terminating zero. If it does not fit, Put writes nothing
        // and the date stays terminated. With size 20, "03/01/2024" leaves 10 bytes, just enough
        // for " 14:05:09" and its zero.
        n += Put(text, out + n, size - n);
    }
    return n;
}

Uint32 UDateTime::StampToText(const SDateStamp& stamp, void* buffer, Uint32 size, Uint32 flags)
{
    // The years the host's calendar arithmetic covers in the original design.
    if (stamp.year < 1601)
        return 0;
    // The year is tested again after conversion, because surplus seconds can carry it further.
    SDateTime dt = StampToDateTime(stamp);
    if (dt.year < 1601 || dt.year > 30827)
        return 0;
    return DateTimeToText(dt, buffer, size, flags);
}

Uint32 UDateTime::NowToText(void* buffer, Uint32 size, Uint32 flags)
{
    SDateTime now;
    GetLocalDateTime(0, now);
    return DateTimeToText(now, buffer, size, flags);
}

void UDateTime::StampToBytes(const SDateStamp& stamp, Uint8* out)
{
    out[0] = Uint8(stamp.year >> 8);
    out[1] = Uint8(stamp.year);
    out[2] = Uint8(stamp.msecs >> 8);
    out[3] = Uint8(stamp.msecs);
    out[4] = Uint8(stamp.seconds >> 24);
    out[5] = Uint8(stamp.seconds >> 16);
    out[6] = Uint8(stamp.seconds >> 8);
    out[7] = Uint8(stamp.seconds);
}

SDateStamp UDateTime::StampFromBytes(const Uint8* b)
{
    SDateStamp s;
    s.year = Uint16((b[0] << 8) | b[1]);
    s.msecs = Uint16((b[2] << 8) | b[3]);
    // Each byte is widened before the shift, so a high top byte does not run into the sign bit of
    // an int.
    s.seconds = (Uint32(b[4]) << 24) | (Uint32(b[5]) << 16) | (Uint32(b[6]) << 8) | Uint32(b[7]);
    return s;
}

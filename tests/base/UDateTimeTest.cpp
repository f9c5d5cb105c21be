/*
 * Checks calendar arithmetic and its text and byte forms against dates worked out by hand. Test
 * dates are built by DT, which asks GetWeekday for the weekday, so a date that does not exist
 * arrives with weekday 0 and the validity checks lean on that. A stamp is a year, the seconds
 * since its start and milliseconds; the tests turn dates into stamps, shift either form and
 * compare. Apart from the few checks that read the clock, expected values are fixed numbers or
 * sums built year by year from YearLength.
 */
#include "framework/base/UDateTime.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {
SDateTime DT(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    SDateTime dt;
    dt.year = Int16(y);
    dt.month = Int16(mo);
    dt.day = Int16(d);
    dt.hour = Int16(h);
    dt.minute = Int16(mi);
    dt.second = Int16(s);
    // Taken from the code under test: DT(2003, 2, 29) gets weekday 0, which the conversion tests
    // use as an invalid date.
    dt.weekday = UDateTime::GetWeekday(y, mo, d);
    return dt;
}
SDateStamp Stamp(Uint16 year, Uint32 seconds, Uint16 ms = 0)
{
    SDateStamp s;
    s.year = year;
    s.seconds = seconds;
    s.msecs = ms;
    return s;
}
// The weekday counts too, so a conversion that gets the date right but leaves the weekday stale
// still fails.
bool SameTime(const SDateTime& a, const SDateTime& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
           a.second == b.second && a.weekday == b.weekday;
}
} // namespace

TEST(UDateTime, WeekdaysAndLeapYears)
{
    // Weekdays run from 1 for Monday to 7 for Sunday, and 0 means there is no such date. 1900 is a
    // century year that 400 does not divide, so it has no 29 February.
    struct Case {
        int y, m, d, weekday;
    } cases[] = {
        {2000, 1, 1, 6}, {2000, 2, 29, 2}, {2004, 3, 1, 1}, {1970, 1, 1, 4}, {2026, 12, 27, 7},
        {1900, 2, 29, 0}, {2001, 2, 29, 0}, {2000, 4, 31, 0}, {0, 1, 1, 0}, {2000, 13, 1, 0}, {2000, 1, 0, 0},
        {4, 2, 29, 0 /* valid date (1904 rule), weekday from the plain year */},
    };
    for (const Case& c : cases) {
        Int16 w = UDateTime::GetWeekday(c.y, c.m, c.d);
        if (c.y == 4)
            EXPECT_NE(0, w);
        else
            EXPECT_EQ(c.weekday, w) << c.y << "-" << c.m << "-" << c.d;
    }
    EXPECT_TRUE(UDateTime::IsLeapYear(0, 2000));
    EXPECT_FALSE(UDateTime::IsLeapYear(0, 1900));
    EXPECT_TRUE(UDateTime::IsLeapYear(0, 4)); // 1904
    EXPECT_FALSE(UDateTime::IsLeapYear(0, 0)); // 1900
    EXPECT_TRUE(UDateTime::IsValid(DT(2000, 2, 29)));
    EXPECT_FALSE(UDateTime::IsValid(DT(1900, 2, 29)));
    EXPECT_TRUE(UDateTime::IsValid(DT(4, 2, 29)));
    // A real date is not enough: with nothing but the weekday cleared, it no longer passes.
    SDateTime bad = DT(2000, 1, 1);
    bad.weekday = 0;
    EXPECT_FALSE(UDateTime::IsValid(bad));
    bad = DT(2000, 1, 1, 24);
    EXPECT_FALSE(UDateTime::IsValid(bad));
}

TEST(UDateTime, StampRoundTrips)
{
    // January to March of a leap year hold 31 + 29 + 31 = 91 days, so 1 April starts 91 * 86400
    // seconds into 2004.
    SDateStamp s = UDateTime::DateTimeToStamp(DT(2004, 4, 1));
    EXPECT_EQ(2004, s.year);
    EXPECT_EQ(91u * 86400u, s.seconds);
    EXPECT_TRUE(SameTime(DT(2004, 4, 1), UDateTime::StampToDateTime(s)));

    // 2004 has 366 * 86400 = 31622400 seconds; counted from 0, the last one is 31622399.
    s = UDateTime::DateTimeToStamp(DT(2004, 12, 31, 23, 59, 59));
    EXPECT_EQ(31622400u - 1, s.seconds);
    EXPECT_TRUE(SameTime(DT(2004, 12, 31, 23, 59, 59), UDateTime::StampToDateTime(s)));

    // Seconds beyond a year run into the next; milliseconds add whole seconds.
    EXPECT_TRUE(SameTime(DT(2004, 1, 1), UDateTime::StampToDateTime(Stamp(2003, 31536000))));
    EXPECT_TRUE(SameTime(DT(2004, 1, 1), UDateTime::StampToDateTime(Stamp(2003, 31535999, 1000))));
    // 365 days go to 2003 and 366 to 2004; the 59 left are January and February 2005, which gives
    // 1 March.
    EXPECT_TRUE(SameTime(DT(2005, 3, 1), UDateTime::StampToDateTime(Stamp(2003, 31536000 + 31622400 + 59 * 86400))));

    // Every day of a leap and a common year survives the round trip.
    for (int y : {2003, 2004}) {
        SDateTime dt = DT(y, 1, 1, 12, 30, 15);
        // For 2003 the 366th pass already stands on 1 January 2004, so the step over the year end
        // is covered. AddSeconds has to move the weekday along as well.
        for (int i = 0; i < 366; ++i) {
            SDateStamp st = UDateTime::DateTimeToStamp(dt);
            ASSERT_TRUE(SameTime(dt, UDateTime::StampToDateTime(st)));
            UDateTime::AddSeconds(dt, 86400);
        }
    }

    SDateTime invalid = DT(2003, 2, 29);
    // An invalid date gives a zero stamp instead of an error, and a stamp of year 0 gives a date
    // with year and weekday 0 whatever its seconds say.
    SDateStamp zero = UDateTime::DateTimeToStamp(invalid);
    EXPECT_EQ(0, zero.year);
    EXPECT_EQ(0u, zero.seconds);
    SDateTime none = UDateTime::StampToDateTime(Stamp(0, 1234));
    EXPECT_EQ(0, none.year);
    EXPECT_EQ(0, none.weekday);
}

TEST(UDateTime, ArithmeticAndDifference)
{
    EXPECT_EQ(31536000, UDateTime::StampDifference(Stamp(2004, 0), Stamp(2003, 0)));
    EXPECT_EQ(31622400, UDateTime::StampDifference(Stamp(2005, 0), Stamp(2004, 0)));
    EXPECT_EQ(-31622400, UDateTime::StampDifference(Stamp(2004, 0), Stamp(2005, 0)));
    // Milliseconds past 999 carry into seconds here too: the gap of 1000 counts as one.
    EXPECT_EQ(1, UDateTime::StampDifference(Stamp(2004, 0, 1999), Stamp(2004, 0, 999)));

    SDateTime a = DT(2004, 2, 28);
    UDateTime::AddSeconds(a, 86400);
    EXPECT_TRUE(SameTime(DT(2004, 2, 29), a));
    SDateTime b = DT(2003, 2, 28);
    UDateTime::AddSeconds(b, 86400);
    EXPECT_TRUE(SameTime(DT(2003, 3, 1), b));
    SDateTime c = DT(2004, 1, 1);
    UDateTime::AddSeconds(c, -1);
    EXPECT_TRUE(SameTime(DT(2003, 12, 31, 23, 59, 59), c));
    EXPECT_EQ(-1, UDateTime::Difference(c, DT(2004, 1, 1)));

    // Adding carries whole years only when the sum would pass 32 bits.
    SDateStamp big = Stamp(2000, 0xFFFFFF00u);
    UDateTime::StampAddSeconds(big, 0x200);
    EXPECT_EQ(2001, big.year);
    EXPECT_EQ(0xFFFFFF00u - 31622400u + 0x200u, big.seconds);
    SDateStamp stuck = Stamp(2000, 100);
    // 2147483647 + 100 still fits an unsigned 32-bit count, so the seconds may reach decades past
    // the stamp's own year.
    UDateTime::StampAddSeconds(stuck, 0x7FFFFFFF);
    EXPECT_EQ(0x7FFFFFFFu + 100u, stuck.seconds);

    // Subtracting borrows years; below year 2 it leaves the stamp alone.
    SDateStamp s = Stamp(2005, 10);
    // The borrow uses the length of the year stepped into, 2004: 31622400 + 10 - 20.
    UDateTime::StampSubtractSeconds(s, 20);
    EXPECT_EQ(2004, s.year);
    EXPECT_EQ(31622400u - 10u, s.seconds);
    SDateStamp low = Stamp(1, 10);
    UDateTime::StampSubtractSeconds(low, 20);
    EXPECT_EQ(1, low.year);
    EXPECT_EQ(10u, low.seconds);
    SDateStamp neg = Stamp(2005, 10);
    UDateTime::StampAddSeconds(neg, -20);
    EXPECT_EQ(2004, neg.year);
    SDateStamp minimum = Stamp(2005, 10);
    // INT32_MIN has no positive counterpart in Int32; the amount to take off is 2147483648, which
    // fits only unsigned.
    UDateTime::StampAddSeconds(minimum, INT32_MIN);
    EXPECT_EQ(INT32_MIN, UDateTime::StampDifference(Stamp(2005, 10), minimum)); // 2^31 wraps in 32 bits

    EXPECT_TRUE(UDateTime::IsLaterOrEqual(DT(2004, 1, 1), DT(2004, 1, 1)));
    EXPECT_TRUE(UDateTime::IsLaterOrEqual(DT(2004, 1, 1, 0, 0, 1), DT(2004, 1, 1)));
    EXPECT_FALSE(UDateTime::IsLaterOrEqual(DT(2003, 12, 31), DT(2004, 1, 1)));
}

TEST(UDateTime, Text)
{
    char buf[64];
    SDateTime dt = DT(2004, 3, 7, 9, 5, 3);
    // The returned count leaves out the terminating zero, which sits at buf[n].
    Uint32 n = UDateTime::DateTimeToText(dt, buf, sizeof(buf), kDateNumeric | kTimeNoSeconds);
    EXPECT_EQ("03/07/2004 09:05", std::string(buf, n));
    EXPECT_EQ(0, buf[n]);
    n = UDateTime::DateTimeToText(dt, buf, sizeof(buf), kDateLong | kTimeSeconds);
    EXPECT_EQ("Sunday, March 7, 2004, 09:05:03", std::string(buf, n));
    n = UDateTime::DateTimeToText(dt, buf, sizeof(buf), kDateAbbrev);
    EXPECT_EQ("Sun, Mar 7, 2004", std::string(buf, n));
    n = UDateTime::DateTimeToText(dt, buf, sizeof(buf), kTimeSeconds);
    EXPECT_EQ("09:05:03", std::string(buf, n));
    EXPECT_EQ(0u, UDateTime::DateTimeToText(dt, buf, 0, kDateNumeric));
    // Too little room left after the date: the date alone.
    n = UDateTime::DateTimeToText(dt, buf, 15, kDateNumeric | kTimeSeconds);
    EXPECT_EQ("03/07/2004", std::string(buf, n));

    n = UDateTime::StampToText(UDateTime::DateTimeToStamp(dt), buf, sizeof(buf), kDateNumeric);
    EXPECT_EQ("03/07/2004", std::string(buf, n));
    EXPECT_EQ(0u, UDateTime::StampToText(Stamp(0, 5), buf, sizeof(buf), kDateNumeric));
    EXPECT_GT(UDateTime::NowToText(buf, sizeof(buf), kDateShort | kTimeSeconds), 0u);
}

TEST(UDateTime, ClocksAndWireForm)
{
    // Milliseconds are read first, so time passing between the two calls can only make the seconds
    // larger.
    Uint32 a = UDateTime::GetMilliseconds();
    EXPECT_LE(a / 1000, UDateTime::GetSeconds());
    SDateTime now;
    UDateTime::GetLocalDateTime(0, now);
    EXPECT_TRUE(UDateTime::IsValid(now));
    Int32 offset = UDateTime::GetTimeZoneOffset();
    EXPECT_LE(std::abs(offset), 14 * 3600);

    Uint8 bytes[8];
    // The order is year, milliseconds, seconds, high byte first: 2004 is 0x07D4.
    UDateTime::StampToBytes(Stamp(2004, 0x01020304, 0x0506), bytes);
    const Uint8 expect[8] = {0x07, 0xD4, 0x05, 0x06, 0x01, 0x02, 0x03, 0x04};
    EXPECT_EQ(0, std::memcmp(expect, bytes, 8));
    SDateStamp back = UDateTime::StampFromBytes(bytes);
    EXPECT_EQ(2004, back.year);
    EXPECT_EQ(0x0506, back.msecs);
    EXPECT_EQ(0x01020304u, back.seconds);
}

TEST(UDateTime, DifferenceOverManyYearsMatchesYearByYear)
{
    // Across the 1900 rule for small years, century years and 400-year leaps.
    for (Uint16 from : {0, 1, 3, 4, 96, 99, 100, 101, 1600, 1899, 1900, 2000, 2099, 65000}) {
        for (Uint16 span : {0, 1, 2, 5, 97, 101, 401, 535}) {
            if (Uint32(from) + span > 65535)
                continue;
            Int64 expect = 0;
            for (Uint32 y = from; y < Uint32(from) + span; ++y)
                expect += UDateTime::YearLength(Int32(y));
            Int32 got = UDateTime::StampDifference(Stamp(Uint16(from + span), 0), Stamp(from, 0));
            // 97 years are already about 3.06 billion seconds, more than Int32 holds, so the sum
            // is cut to its low 32 bits to wrap as the result does.
            EXPECT_EQ(Int32(Uint32(Uint64(expect))), got) << from << "+" << span;
        }
    }
}

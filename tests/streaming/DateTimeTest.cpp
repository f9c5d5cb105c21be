#include "streaming/library/CDateTime.h"

#include <gtest/gtest.h>

using namespace Orvix;

namespace {

struct Day {
    std::uint16_t year, month, day;
    std::int32_t days;
};

class ReferenceDays : public ::testing::TestWithParam<Day> {};

TEST_P(ReferenceDays, ConvertBothWays)
{
    const Day& d = GetParam();
    EXPECT_EQ(CDateTime::DateToDays(d.year, d.month, d.day), d.days);
    std::uint16_t y, m, dd;
    CDateTime::DaysToDate(d.days, y, m, dd);
    EXPECT_EQ(y, d.year);
    EXPECT_EQ(m, d.month);
    EXPECT_EQ(dd, d.day);
}

INSTANTIATE_TEST_SUITE_P(Calendar, ReferenceDays, ::testing::Values(
    Day{2000, 1, 1, 2451544}, Day{1970, 1, 1, 2440587},
    Day{1582, 10, 4, 2299159}, Day{1582, 10, 15, 2299160},
    Day{1500, 2, 29, 2268991}, Day{1900, 3, 1, 2415079}));

struct Validity {
    std::uint16_t year, month, day;
    bool valid;
};

class ValidDates : public ::testing::TestWithParam<Validity> {};

TEST_P(ValidDates, ByConvertingThereAndBack)
{
    const Validity& v = GetParam();
    EXPECT_EQ(CDateTime::IsValidDate(v.year, v.month, v.day), v.valid);
}

INSTANTIATE_TEST_SUITE_P(Calendar, ValidDates, ::testing::Values(
    Validity{2000, 2, 29, true}, Validity{1900, 2, 29, false}, Validity{1500, 2, 29, true},
    Validity{1582, 10, 4, true}, Validity{1582, 10, 5, false}, Validity{1582, 10, 10, false},
    Validity{1582, 10, 14, false}, Validity{1582, 10, 15, true}, Validity{2001, 0, 1, false},
    Validity{2001, 13, 1, false}, Validity{2001, 4, 31, false}, Validity{2001, 1, 0, false},
    Validity{65535, 12, 31, true}, Validity{1, 3, 1, true}, Validity{0, 6, 1, false}));

TEST(CDateTime, SecondsFromDateAndTime)
{
    EXPECT_EQ(CDateTime(2000, 1, 1, 0, 0, 0).GetSeconds(), 211813401600);
    EXPECT_EQ(CDateTime(2000, 1, 1, 12, 34, 56).GetSeconds(), 211813446896);
    EXPECT_EQ(CDateTime(1970, 1, 1, 0, 0, 0).GetSeconds(), 210866716800);
    CDateTime t(5);
    t.Set(2000, 2, 30, 1, 2, 3);
    EXPECT_EQ(t.GetSeconds(), 5); // an invalid date changes nothing
    t.Set(2000, 1, 1, 25, 0, 0);
    EXPECT_EQ(t.GetSeconds(), CDateTime(2000, 1, 2, 1, 0, 0).GetSeconds());
}

TEST(CDateTime, ArithmeticAndComparison)
{
    CDateTime a(2000, 1, 1, 0, 0, 0);
    CDateTime b = a + 15;
    CDateTime diff = b - a;
    EXPECT_EQ(diff.GetSeconds(), 15);
    EXPECT_TRUE(diff >= CDateTime(std::int64_t(15)));
    EXPECT_FALSE(diff > CDateTime(std::int64_t(15)));
    EXPECT_FALSE(a > b);
    EXPECT_FALSE(a >= b);
    EXPECT_FALSE(a > a);
    EXPECT_TRUE(a >= a);
}

TEST(CDateTime, TodaysMidnightIsNotAfterNow)
{
    CDateTime now = CDateTime::Now();
    CDateTime midnight(std::int64_t(0));
    midnight.SetTimeToday(0, 0, 0);
    EXPECT_FALSE(midnight > now);
    EXPECT_LT((now - midnight).GetSeconds(), 86400 + 1);
    EXPECT_EQ(midnight.GetSeconds() % 86400, 0);
}

} // namespace

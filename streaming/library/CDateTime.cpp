#include "streaming/library/CDateTime.h"

#include "platform/clock.h"

namespace Orvix {

namespace {

// Integer part, truncating toward zero.
double Trunc(double v) { return double(std::int64_t(v)); }

} // namespace

CDateTime::CDateTime() : mSeconds(Now().mSeconds) {}

CDateTime::CDateTime(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::uint16_t hour,
                     std::uint16_t minute, std::uint16_t second)
{
    Set(year, month, day, hour, minute, second);
}

void CDateTime::Set(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::uint16_t hour,
                    std::uint16_t minute, std::uint16_t second)
{
    if (!IsValidDate(year, month, day))
        return;
    mSeconds = std::int64_t(DateToDays(year, month, day)) * 86400 + std::int64_t(hour) * 3600 +
               std::int64_t(minute) * 60 + second;
}

void CDateTime::SetTimeToday(std::uint16_t hour, std::uint16_t minute, std::uint16_t second)
{
    std::uint16_t y, mo, d, h, mi, s;
    GetNow(y, mo, d, h, mi, s);
    Set(y, mo, d, hour, minute, second);
}

CDateTime CDateTime::Now()
{
    std::uint16_t y, mo, d, h, mi, s;
    GetNow(y, mo, d, h, mi, s);
    CDateTime t(0);
    t.Set(y, mo, d, h, mi, s);
    return t;
}

void CDateTime::GetNow(std::uint16_t& year, std::uint16_t& month, std::uint16_t& day, std::uint16_t& hour,
                       std::uint16_t& minute, std::uint16_t& second)
{
    platform::clock::CalendarTime t = platform::clock::LocalNow();
    year = std::uint16_t(t.year);
    month = std::uint16_t(t.month);
    day = std::uint16_t(t.day);
    hour = std::uint16_t(t.hour);
    minute = std::uint16_t(t.minute);
    second = std::uint16_t(t.second % 60); // a leap second counts as 0
}

bool CDateTime::IsValidDate(std::uint16_t year, std::uint16_t month, std::uint16_t day)
{
    // before 1 March of year 1 the conversion has no footing
    if (year == 0 || (year == 1 && month < 3))
        return false;
    std::uint16_t y, m, d;
    DaysToDate(DateToDays(year, month, day), y, m, d);
    return y == year && m == month && d == day;
}

std::int32_t CDateTime::DateToDays(std::uint16_t year, std::uint16_t month, std::uint16_t day)
{
    double y = year, m = month;
    if (m <= 2) {
        y -= 1;
        m += 12;
    }
    double b = 0;
    if (y * 10000 + m * 100 + day >= 15821015) {
        double a = Trunc(y / 100);
        b = 2 - a + Trunc(a / 4);
    }
    double f = Trunc(30.6001 * (m + 1));
    return std::int32_t(Trunc(365.25 * y + f + day + 1720994.0 + b));
}

void CDateTime::DaysToDate(std::int32_t days, std::uint16_t& year, std::uint16_t& month, std::uint16_t& day)
{
    double z = double(days) + 1;
    if (z >= 2299161) {
        double alpha = Trunc((z - 1867216.25) / 36524.25);
        z = z + 1 + alpha - Trunc(alpha / 4);
    }
    double p = z + 1524;
    double c = Trunc((p - 122.1) / 365.25);
    double q = Trunc(365.25 * c);
    double e = Trunc((p - q) / 30.6001);
    double d = p - q - Trunc(30.6001 * e);
    double m = e < 13.5 ? e - 1 : e - 13;
    double y = m > 2.5 ? c - 4716 : c - 4715;
    day = std::uint16_t(std::int64_t(d));
    month = std::uint16_t(std::int64_t(m));
    year = std::uint16_t(std::int64_t(y));
}

} // namespace Orvix

// A point in local time in whole seconds: (Julian Day Number - 1) * 86400 plus
// the time of day. Julian calendar up to 4 October 1582, Gregorian from
// 15 October 1582 on. A difference of two points is a plain count of seconds.
#pragma once

#include <cstdint>

namespace Orvix {

class CDateTime {
public:
    CDateTime();
    CDateTime(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::uint16_t hour, std::uint16_t minute,
              std::uint16_t second);
    explicit CDateTime(std::int64_t seconds) : mSeconds(seconds) {}
    virtual ~CDateTime() = default;

    std::int64_t GetSeconds() const { return mSeconds; }
    // An invalid date changes nothing; the time of day is not checked.
    void Set(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::uint16_t hour, std::uint16_t minute,
             std::uint16_t second);
    void SetTimeToday(std::uint16_t hour, std::uint16_t minute, std::uint16_t second);

    CDateTime operator+(std::uint16_t seconds) const { return CDateTime(mSeconds + seconds); }
    CDateTime operator-(const CDateTime& other) const { return CDateTime(mSeconds - other.mSeconds); }
    bool operator>(const CDateTime& other) const { return mSeconds > other.mSeconds; }
    bool operator>=(const CDateTime& other) const { return mSeconds >= other.mSeconds; }

    static CDateTime Now();
    static void GetNow(std::uint16_t& year, std::uint16_t& month, std::uint16_t& day, std::uint16_t& hour,
                       std::uint16_t& minute, std::uint16_t& second);
    static bool IsValidDate(std::uint16_t year, std::uint16_t month, std::uint16_t day);
    static std::int32_t DateToDays(std::uint16_t year, std::uint16_t month, std::uint16_t day);
    static void DaysToDate(std::int32_t days, std::uint16_t& year, std::uint16_t& month, std::uint16_t& day);

private:
    std::int64_t mSeconds = 0;
};

} // namespace Orvix

// The 'ICON' ids the icon picker offers, in cell order. The icon generator of
// tools/icons reads the same table, so every cell has an icon in the data file.
#pragma once

#include "framework/base/UTypes.h"

#include <array>
#include <cstddef>

namespace MyPickerIcons {

inline constexpr std::size_t kCount = 567;
// The user's default icon; cell 114.
inline constexpr Int16 kDefaultIcon = 414;

struct SRun {
    Int16 first, last;
};

// A run stands for every id from first to last.
inline constexpr SRun kRuns[] = {
    {141, 141},   {149, 151},   {172, 172},   {184, 184},   {204, 204},   {2013, 2013}, {2036, 2037},
    {2055, 2055}, {2400, 2400}, {2505, 2505}, {2534, 2534}, {2578, 2578}, {2592, 2592}, {4004, 4004},
    {4015, 4015}, {4022, 4022}, {4104, 4104}, {4131, 4131}, {4134, 4134}, {4136, 4136}, {4169, 4169},
    {4183, 4183}, {4197, 4197}, {4240, 4240}, {4247, 4247}, {128, 140},   {142, 148},   {152, 171},
    {173, 183},   {185, 203},   {205, 209},   {212, 212},   {214, 215},   {220, 220},   {233, 233},
    {236, 237},   {243, 244},   {277, 277},   {410, 410},   {414, 414},   {500, 500},   {666, 666},
    {1250, 1251}, {1968, 1969}, {2000, 2004}, {2006, 2012}, {2014, 2035}, {2038, 2038}, {2040, 2054},
    {2056, 2067}, {2070, 2073}, {2075, 2075}, {2079, 2079}, {2098, 2098}, {2100, 2110}, {2112, 2113},
    {2115, 2126}, {4150, 4150}, {2223, 2223}, {2401, 2404}, {2500, 2504}, {2506, 2507}, {2528, 2533},
    {2535, 2577}, {2579, 2591}, {2593, 2600}, {4000, 4003}, {4005, 4014}, {4016, 4021}, {4023, 4103},
    {4105, 4130}, {4132, 4133}, {4135, 4135}, {4137, 4149}, {4151, 4168}, {4170, 4182}, {4184, 4196},
    {4198, 4236}, {4238, 4238}, {4241, 4246}, {4248, 4254}, {31337, 31337}, {6001, 6005}, {6008, 6018},
    {6023, 6023}, {6025, 6035},
};

constexpr std::size_t RunTotal()
{
    std::size_t n = 0;
    for (const SRun& r : kRuns)
        n += std::size_t(r.last - r.first + 1);
    return n;
}
static_assert(RunTotal() == kCount);

constexpr std::array<Int16, kCount> Expand()
{
    std::array<Int16, kCount> ids{};
    std::size_t n = 0;
    for (const SRun& r : kRuns)
        for (Int32 id = r.first; id <= r.last; ++id)
            ids[n++] = Int16(id);
    return ids;
}

// Every id, in cell order.
inline constexpr std::array<Int16, kCount> kIds = Expand();

static_assert(kIds[114] == kDefaultIcon);
static_assert(kIds[kCount - 1] == 6035);

} // namespace MyPickerIcons

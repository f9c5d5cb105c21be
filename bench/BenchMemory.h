// The process's resident memory, for the benchmarks with a memory target.
#pragma once

#include <fstream>
#include <string>

namespace bench {

// Resident KiB now; -1 when the kernel does not say.
inline long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "VmRSS:") == 0)
            return std::stol(line.substr(6));
    return -1;
}

} // namespace bench

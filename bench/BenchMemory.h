// Resident memory, the process's own or another's, for the benchmarks with
// a memory target.
#pragma once

#include <fstream>
#include <string>

namespace bench {

// A figure in KiB of a process's status file ("VmRSS:", "RssShmem:"...);
// -1 when the kernel does not say.
inline long StatusKiB(const std::string& path, const std::string& field)
{
    std::ifstream status(path);
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, field.size(), field) == 0)
            return std::stol(line.substr(field.size()));
    return -1;
}

// Resident KiB now; -1 when the kernel does not say.
inline long ResidentKiB()
{
    return StatusKiB("/proc/self/status", "VmRSS:");
}

} // namespace bench

#pragma once

// What the memory benchmarks read of their own process.
#include <fstream>
#include <string>

namespace fazorys::bench {

// A figure of /proc/self/status in kB ("VmRSS:" now, "VmHWM:" the peak);
// -1 where the field is missing.
inline long StatusKilobytes(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::string(field).size()));
    }
    return -1;
}

} // namespace fazorys::bench

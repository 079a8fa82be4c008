#pragma once

// The phasors and command lines the benchmarks share.
#include "model/command_interpreter.h"
#include "model/vector_table.h"

#include <array>
#include <string_view>

namespace fazorys::bench {

class YesHost : public CommandHost
{
    bool ConfirmClear() override { return true; }
    void ClearLog() override { }
};

// Twenty phasors as a three-phase study might hold them: voltages and
// currents in both forms, sums, and a few drawn tip to tail; 40 to 480 px
// long at grid step 40 and scale 1.
inline constexpr std::array<std::string_view, 23> kTwentyPhasors = {
    "UA 11.5 90 b",  "UB 11.5 -30 b",   "UC 11.5 210 b",  "IA 6.2 62 b",  "IB 6.2 -58 b", "IC 6.2 182 b",
    "UAB 9.96 5.75", "UBC 0 -11.5 k",   "UCA -9.96 5.75", "IN 0.35 -0.8", "U1 3 4 k",     "U2 7.25 61.3 b",
    "s Ux U1 U2",    "I1 -2.4 1.1 k",   "I2 1.75 -147 b", "s Iy I1 I2",   "UR 4.4 -1.6",  "UL 2.1 84.5 b",
    "t UL UR",       "IZ 3.05 -12.5 b", "t IZ IN",        "s Uk UR UL",   "t Uk Ux",
};

inline VectorTable TwentyPhasors()
{
    VectorTable table;
    YesHost host;
    for (std::string_view line : kTwentyPhasors)
        ExecuteCommand(table, line, ".", host);
    return table;
}

} // namespace fazorys::bench

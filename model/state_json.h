#pragma once

#include "model/ac_quantities.h"
#include "model/angle_markers.h"
#include "model/session.h"

#include <optional>
#include <string>
#include <vector>

namespace fazorys {

// An error of a replay as the command line reports it.
struct ReplayFailure
{
    std::size_t line;
    std::string message; // as the error box shows it
};

// The state as one JSON document: every slot, the log's lines, the listing,
// "values": "rms" for RMS values (nothing for peak values), the angle
// markers when they were asked for (`angles` not null), each voltage-current
// pair with its impedance (null for a zero current) and power, and the
// error. Numbers in their shortest round-trip form, -0.0 for a negative zero.
std::string StateJson(const VectorTable &table, const CommandLog &log, const std::vector<std::string> &listing,
                      const std::optional<ReplayFailure> &failure, const std::vector<ResolvedMarker> *angles = nullptr,
                      PhasorValues values = PhasorValues::Peak);

// `text` as a JSON string literal, quotes included.
std::string JsonString(std::string_view text);

} // namespace fazorys

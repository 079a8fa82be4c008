#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace fazorys {

// `value` as compact JSON, written by nlohmann-json with UTF-8 as it is and
// the escapes this program has always written. For the model's own files:
// only they have nlohmann-json on their include path.
std::string JsonDump(const nlohmann::ordered_json &value);

} // namespace fazorys

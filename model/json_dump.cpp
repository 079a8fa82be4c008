#include "model/json_dump.h"

namespace fazorys {

std::string JsonDump(const nlohmann::ordered_json &value)
{
    // Text that is not UTF-8 cannot come from a log, whose text is always
    // UTF-8; were it there, it is written as U+FFFD rather than thrown.
    const std::string dumped = value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    // nlohmann writes a backspace and a form feed as \b and \f; this
    // program's JSON has always had them as \u0008 and \u000c. Outside the
    // strings there is no backslash, and inside them each begins an escape.
    std::string out;
    out.reserve(dumped.size());
    for (std::size_t k = 0; k < dumped.size(); ++k) {
        if (dumped[k] != '\\' || k + 1 == dumped.size()) {
            out += dumped[k];
            continue;
        }
        const char escape = dumped[++k];
        if (escape == 'b')
            out += "\\u0008";
        else if (escape == 'f')
            out += "\\u000c";
        else
            out.append({'\\', escape});
    }
    return out;
}

} // namespace fazorys

#pragma once

#include "model/three_phase.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

// The values the command line's options take, each read and checked as the
// option wants it, before anything is drawn or written.
namespace fazorys {

struct Size
{
    int width, height;
};

// The largest surface side: beyond an 8K screen with room to spare, and it
// keeps a picture's memory and a waveform's samples bounded.
inline constexpr int kMaxSurfaceSide = 10000;

// "WxH" with each side at most kMaxSurfaceSide; nothing for another text.
std::optional<Size> ParseSize(const QString &text);

// One file an option writes.
struct Output
{
    const char *option;
    QString path;
};

// The message for the first two outputs that would write the same file
// (symbolic links, "." and ".." resolved as far as the paths exist; "-" is
// standard output); nothing when every output has a file of its own.
std::optional<std::string> SharedOutput(const std::vector<Output> &outputs);

// The set --three-phase names: "230", "230,0", "230,0,acb", with ",lines"
// and ",load=I:PF:ind|cap|poj". Nothing, with `error` set, for another text.
std::optional<ThreePhaseSet> ParseThreePhaseSpec(const QString &spec, std::string &error);

} // namespace fazorys

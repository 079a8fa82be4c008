#pragma once

#include "model/language.h"

#include <QStringList>

#include <iosfwd>
#include <string>

namespace fazorys {

// Runs the command line without a window: replays FILE, then writes the
// requested outputs. Returns the exit status: 0 when every line and repaint
// ran, 1 when one failed (the outputs are still written), 2 for bad arguments
// or a file that cannot be read or written. Needs a QGuiApplication. Every
// message on `err` is shortened and has its control characters written out;
// the listing has them written out only when `out` is a terminal. The words
// drawn into pictures are in `language` unless --lang chooses.
int RunHeadless(const QStringList &arguments, const std::string &decimalSeparator, std::ostream &out, std::ostream &err,
                bool outIsTerminal = false, Language language = Language::Polish);

} // namespace fazorys

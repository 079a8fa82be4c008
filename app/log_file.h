#pragma once

#include "model/command_log.h"

#include <QString>

#include <cstddef>
#include <string>

namespace fazorys {

// What ReadLogFile may open.
enum class LogSource {
    // Regular files only (the window): a FIFO, a device, a socket or a
    // directory is refused before anything is read, so opening never waits.
    RegularFileOnly,
    // Also FIFOs, devices and standard input ("-"), read to their end as
    // command-line tools read them (the command line); a directory is refused.
    AnyFile,
};

// Reads a command log file, or standard input for "-", and returns its text
// by the log's reading rules (LogTextFromFileBytes). The whole file is read
// before the caller changes anything. Throws FileError: "Cannot open file
// "%s". %s" or "Text exceeds memo capacity" when the text is longer than
// `capacity` bytes.
std::string ReadLogFile(const QString &path, std::size_t capacity = kLogCapacity,
                        LogSource source = LogSource::RegularFileOnly);

// Writes the log's text to `path` whole or not at all, as SaveFile does: a
// regular file is replaced atomically, keeping its mode and owner; a FIFO or a
// device is written in place. Throws FileError: "Cannot create file "%s". %s"
// with the system's reason, or "Stream write error" when a write falls short.
void WriteLogFile(const QString &path, const std::string &text);

} // namespace fazorys

#pragma once

#include "model/command_log.h"

#include <QString>

#include <cstddef>
#include <string>

namespace fazorys {

// Reads a command log file, or standard input for "-", and returns its text
// by the log's reading rules. The whole file is read before the caller
// changes anything. Throws FileError: "Cannot open file "%s". %s" or "Text
// exceeds memo capacity" when the bytes before a NUL, or the text made of
// them, are longer than `capacity` bytes.
std::string ReadLogFile(const QString &path, std::size_t capacity = kLogCapacity);

// Writes the log's text to `path` whole or not at all, as SaveFile does: a
// regular file is replaced atomically, keeping its mode and owner; a FIFO or a
// device is written in place. Throws FileError: "Cannot create file "%s". %s"
// with the system's reason, or "Stream write error" when a write falls short.
void WriteLogFile(const QString &path, const std::string &text);

} // namespace fazorys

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

// Writes the log's text to `path` atomically: on any failure an existing file
// is left exactly as it was. Throws FileError: "Cannot create file "%s". %s"
// or "Stream write error".
void WriteLogFile(const QString &path, const std::string &text);

} // namespace fazorys

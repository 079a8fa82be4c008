#include "app/log_file.h"

#include "io/file_save.h"
#include "model/command_log.h"
#include "text/errors.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <string_view>

namespace fazorys {

namespace {

std::string FullPath(const QString &path)
{
    return QFileInfo(path).absoluteFilePath().toStdString();
}

[[noreturn]] void ThrowCannotOpen(const QString &path, const QString &reason)
{
    throw FileError("Cannot open file \"" + FullPath(path) + "\". " + reason.toStdString());
}

[[noreturn]] void ThrowTooLarge()
{
    throw FileError("Text exceeds memo capacity");
}

} // namespace

std::string ReadLogFile(const QString &path, std::size_t capacity)
{
    QFile file;
    bool opened;
    if (path == QLatin1String("-")) {
        opened = file.open(stdin, QIODevice::ReadOnly);
    } else {
        file.setFileName(path);
        if (QFileInfo(path).isDir())
            ThrowCannotOpen(path, QStringLiteral("Is a directory"));
        opened = file.open(QIODevice::ReadOnly);
    }
    if (!opened)
        ThrowCannotOpen(path, file.errorString());

    // Read in pieces: a NUL byte ends the text, so reading stops there, and
    // an oversized or endless input stops at the capacity instead of filling
    // memory.
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
        const qint64 n = file.read(buffer, sizeof buffer);
        if (n < 0)
            ThrowCannotOpen(path, file.errorString());
        if (n == 0)
            break;
        const std::string_view chunk(buffer, static_cast<std::size_t>(n));
        const std::size_t nul = chunk.find('\0');
        bytes.append(chunk.substr(0, nul));
        if (bytes.size() > capacity)
            ThrowTooLarge();
        if (nul != std::string_view::npos)
            break;
    }
    std::string text = LogTextFromFileBytes(bytes);
    if (text.size() > capacity)
        ThrowTooLarge();
    return text;
}

void WriteLogFile(const QString &path, const std::string &text)
{
    const auto failure = SaveFile(path, QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    if (!failure)
        return;
    if (failure->stage == SaveFailure::Stage::Write)
        throw FileError("Stream write error");
    const std::string shown = path.isEmpty() ? std::string() : FullPath(path);
    throw FileError("Cannot create file \"" + shown + "\". " + failure->reason.toStdString());
}

} // namespace fazorys

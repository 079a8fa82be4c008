#include "app/log_file.h"

#include "io/file_save.h"
#include "model/command_log.h"
#include "text/errors.h"

#include <QFile>
#include <QFileInfo>

#include <string_view>
#include <utility>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Why a file that is not a regular file is not read.
QString KindOfFile(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("Is a directory");
    if (S_ISFIFO(mode))
        return QStringLiteral("Is a FIFO, not a regular file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("Is a device, not a regular file");
    if (S_ISSOCK(mode))
        return QStringLiteral("Is a socket, not a regular file");
    return QStringLiteral("Not a regular file");
}

// Closes a descriptor it opened (standard input stays open).
class Descriptor
{
public:
    explicit Descriptor(int fd, bool owned)
        : m_fd(fd)
        , m_owned(owned)
    {
    }
    ~Descriptor()
    {
        if (m_owned && m_fd >= 0)
            close(m_fd);
    }
    Descriptor(Descriptor &&other) noexcept
        : m_fd(std::exchange(other.m_fd, -1))
        , m_owned(other.m_owned)
    {
    }
    Descriptor &operator=(Descriptor &&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
    bool m_owned;
};

Descriptor OpenForReading(const QString &path, LogSource source)
{
    const bool regularOnly = source == LogSource::RegularFileOnly;
    struct stat status;
    if (path == QLatin1String("-")) {
        if (regularOnly && fstat(STDIN_FILENO, &status) == 0 && !S_ISREG(status.st_mode))
            ThrowCannotOpen(path, KindOfFile(status.st_mode));
        return Descriptor(STDIN_FILENO, false);
    }
    const QByteArray name = QFile::encodeName(path);
    // Refused before it is opened: opening a device can act by itself (a
    // terminal becomes the controlling one, a tape rewinds).
    if (regularOnly && stat(name.constData(), &status) == 0 && !S_ISREG(status.st_mode))
        ThrowCannotOpen(path, KindOfFile(status.st_mode));
    // Without a writer, opening a FIFO waits for one. A FIFO put in the
    // file's place after the check above opens at once with O_NONBLOCK, and
    // is refused below; a regular file reads the same either way.
    const int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | (regularOnly ? O_NONBLOCK : 0);
    int fd;
    do {
        fd = open(name.constData(), flags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        // A socket cannot be opened at all; say what it is.
        if (error == ENXIO && stat(name.constData(), &status) == 0 && S_ISSOCK(status.st_mode))
            ThrowCannotOpen(path, KindOfFile(status.st_mode));
        ThrowCannotOpen(path, qt_error_string(error));
    }
    Descriptor file(fd, true);
    if (fstat(fd, &status) != 0)
        ThrowCannotOpen(path, qt_error_string(errno));
    if (regularOnly ? !S_ISREG(status.st_mode) : S_ISDIR(status.st_mode))
        ThrowCannotOpen(path, KindOfFile(status.st_mode));
    return file;
}

} // namespace

std::string ReadLogFile(const QString &path, std::size_t capacity, LogSource source)
{
    const Descriptor file = OpenForReading(path, source);
    // Read in pieces: the text ends at a NUL, so reading stops there, and an
    // oversized or endless input stops as soon as its text cannot fit
    // instead of filling memory.
    LogFileDecoder decoder(capacity);
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = read(file.fd(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowCannotOpen(path, qt_error_string(errno));
        }
        if (n == 0 || !decoder.Add(std::string_view(buffer, static_cast<std::size_t>(n))))
            break;
    }
    return decoder.Finish();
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

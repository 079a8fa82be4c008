#include "io/file_save.h"

#include <QFile>
#include <QSaveFile>
#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <cstddef>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fazorys {

namespace {

SaveFailure Failed(SaveFailure::Stage stage, int error)
{
    return {stage, qt_error_string(error)};
}

// Writes every byte to `fd`, or gives the reason of the first failed write.
// Qt's unbuffered write reports a write that fails after part of the data
// went out as a short count with no reason, so the descriptor is written here.
std::optional<SaveFailure> WriteAll(int fd, QByteArrayView bytes)
{
    const char *data = bytes.data();
    std::size_t left = static_cast<std::size_t>(bytes.size());
    while (left > 0) {
        const ssize_t n = ::write(fd, data, std::min<std::size_t>(left, 1 << 20));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Failed(SaveFailure::Stage::Write, errno);
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return std::nullopt;
}

// Runs `produce` with a writer to `fd`: the first failed write, if any.
std::optional<SaveFailure> Produce(int fd, const std::function<void(const SaveWriter &)> &produce)
{
    std::optional<SaveFailure> failure;
    const SaveWriter write = [&](QByteArrayView bytes) {
        if (!failure)
            failure = WriteAll(fd, bytes);
        return !failure;
    };
    try {
        produce(write);
    } catch (...) {
        if (!failure)
            throw;
    }
    return failure;
}

// A FIFO, a terminal or a device: written through, as a shell redirection
// would, so the node itself stays what it is.
std::optional<SaveFailure> WriteInPlace(const QByteArray &name, const std::function<void(const SaveWriter &)> &produce)
{
    const int fd = ::open(name.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return Failed(SaveFailure::Stage::Create, errno);
    std::optional<SaveFailure> failure;
    try {
        failure = Produce(fd, produce);
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0 && !failure && errno != EINTR)
        failure = Failed(SaveFailure::Stage::Write, errno);
    return failure;
}

// Gives the new file what the old one had. Root may give any owner; another
// user may keep the group where they belong to it, and otherwise the file is
// theirs, as any file they create. The mode goes last: a change of owner
// clears the set-user-ID and set-group-ID bits.
bool TakeOwnerAndMode(int fd, const struct stat &old)
{
    if (::fchown(fd, old.st_uid, old.st_gid) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

} // namespace

std::optional<SaveFailure> SaveFile(const QString &path, QByteArrayView bytes)
{
    return SaveFileFrom(path, [&](const SaveWriter &write) { write(bytes); });
}

std::optional<SaveFailure> SaveFileFrom(const QString &path, const std::function<void(const SaveWriter &)> &produce)
{
    if (path.isEmpty())
        return Failed(SaveFailure::Stage::Create, ENOENT);
    const QByteArray name = QFile::encodeName(path);

    struct stat old;
    const bool exists = ::stat(name.constData(), &old) == 0;
    if (!exists && errno != ENOENT)
        return Failed(SaveFailure::Stage::Create, errno); // a name too long, a file as a folder…
    if (exists) {
        if (S_ISDIR(old.st_mode))
            return Failed(SaveFailure::Stage::Create, EISDIR);
        // Root could write it, but its owner made it read-only for everyone.
        if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            return Failed(SaveFailure::Stage::Create, EACCES);
        if (::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) != 0)
            return Failed(SaveFailure::Stage::Create, errno);
        if (!S_ISREG(old.st_mode))
            return WriteInPlace(name, produce);
    }

    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return SaveFailure{SaveFailure::Stage::Create, file.errorString()};
    const int fd = file.handle();
    struct stat opened;
    if (::fstat(fd, &opened) != 0) {
        const int error = errno;
        file.cancelWriting();
        return Failed(SaveFailure::Stage::Create, error);
    }
    // An exception from `produce` leaves the new file unwritten: QSaveFile
    // removes it when it goes out of scope uncommitted.
    if (auto failure = Produce(fd, produce)) {
        file.cancelWriting();
        return failure;
    }
    // After the writes: a write by a process without CAP_FSETID clears the
    // set-user-ID and set-group-ID bits.
    const bool inPlace = exists && opened.st_dev == old.st_dev && opened.st_ino == old.st_ino;
    if (exists && !inPlace && !TakeOwnerAndMode(fd, old)) {
        const int error = errno;
        file.cancelWriting();
        return Failed(SaveFailure::Stage::Create, error);
    }
    // Some file systems report a full disk only when the data is flushed;
    // Qt's commit does not check that flush.
    if (::fsync(fd) != 0 && errno != EINVAL) {
        const int error = errno;
        file.cancelWriting();
        return Failed(SaveFailure::Stage::Write, error);
    }
    if (!file.commit())
        return SaveFailure{SaveFailure::Stage::Create, file.errorString()};
    return std::nullopt;
}

} // namespace fazorys

#pragma once

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>

namespace fazorys {

// Why a save failed.
struct SaveFailure
{
    enum class Stage {
        Create, // the file could not be made or put in place: nothing was written
        Write,  // a write fell short or the data did not reach the disk
    };
    Stage stage;
    QString reason; // the system's text, such as "No space left on device"
};

// Makes `bytes` the whole content of `path`, or fails and says why.
// - A new file, or an existing regular file, is written beside it and renamed
//   over it once every byte is on disk: on any failure an existing file keeps
//   its content. The new file takes the old one's permission bits and, where
//   the process may, its owner and group. A symbolic link is followed: its
//   target is replaced and the link stays. Other hard links to the old file
//   keep the old content.
// - Where the folder takes no new file, an existing file the process may write
//   is written in place (a failure then can leave part of it).
// - An existing file that is not a regular file (a FIFO, a device) is opened
//   and written in place, never replaced.
// - A folder, and a file whose permission bits let nobody write, are refused
//   (the latter with "Permission denied", also for root).
std::optional<SaveFailure> SaveFile(const QString &path, QByteArrayView bytes);

// Writes each piece of bytes as it is handed over; false once a write failed
// (the rest is not written).
using SaveWriter = std::function<bool(QByteArrayView bytes)>;

// As SaveFile, with the bytes written as `produce` forms them, so that they
// are never held whole. What `produce` throws leaves the file as a failed
// write would, and is thrown on, unless a write had failed first (that
// failure is then returned).
std::optional<SaveFailure> SaveFileFrom(const QString &path, const std::function<void(const SaveWriter &)> &produce);

} // namespace fazorys

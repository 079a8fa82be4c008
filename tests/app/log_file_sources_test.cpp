// What the log reader opens: regular files for the window, anything that
// reads to an end for the command line, and never a wait for a FIFO's writer
// in the window.
#include "file_bytes.h"
#include "special_files.h"

#include "app/log_file.h"
#include "text/errors.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace fazorys {
namespace {

using testing_support::FifoUnblocker;
using testing_support::MakeFifo;
using testing_support::SocketFile;
using testing_support::WriteBytes;

// The message of the error ReadLogFile throws, or "read: TEXT" when it reads.
std::string Outcome(const QString &path, LogSource source)
{
    try {
        return "read: " + ReadLogFile(path, kLogCapacity, source);
    } catch (const FileError &e) {
        return e.what();
    }
}

TEST(LogFileSources, WindowOpensRegularFilesOnly)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe.fzr");
    MakeFifo(fifo);
    const QString socket = dir.filePath("socket.fzr");
    SocketFile socketFile(socket);
    // Before anything is read the kind of file is known, so a FIFO without
    // a writer is refused at once instead of waiting for one.
    FifoUnblocker unblocker(fifo);
    const struct
    {
        const char *name;
        QString path;
        std::string reason;
    } cases[] = {
        {"Fifo", fifo, "Is a FIFO, not a regular file"},
        {"Device", "/dev/null", "Is a device, not a regular file"},
        {"Socket", socket, "Is a socket, not a regular file"},
        {"Directory", dir.path(), "Is a directory"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string expected = "Cannot open file \"" + c.path.toStdString() + "\". " + c.reason;
        EXPECT_EQ(Outcome(c.path, LogSource::RegularFileOnly), expected);
        try {
            ReadLogFile(c.path); // the default is the window's
            ADD_FAILURE() << "read";
        } catch (const FileError &e) {
            EXPECT_EQ(e.what(), expected);
        }
    }
}

TEST(LogFileSources, CommandLineReadsFifosAndDevicesToTheirEnd)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe.fzr");
    MakeFifo(fifo);
    const QString socket = dir.filePath("socket.fzr");
    SocketFile socketFile(socket);
    // The writer sends its lines in two parts, as a pipe may deliver them.
    std::thread writer([&] {
        QFile file(fifo);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        file.write("U1 3 4 k\nI1 -2");
        file.flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        file.write(" 0 k\n");
    });
    EXPECT_EQ(Outcome(fifo, LogSource::AnyFile), "read: U1 3 4 k\r\nI1 -2 0 k\r\n");
    writer.join();
    EXPECT_EQ(Outcome("/dev/null", LogSource::AnyFile), "read: ");
    // Endless devices end at their first NUL, or at the capacity.
    EXPECT_EQ(Outcome("/dev/zero", LogSource::AnyFile), "read: ");
    EXPECT_EQ(Outcome(dir.path(), LogSource::AnyFile),
              "Cannot open file \"" + dir.path().toStdString() + "\". Is a directory");
    EXPECT_EQ(Outcome(socket, LogSource::AnyFile),
              "Cannot open file \"" + socket.toStdString() + "\". Is a socket, not a regular file");
}

TEST(LogFileSources, RegularFilesOpenEitherWay)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("wektory.fzr");
    WriteBytes(path, "U1 3 4 k\r\n");
    // A link to a regular file is that file.
    ASSERT_TRUE(QFile::link(path, dir.filePath("link.fzr")));
    for (const LogSource source : {LogSource::RegularFileOnly, LogSource::AnyFile}) {
        EXPECT_EQ(Outcome(path, source), "read: U1 3 4 k\r\n");
        EXPECT_EQ(Outcome(dir.filePath("link.fzr"), source), "read: U1 3 4 k\r\n");
        const std::string missing = Outcome(dir.filePath("missing.fzr"), source);
        EXPECT_EQ(missing,
                  "Cannot open file \"" + dir.filePath("missing.fzr").toStdString() + "\". No such file or directory");
    }
}

} // namespace
} // namespace fazorys

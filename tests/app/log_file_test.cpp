#include "file_bytes.h"

#include "app/log_file.h"
#include "text/errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <csignal>
#include <unistd.h>

namespace fazorys {
namespace {

using testing_support::ReadBytes;
using testing_support::WriteBytes;

TEST(LogFile, RoundTripsTheFortyFiveByteExample)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("wektory.fzr");
    const std::string text = "U1 3 4 k\r\nU2 10 60 b\r\ns Ux U1 U2\r\nI1 -2 0 k\r\n";
    WriteLogFile(path, text);
    EXPECT_EQ(ReadBytes(path).size(), 45);
    EXPECT_EQ(ReadLogFile(path), text);
}

TEST(LogFile, ReadErrorsNameTheFile)
{
    QTemporaryDir dir;
    const struct
    {
        const char *name;
        QString path;
        std::string start;
    } cases[] = {
        {"Missing", dir.filePath("missing.fzr"), "Cannot open file \"" + dir.filePath("missing.fzr").toStdString() + "\". "},
        {"Folder", dir.path(), "Cannot open file \"" + dir.path().toStdString() + "\". "},
    };
    for (const auto &c : cases) {
        try {
            ReadLogFile(c.path);
            ADD_FAILURE() << c.name;
        } catch (const FileError &e) {
            EXPECT_EQ(std::string(e.what()).substr(0, c.start.size()), c.start) << c.name;
            EXPECT_GT(std::string(e.what()).size(), c.start.size()) << c.name << ": a reason follows";
        }
    }
}

TEST(LogFile, UnreadableFileIsAnOpenError)
{
    QTemporaryDir dir;
    QString path = dir.filePath("secret.fzr");
    WriteBytes(path, "U1 1 1\r\n");
    QFile::setPermissions(path, QFileDevice::WriteOwner);
    // Root reads every file whatever its permissions; a file that opens but
    // fails on reading takes the same road.
    if (geteuid() == 0)
        path = "/proc/self/mem";
    try {
        ReadLogFile(path);
        ADD_FAILURE() << "read " << path.toStdString();
    } catch (const FileError &e) {
        EXPECT_EQ(std::string(e.what()).rfind("Cannot open file \"", 0), 0u) << e.what();
    }
}

TEST(LogFile, SaveErrors)
{
    QTemporaryDir dir;
    try {
        WriteLogFile(dir.filePath("no/such/folder/x.fzr"), "U1 1 1\r\n");
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const FileError &e) {
        EXPECT_EQ(std::string(e.what()).rfind("Cannot create file \"", 0), 0u) << e.what();
    }
}

TEST(LogFile, FailedSaveLeavesTheOldFileAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("old.fzr");
    const QByteArray old = "U1 1 1\r\n";
    WriteBytes(path, old);
    // A file-size limit makes the write fall short part-way.
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit limit = saved;
    limit.rlim_cur = 4096;
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string big(100000, 'x');
    std::string message;
    try {
        WriteLogFile(path, big);
    } catch (const FileError &e) {
        message = e.what();
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(message, "Stream write error");
    EXPECT_EQ(ReadBytes(path), old);
}

} // namespace
} // namespace fazorys

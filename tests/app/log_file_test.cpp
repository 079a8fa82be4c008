#include "file_bytes.h"
#include "tests/support/file_faults.h"

#include "app/log_file.h"
#include "model/command_log.h"
#include "text/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace fazorys {
namespace {

using testing_support::FileSizeLimit;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

struct stat StatOf(const QString &path)
{
    struct stat st = {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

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
        {"Missing", dir.filePath("missing.fzr"),
         "Cannot open file \"" + dir.filePath("missing.fzr").toStdString() + "\". "},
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

TEST(LogFile, SaveErrorsGiveTheSystemsReason)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("folder");
    const QByteArray old = "U1 1 1\r\n";
    const QString readOnly = dir.filePath("read-only.fzr");
    WriteBytes(readOnly, old);
    // No write bit at all: its owner meant it to stay, so root is refused too.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    const QString longName = dir.filePath(QString(256, 'a'));
    const struct
    {
        const char *name;
        QString path;
        const char *reason;
    } cases[] = {
        {"MissingFolder", dir.filePath("no/such/folder/x.fzr"), "No such file or directory"},
        {"EmptyName", "", "No such file or directory"},
        {"LongName", longName, "File name too long"},
        {"Folder", dir.filePath("folder"), "Is a directory"},
        {"NobodyMayWrite", readOnly, "Permission denied"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            WriteLogFile(c.path, "U2 2 2\r\n");
            ADD_FAILURE() << "saved";
        } catch (const FileError &e) {
            const std::string path = c.path.isEmpty() ? "" : QFileInfo(c.path).absoluteFilePath().toStdString();
            EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + path + "\". " + c.reason);
        }
    }
    EXPECT_EQ(ReadBytes(readOnly), old);
    EXPECT_EQ(StatOf(readOnly).st_mode & 07777, 0444u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{"folder", "read-only.fzr"}));
}

TEST(LogFile, OddAndLargeFilesReadByTheRules)
{
    // Whatever a file holds, the reader gives the text of the log's reading
    // rules, or the capacity error; it never stops part-way or grows past
    // the capacity. The capacity here spans a few of the reader's 64 KiB
    // pieces, so long files cross them; the real one is checked through the
    // window.
    constexpr std::size_t capacity = 200000;
    std::string binary;
    for (int i = 1; i < 256; ++i)
        binary += static_cast<char>(i);
    std::string lateNul(100000, 'a');
    lateNul += '\0';
    lateNul += "b\r\n";
    std::string manyLines;
    for (int i = 0; i < 39000; ++i)
        manyLines += "k x\n"; // 195000 bytes once the breaks are CR LF
    const std::string longLine = "U1 " + std::string(150000, '7') + " 1";
    const std::string full(capacity, 'a');
    // Text of single bytes in UTF-16 (little-endian) with its byte-order mark:
    // twice the bytes for the same text, and a NUL byte in every character.
    const auto utf16 = [](const std::string &text) {
        std::string bytes = "\xff\xfe";
        for (const char c : text)
            bytes += {c, '\0'};
        return bytes;
    };
    const struct
    {
        const char *name;
        std::string bytes;
        bool tooLarge;
    } cases[] = {
        {"Binary", binary, false},
        {"InvalidUtf8", "U\xc3 1 2\r\nI\xe2\x82 3 4\r\n\xed\xa0\x80\xf4\x90\x80\x80", false},
        {"NulInALaterPiece", lateNul, false},
        {"MixedBreaks", "a\nb\rc\r\n\n\rd", false},
        {"ManyLines", manyLines, false},
        {"LongLine", longLine, false},
        {"AtCapacity", full, false},
        {"OverCapacity", full + "a", true},
        {"NulBeforeTheExcess", "a\r\n" + std::string(1, '\0') + full, false},
        {"BreaksGrowToCapacity", std::string(capacity / 2, '\n'), false},
        {"BreaksGrowPastCapacity", std::string(capacity / 2 + 1, '\n'), true},
        {"Utf8BomAtCapacity", "\xef\xbb\xbf" + full, false},
        {"Utf16AtCapacity", utf16(full), false},
        {"Utf16OverCapacity", utf16(full + "a"), true},
        {"Utf16OddByteOverCapacity", utf16(full) + "a", true},
        {"Utf16NulInALaterPiece", utf16(lateNul), false},
        {"Utf16NulBeforeTheExcess", utf16("a\r\n" + std::string(1, '\0') + full), false},
        {"Utf16BreaksGrowPastCapacity", utf16(std::string(capacity / 2 + 1, '\n')), true},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.name);
        WriteBytes(path, QByteArray(c.bytes.data(), static_cast<qsizetype>(c.bytes.size())));
        try {
            const std::string text = ReadLogFile(path, capacity);
            EXPECT_FALSE(c.tooLarge) << "read " << text.size() << " bytes";
            EXPECT_TRUE(text == LogTextFromFileBytes(c.bytes));
        } catch (const FileError &e) {
            EXPECT_TRUE(c.tooLarge) << e.what();
            EXPECT_EQ(std::string(e.what()), "Text exceeds memo capacity");
        }
    }
}

TEST(LogFile, FailedSaveLeavesTheOldFileAsItWas)
{
    // Texts just over the limit, one that a write buffer would hold whole,
    // and one far larger: each write falls short part-way.
    for (const std::size_t size : {std::size_t{4097}, std::size_t{6000}, std::size_t{100000}}) {
        QTemporaryDir dir;
        const QString path = dir.filePath("old.fzr");
        const QByteArray old = "U1 1 1\r\n";
        WriteBytes(path, old);
        std::string message;
        {
            FileSizeLimit limit(4096);
            ASSERT_TRUE(limit.set());
            try {
                WriteLogFile(path, std::string(size, 'x'));
            } catch (const FileError &e) {
                message = e.what();
            }
        }
        EXPECT_EQ(message, "Stream write error") << size;
        EXPECT_EQ(ReadBytes(path), old) << size;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.fzr"})
            << size << ": no half-written file is left beside it";
    }
}

TEST(LogFile, SaveKeepsTheModeAndOwnerOfTheOldFile)
{
    const bool root = geteuid() == 0;
    const struct
    {
        const char *name;
        mode_t mode;
        bool otherOwner; // owned by nobody:nogroup (only root can set that)
    } cases[] = {
        {"OwnerOnly", 0600, false},           {"GroupReadable", 0640, false}, {"OthersWriteOnly", 0402, false},
        {"SetUserId", 04755, false},          {"SetGroupId", 02775, false},   {"Sticky", 01666, false},
        {"OtherOwnerSetUserId", 04750, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (!root && (c.otherOwner || (c.mode & S_IWUSR) == 0))
            continue; // only root may give the file away or write where its owner may not
        QTemporaryDir dir;
        const QString path = dir.filePath("old.fzr");
        WriteBytes(path, "U1 1 1\r\n");
        const QByteArray name = QFile::encodeName(path);
        if (c.otherOwner) {
            ASSERT_EQ(::chown(name.constData(), 65534, 65534), 0);
        }
        ASSERT_EQ(::chmod(name.constData(), c.mode), 0);
        const struct stat before = StatOf(path);

        WriteLogFile(path, "U2 2 2\r\n");
        EXPECT_EQ(ReadBytes(path), "U2 2 2\r\n");
        const struct stat after = StatOf(path);
        EXPECT_EQ(after.st_mode & 07777, c.mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
    }
}

TEST(LogFile, FilesThatAreNoRegularFilesAreWrittenInPlace)
{
    QTemporaryDir dir;
    const std::string text = "U1 3 4 k\r\n";

    // A FIFO: the reader gets the log, and the FIFO stays.
    const QString fifo = dir.filePath("pipe.fzr");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    try {
        WriteLogFile(fifo, text);
    } catch (const FileError &e) {
        ADD_FAILURE() << e.what();
    }
    char buffer[64] = {};
    const ssize_t n = ::read(reader, buffer, sizeof buffer);
    ::close(reader);
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(std::max<ssize_t>(n, 0))), text);
    EXPECT_TRUE(S_ISFIFO(StatOf(fifo).st_mode));

    // Devices of our own (the kernel's null and full devices), never the
    // system's: the node stays, and a device that takes nothing fails.
    if (geteuid() != 0)
        GTEST_SKIP() << "only root makes device nodes";
    const struct
    {
        const char *name;
        unsigned minor;
        bool fails;
    } devices[] = {{"null", 3, false}, {"full", 7, true}};
    for (const auto &d : devices) {
        SCOPED_TRACE(d.name);
        const QString path = dir.filePath(d.name);
        ASSERT_EQ(::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, d.minor)), 0);
        std::string message;
        try {
            WriteLogFile(path, text);
        } catch (const FileError &e) {
            message = e.what();
        }
        EXPECT_EQ(message, d.fails ? "Stream write error" : "");
        EXPECT_TRUE(S_ISCHR(StatOf(path).st_mode));
        EXPECT_EQ(StatOf(path).st_rdev, makedev(1, d.minor));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{"full", "null", "pipe.fzr"}))
        << "nothing written beside them";
}

TEST(LogFile, SaveReplacesTheNameNotTheLinks)
{
    // A symbolic link is followed: its target gets the log and the link
    // stays. The save writes a new file under the name, so another hard link
    // keeps the old content.
    QTemporaryDir dir;
    const QByteArray old = "U1 1 1\r\n";
    WriteBytes(dir.filePath("target.fzr"), old);
    ASSERT_EQ(::symlink("target.fzr", QFile::encodeName(dir.filePath("link.fzr")).constData()), 0);
    WriteLogFile(dir.filePath("link.fzr"), "U2 2 2\r\n");
    EXPECT_TRUE(S_ISLNK(StatOf(dir.filePath("link.fzr")).st_mode));
    EXPECT_EQ(ReadBytes(dir.filePath("target.fzr")), "U2 2 2\r\n");

    ASSERT_EQ(::link(QFile::encodeName(dir.filePath("target.fzr")).constData(),
                     QFile::encodeName(dir.filePath("hard.fzr")).constData()),
              0);
    WriteLogFile(dir.filePath("target.fzr"), "U3 3 3\r\n");
    EXPECT_EQ(ReadBytes(dir.filePath("target.fzr")), "U3 3 3\r\n");
    EXPECT_EQ(ReadBytes(dir.filePath("hard.fzr")), "U2 2 2\r\n");
}

// Runs the rest of a scope as the user nobody (effective user ID only), so
// that folder permissions apply to a test run by root.
class AsNobody
{
public:
    AsNobody() { m_switched = geteuid() == 0 && ::seteuid(65534) == 0; }
    ~AsNobody()
    {
        if (m_switched)
            (void)::seteuid(0);
    }
    AsNobody(const AsNobody &) = delete;
    AsNobody &operator=(const AsNobody &) = delete;

private:
    bool m_switched = false;
};

TEST(LogFile, WritableFileInAFolderWeMayNotWriteIsSavedInPlace)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("shared.fzr");
    WriteBytes(path, "U1 1 1\r\n");
    const QByteArray name = QFile::encodeName(path);
    ASSERT_EQ(::chmod(name.constData(), 0666), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0555), 0);
    const ino_t inode = StatOf(path).st_ino;
    std::string message;
    {
        AsNobody nobody;
        try {
            WriteLogFile(path, "U2 2 2\r\n");
        } catch (const FileError &e) {
            message = e.what();
        }
    }
    ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
    EXPECT_EQ(message, "");
    EXPECT_EQ(ReadBytes(path), "U2 2 2\r\n");
    EXPECT_EQ(StatOf(path).st_ino, inode) << "written in place";
}

} // namespace
} // namespace fazorys

#include "file_bytes.h"

#include "app/log_file.h"
#include "model/command_log.h"
#include "text/errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <sys/resource.h>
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

// Sets a limit on the size of the files this process writes, with SIGXFSZ
// ignored so an oversized write fails instead of killing the process, and
// puts both back however the test ends.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = m_saved;
        limit.rlim_cur = m_saved.rlim_max == RLIM_INFINITY ? bytes : std::min(bytes, m_saved.rlim_max);
        m_set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    bool set() const { return m_set; }

private:
    struct rlimit m_saved;
    void (*m_handler)(int);
    bool m_set = false;
};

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

} // namespace
} // namespace fazorys

// Files from e-mail and the web, opened through the window: none may hang it,
// and one that cannot be read changes nothing.
#include "file_bytes.h"
#include "special_files.h"
#include "window_fixture.h"

#include "model/command_log.h"

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include <unistd.h>

namespace fazorys {
namespace {

using testing_support::FifoUnblocker;
using testing_support::MakeFifo;
using testing_support::SocketFile;
using testing_support::WriteBytes;

class HostileFilesTest : public MainWindowTest
{
protected:
    void Open(const QString &path)
    {
        form->setFileChoosers([path] { return path; }, [path] { return path; });
        QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
        QApplication::processEvents();
    }
    QTemporaryDir dir;
};

TEST_F(HostileFilesTest, FailedOpensChangeNothing)
{
    Type("U1 3 4");
    const QString log = Log(), listing = Listing();
    QDir(dir.path()).mkdir("folder");
    WriteBytes(dir.filePath("huge.fzr"), QByteArray(static_cast<qsizetype>(kLogCapacity) + 1, 'a'));
    if (geteuid() != 0) {
        WriteBytes(dir.filePath("secret.fzr"), "U2 1 1\r\n");
        QFile::setPermissions(dir.filePath("secret.fzr"), QFileDevice::WriteOwner);
    }
    // The window opens regular files only: a FIFO without a writer would
    // hold it for ever (the unblocker ends such a wait, so it shows as a
    // wrong result instead of a hang).
    MakeFifo(dir.filePath("pipe.fzr"));
    FifoUnblocker unblocker(dir.filePath("pipe.fzr"));
    SocketFile socket(dir.filePath("socket.fzr"));
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    const struct
    {
        const char *name;
        QString path;
        QString message;
    } cases[] = {
        {"Missing", dir.filePath("missing.fzr"), "Cannot open file \""},
        {"Folder", dir.filePath("folder"), "Cannot open file \""},
        {"Fifo", dir.filePath("pipe.fzr"), "Cannot open file \"" + dir.filePath("pipe.fzr") + "\". Is a FIFO"},
        {"Device", "/dev/null", "Cannot open file \"/dev/null\". Is a device"},
        {"Socket", dir.filePath("socket.fzr"), "Cannot open file \"" + dir.filePath("socket.fzr") + "\". Is a socket"},
        // The real capacity, end to end; the reader's own test uses a small one.
        {"OverCapacity", dir.filePath("huge.fzr"), "Text exceeds memo capacity."},
        // Root reads any file: one that opens but fails on reading stands in.
        {"Unreadable", geteuid() == 0 ? QString("/proc/self/mem") : dir.filePath("secret.fzr"), "Cannot open file \""},
    };
    // One error box a file, and no question: nothing is cleared before the
    // file is read.
    BoxAnswerer boxes(QStringList(static_cast<qsizetype>(std::size(cases)), "OK"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype shown = boxes.boxes().size();
        Open(c.path);
        ASSERT_EQ(boxes.boxes().size(), shown + 1);
        const QString &text = boxes.boxes().last().text;
        EXPECT_TRUE(text.startsWith(c.message)) << text.toStdString();
        EXPECT_EQ(Log(), log);
        EXPECT_EQ(Listing(), listing);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before)
        << "no file written";
}

TEST_F(HostileFilesTest, TenMegabyteWordShowsAShortBox)
{
    // The box quotes the word; laid out whole it would hold the window for
    // minutes, so its middle is left out. The log keeps the line as read.
    const QString path = dir.filePath("long.fzr");
    const std::string word(10 * 1024 * 1024, 'x');
    WriteBytes(path, QByteArray::fromStdString("U1 " + word + " 1\r\n"));
    BoxAnswerer boxes({"&Yes", "OK"});
    Open(path);
    ASSERT_EQ(boxes.boxes().size(), 2);
    const QString &text = boxes.boxes()[1].text;
    EXPECT_LE(text.size(), 401);
    EXPECT_TRUE(text.startsWith("'xxxxxxxx")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("xxxxxxxx' is not a valid floating point value.")) << text.toStdString();
    EXPECT_EQ(Log().size(), static_cast<qsizetype>(word.size()) + 6) << "U1 WORD 1 and its break";
    EXPECT_TRUE(Listing().isEmpty());
}

TEST_F(HostileFilesTest, MillionLinesOpenWhole)
{
    const QString path = dir.filePath("million.fzr");
    QByteArray bytes;
    for (int i = 0; i < 500000; ++i)
        bytes += "U1 3 4\r\nk U1\r\n";
    WriteBytes(path, bytes + "U2 1 1\r\n");
    BoxAnswerer boxes({"&Yes"});
    Open(path);
    EXPECT_EQ(boxes.boxes().size(), 1) << "the question, and no error";
    EXPECT_EQ(form->Memo1->lineCount(), 1000001) << "every line of the file";
    EXPECT_EQ(Listing(), "U2=\n(1.00,1.00)\n1.41* e^j 45.00");
}

} // namespace
} // namespace fazorys

// Runs the real binary with two outputs that name one file in different ways:
// the run is refused before anything is read or written.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QStringList Entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden);
}

TEST(OutputPaths, OutputsNamingOneFileAreRefusedBeforeAnythingRuns)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    // A link to a file that does not exist yet: it names a.svg all the same.
    ASSERT_TRUE(QFile::link("a.svg", dir.filePath("link.svg")));
    const QString absolute = dir.filePath("a.pdf");
    const struct
    {
        const char *name;
        QStringList args;
        QString message;
    } cases[] = {
        {"SaveAndExport", {"--save", "x.png", "--export", "x.png"}, "--export x.png and --save x.png"},
        {"ExportAndWaveform",
         {"--export", "a.svg", "--waveform-export", "sub/../a.svg"},
         "--export a.svg and --waveform-export sub/../a.svg"},
        {"RepeatedExport", {"--export", "a.svg", "--export", "./a.svg"}, "--export a.svg and --export ./a.svg"},
        {"ThroughALink",
         {"--waveform-export", "a.svg", "--export", "link.svg"},
         "--export link.svg and --waveform-export a.svg"},
        {"AbsoluteAndRelative",
         {"--save", "a.pdf", "--export", absolute},
         "--export " + absolute + " and --save a.pdf"},
        {"StandardOutputTwice", {"--save", "-", "--save", "-"}, "--save - and --save -"},
    };
    const QStringList before = Entries(dir.path());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QProcess process;
        process.setWorkingDirectory(dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LC_ALL", "C");
        process.setProcessEnvironment(env);
        // FILE is missing: a run that got as far as reading it would say so.
        process.start(FAZORYS_BINARY, c.args + QStringList{"missing.fzr"});
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 2);
        EXPECT_EQ(process.readAllStandardError().toStdString(),
                  "fazorys: " + c.message.toStdString() + " name the same file\n");
        EXPECT_EQ(process.readAllStandardOutput().toStdString(), "");
        EXPECT_EQ(Entries(dir.path()), before);
    }
}

} // namespace

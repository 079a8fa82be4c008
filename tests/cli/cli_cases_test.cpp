// Runs the real binary for every folder under cases/:
//   args             one argument per line; @OUT@ stands for a fresh folder
//   env              optional VAR=value lines (LC_ALL=C unless given)
//   stdin            optional bytes for standard input
//   expected_status  the exit status
//   expected_stdout  optional: standard output, exactly
//   expected_stderr  optional: standard error, exactly
//   file_size_limit  optional: the most bytes the binary may write to a file,
//                    with SIGXFSZ ignored so a longer write fails
//   before/          optional: files put into @OUT@ before the run
//   after/           optional: what @OUT@ holds after it, byte for byte and
//                    nothing else
// The binary runs in the case's folder, so args may name its input files.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList Lines(const QString &path)
{
    QStringList lines = QString::fromUtf8(ReadAll(path)).split('\n');
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The case folders as the build found them.
std::vector<std::string> CaseNames()
{
    std::vector<std::string> names;
    for (const QString &name : QString(FAZORYS_CASES).split(',', Qt::SkipEmptyParts))
        names.push_back(name.toStdString());
    return names;
}

class CliCase : public testing::TestWithParam<std::string>
{
};

TEST_P(CliCase, MatchesExpectedOutput)
{
    const QString dir = QString(FAZORYS_CASES_DIR) + "/" + QString::fromStdString(GetParam());
    ASSERT_TRUE(QFileInfo(dir).isDir()) << "the case folder is gone; rebuild to refresh the list";
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());

    QStringList args = Lines(dir + "/args");
    for (QString &arg : args)
        arg.replace("@OUT@", out.path());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.insert("LC_ALL", "C");
    for (const QString &line : Lines(dir + "/env"))
        env.insert(line.section('=', 0, 0), line.section('=', 1));

    for (const QString &name : QDir(dir + "/before").entryList(QDir::Files | QDir::Hidden))
        ASSERT_TRUE(QFile::copy(dir + "/before/" + name, out.filePath(name))) << name.toStdString();

    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(dir);
    if (QFile::exists(dir + "/file_size_limit")) {
        const rlim_t limit = QString::fromUtf8(ReadAll(dir + "/file_size_limit")).trimmed().toULongLong();
        process.setChildProcessModifier([limit] {
            std::signal(SIGXFSZ, SIG_IGN);
            struct rlimit r;
            getrlimit(RLIMIT_FSIZE, &r);
            r.rlim_cur = limit;
            setrlimit(RLIMIT_FSIZE, &r);
        });
    }
    process.start(FAZORYS_BINARY, args);
    ASSERT_TRUE(process.waitForStarted());
    if (QFile::exists(dir + "/stdin"))
        process.write(ReadAll(dir + "/stdin"));
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(60000));

    const QByteArray stdoutBytes = process.readAllStandardOutput();
    const QByteArray stderrBytes = process.readAllStandardError();
    const int expectedStatus = QString::fromUtf8(ReadAll(dir + "/expected_status")).trimmed().toInt();
    EXPECT_EQ(process.exitCode(), expectedStatus) << stderrBytes.toStdString();
    if (QFile::exists(dir + "/expected_stdout")) {
        EXPECT_EQ(stdoutBytes.toStdString(), ReadAll(dir + "/expected_stdout").toStdString());
    }
    if (QFile::exists(dir + "/expected_stderr")) {
        EXPECT_EQ(stderrBytes.toStdString(), ReadAll(dir + "/expected_stderr").toStdString());
    }
    if (QFileInfo::exists(dir + "/after")) {
        const QStringList expected = QDir(dir + "/after").entryList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), expected);
        for (const QString &name : expected)
            EXPECT_EQ(ReadAll(out.filePath(name)), ReadAll(dir + "/after/" + name)) << name.toStdString();
    }
    // Every file an expected_files line names must have been written.
    for (const QString &name : Lines(dir + "/expected_files")) {
        const QString path = out.path() + "/" + name;
        EXPECT_TRUE(QFile::exists(path)) << name.toStdString();
        EXPECT_GT(QFile(path).size(), 0) << name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CliCase, testing::ValuesIn(CaseNames()),
                         [](const testing::TestParamInfo<std::string> &info) {
                             std::string name = info.param;
                             for (char &c : name)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

} // namespace

namespace {

// On a terminal the listing cannot send it control sequences: the same
// listing that goes raw into a pipe (the case folder above) comes written out.
TEST(CliTerminal, ListingOnATerminalShowsControlsWrittenOut)
{
    if (QStandardPaths::findExecutable("script").isEmpty())
        GTEST_SKIP() << "no script(1) to give the program a terminal";
    const QString folder = QStringLiteral(FAZORYS_CASES_DIR "/control_characters_in_names_and_words");
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start("script", {"-qec", QStringLiteral(FAZORYS_BINARY " --listing input.fzr 2>/dev/null"), "/dev/null"});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QByteArray shown = process.readAllStandardOutput();
    EXPECT_TRUE(shown.contains("U\\x1B]0;x\\x07=")) << shown.toStdString();
    EXPECT_FALSE(shown.contains('\x1b')) << "no raw escape reaches the terminal";
    EXPECT_EQ(process.exitCode(), 1);
}

} // namespace

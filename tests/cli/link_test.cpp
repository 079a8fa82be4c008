// Links made by the real binary and opened by it again: over every case
// folder with a log, `--link` then the link as FILE gives the state the log
// file gives; a link that cannot be read changes nothing and says why.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

// A link travels between runs as text: one run prints it with --link, and the trimmed output
// becomes the FILE argument of the next. Fazorys starts each run and returns its status and both
// streams in a Result. Lines and SettingsOptions pull from a case folder the environment and the
// options that have to be repeated in each run. Most expectations compare two runs with each other
// rather than with stored text, so they hold whatever the listing or JSON looks like.
struct Result
{
    int status;
    QByteArray out, err;
};

// Entries of `env` go in after LC_ALL, so a case can replace the C locale. Standard input is
// closed at once, so a run that reads it meets its end.
Result Fazorys(const QStringList &args, const QString &dir, const QStringList &env = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("LC_ALL", "C");
    // Splits at the first '=' only: "A=b=c" sets A to "b=c".
    for (const QString &line : env)
        environment.insert(line.section('=', 0, 0), line.section('=', 1));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(dir);
    process.start(FAZORYS_BINARY, args);
    process.closeWriteChannel();
    // Not fatal, as an ASSERT cannot be used in a function that returns a value; after a timeout
    // the caller still gets a Result.
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

QStringList Lines(const QString &path)
{
    QFile file(path);
    // A missing file reads as no lines, so callers can ask for the optional env file without
    // checking for it.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    return lines;
}

// The options of a case's arguments that set the panel or the replay.
QStringList SettingsOptions(const QStringList &args)
{
    const QStringList flags = {"--grid", "--axes", "--labels", "--fit"};
    const QStringList valued = {"--grid-step", "--scale-u", "--scale-i", "--answer"};
    QStringList settings;
    // A value is not skipped after it is copied, only looked at again as an option. {"--export",
    // "p.png", "--grid", "--scale-u", "5"} gives {"--grid", "--scale-u", "5"}; a valued option at
    // the very end is dropped.
    for (int k = 0; k < args.size(); ++k) {
        if (flags.contains(args[k]))
            settings << args[k];
        else if (valued.contains(args[k]) && k + 1 < args.size())
            settings << args[k] << args[k + 1];
    }
    return settings;
}

TEST(CliLink, OpensAsTheLogFileDoesOverEveryCase)
{
    const QDir cases(FAZORYS_CASES_DIR);
    int tried = 0;
    for (const QString &name : cases.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString dir = cases.filePath(name);
        if (!QFile::exists(dir + "/input.fzr"))
            continue;
        SCOPED_TRACE(name.toStdString());
        const QStringList settings = SettingsOptions(Lines(dir + "/args"));
        // A C refused mid-replay leaves a log that is no longer the file's,
        // and the link carries that log, as a save would.
        if (settings.contains("no"))
            continue;
        const QStringList env = Lines(dir + "/env");
        // This run on the log file is the reference; all three runs share folder and environment,
        // so only the source of the diagram differs.
        const Result file = Fazorys(QStringList{"input.fzr", "--json"} << settings, dir, env);
        const Result made = Fazorys(QStringList{"input.fzr", "--link"} << settings, dir, env);
        ASSERT_TRUE(made.out.startsWith("http://127.0.0.1:8000/#v1=")) << made.out.toStdString();
        ASSERT_TRUE(made.out.endsWith("\n"));
        // --fit is in the link already, as the scales it fitted.
        QStringList replay = settings;
        replay.removeAll("--fit");
        const Result opened = Fazorys(QStringList{QString::fromUtf8(made.out.trimmed()), "--json"} << replay, dir, env);
        // The status is compared, not required to be 0, so cases whose log makes the program fail
        // count as well.
        EXPECT_EQ(opened.status, file.status);
        EXPECT_EQ(opened.out.toStdString(), file.out.toStdString());
        ++tried;
    }
    // Without this the test would pass having compared nothing, for instance if no folder held an
    // input.fzr.
    EXPECT_GT(tried, 0);
}

TEST(CliLink, SettingsOnTheCommandLineWinAndThePageAddressIsAnOption)
{
    const QString dir = QStringLiteral(FAZORYS_CASES_DIR "/u1_with_grid_and_axes");
    // The page address brings a fragment of its own, "#old", which the link's "#v1=" has to
    // replace.
    const Result made = Fazorys({"input.fzr", "--link", "--grid", "--scale-u", "2", "--page-url",
                                 "https://teacher.example/fazorys/index.html#old"},
                                dir);
    ASSERT_TRUE(made.out.startsWith("https://teacher.example/fazorys/index.html#v1=")) << made.out.toStdString();
    const QString link = QString::fromUtf8(made.out.trimmed());
    // Here --scale-u 5 must beat the 2 stored in the link, --axes adds to it, and the grid comes
    // from the link alone.
    const Result mine = Fazorys({link, "--listing", "--scale-u", "5", "--axes"}, dir);
    const Result expected = Fazorys({"input.fzr", "--listing", "--grid", "--axes", "--scale-u", "5"}, dir);
    EXPECT_EQ(mine.out.toStdString(), expected.out.toStdString());
    // The link made from a link carries the settings it was opened with.
    const Result again = Fazorys({link, "--link"}, dir);
    EXPECT_EQ(Fazorys({QString::fromUtf8(again.out.trimmed()), "--listing"}, dir).out,
              Fazorys({link, "--listing"}, dir).out);
}

TEST(CliLink, ABadLinkChangesNothingAndSaysWhy)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    // Each link fails at a different stage: '+' is outside the base64url alphabet, "AAAA" decodes
    // but does not inflate, v7 is an unknown format, and "#top" has no version mark.
    const struct
    {
        const char *url;
        const char *message;
    } cases[] = {
        {"http://127.0.0.1:8000/#v1=ab+c", "fazorys: The link is damaged: its text is not base64url\n"},
        {"http://127.0.0.1:8000/#v1=AAAA", "fazorys: The link is damaged: its data does not inflate\n"},
        {"https://h/#v7=AAAA", "fazorys: The link was made by a newer Fazorys (format v7); this one reads v1\n"},
        {"file:///tmp/index.html#top",
         "fazorys: The link holds no Fazorys diagram: its fragment does not start with v1=\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        // The --save gives the run something to write, so a link wrongly accepted would leave
        // saved.fzr behind.
        const Result run = Fazorys({c.url, "--save", out.filePath("saved.fzr")}, out.path());
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.toStdString(), c.message);
        EXPECT_FALSE(QFile::exists(out.filePath("saved.fzr")));
    }
}

TEST(CliLink, AFileNamedLikeALinkIsStillAFile)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    // "http:" and "h" become real folders and "#v1=x" the file's name, so the argument below is a
    // valid relative path as well as link-like text.
    ASSERT_TRUE(QDir(out.path()).mkpath("http:/h"));
    QFile file(out.filePath("http:/h/#v1=x"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("U1 3 4 k\r\n");
    file.close();
    const Result run = Fazorys({"http:/h/#v1=x", "--listing"}, out.path());
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // U1 can only come from the file's content, which shows that the argument was opened and not
    // decoded.
    EXPECT_TRUE(run.out.startsWith("U1=")) << run.out.toStdString();
}

} // namespace

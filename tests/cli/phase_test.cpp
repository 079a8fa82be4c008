// The real binary with --phase: the instant drawn in every file of --export
// and --waveform-export, whole turns more or less giving the same files, and
// what is no finite number, or no output, refused before anything is written.
#include "tests/cli/binary_run.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using fazorys::cli_testing::Entries;
using fazorys::cli_testing::ReadAll;
using fazorys::cli_testing::RunBinary;

TEST(CliPhase, WholeTurnsMoreOrLessWriteTheSameFiles)
{
    QTemporaryDir dir;
    QFile log(dir.filePath("in.fzr"));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.write("U1 3 4\nI1 1 -2\nU2 2 120 b\nT U2 U1\n");
    log.close();
    const auto run = [&](const QString &phase, const QString &tag) {
        QStringList args = {"--grid", "--axes", "--labels", "--size", "301x201", "--waveform-size", "300x200"};
        if (!phase.isNull())
            args << ("--phase=" + phase);
        args << "--export" << tag + ".png"
             << "--export" << tag + ".svg"
             << "--waveform-export" << tag + "_w.png"
             << "--waveform-export" << tag + "_w.svg"
             << "in.fzr";
        return RunBinary(dir.path(), args);
    };
    ASSERT_EQ(run("22.5", "at"), 0);
    EXPECT_TRUE(ReadAll(dir.filePath("at.svg")).contains("\u03c9t = 22.5\u00b0"));
    for (const char *same : {"1102.5", "-337.5", "2.25e1", " -697.5 "}) {
        SCOPED_TRACE(same);
        ASSERT_EQ(run(same, "same"), 0);
        for (const char *file : {".png", ".svg", "_w.png", "_w.svg"})
            EXPECT_EQ(ReadAll(dir.filePath(QString("same") + file)), ReadAll(dir.filePath(QString("at") + file)))
                << file;
    }
    // Without --phase no instant is drawn: another picture, no corner text.
    ASSERT_EQ(run(QString(), "still"), 0);
    EXPECT_FALSE(ReadAll(dir.filePath("still.svg")).contains("\u03c9t"));
    for (const char *file : {".png", "_w.png", "_w.svg"})
        EXPECT_NE(ReadAll(dir.filePath(QString("still") + file)), ReadAll(dir.filePath(QString("at") + file))) << file;
}

TEST(CliPhase, WhatIsNoFiniteNumberOrNoOutputIsRefusedBeforeAnythingIsWritten)
{
    QTemporaryDir dir;
    const QByteArray notANumber = "fazorys: --phase wants a finite number of degrees, for example 135 or -22.5\n";
    const struct
    {
        QStringList args;
        QByteArray message;
    } cases[] = {
        {{"--phase", "abc"}, notANumber}, {{"--phase", "22,5"}, notANumber}, // the point in every locale
        {{"--phase", "inf"}, notANumber}, {{"--phase", "-inf"}, notANumber},
        {{"--phase", "nan"}, notANumber}, {{"--phase", "1e400"}, notANumber},
        {{"--phase", ""}, notANumber},    {{"--phase"}, "fazorys: Missing value after '--phase'.\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QByteArray errors;
        EXPECT_EQ(
            RunBinary(dir.path(), QStringList{"--export", "a.png", "--waveform-export", "w.svg"} + c.args, &errors), 2);
        EXPECT_EQ(errors, c.message);
        EXPECT_EQ(Entries(dir.path()), QStringList());
    }
    // Without an output option it would open a window, which takes no instant.
    QByteArray errors;
    EXPECT_EQ(RunBinary(dir.path(), {"--phase", "135"}, &errors), 2);
    EXPECT_EQ(errors, "fazorys: --phase needs an output option such as --export (see fazorys --help)\n");
    QByteArray help;
    EXPECT_EQ(RunBinary(dir.path(), {"--help"}, nullptr, &help), 0);
    EXPECT_TRUE(help.contains("--phase <DEG>"));
}

} // namespace

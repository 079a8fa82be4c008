// The real binary's words drawn into pictures, in the language --lang or the
// environment gives: the angle marker's "(poj.)" is "(cap.)" in English, and
// nothing else a picture, a listing or the JSON holds changes with it (but
// for a Polish error message: the full_table cases).
#include "tests/cli/binary_run.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using fazorys::cli_testing::ReadAll;
using fazorys::cli_testing::RunBinary;

TEST(CliLanguage, TheMarkersWordFollowsLangOrTheEnvironment)
{
    QTemporaryDir dir;
    QFile log(dir.filePath("in.fzr"));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.write("U 230 0 b\nI 10 30 b\n"); // the current leads: capacitive
    log.close();
    const struct
    {
        QStringList args;
        QStringList environment;
        const char *word;
    } cases[] = {
        {{}, {}, "(poj.)"}, // LC_ALL=C
        {{}, {"LC_ALL=", "LC_MESSAGES=", "LANG=en_US.UTF-8"}, "(cap.)"},
        {{}, {"LC_ALL=", "LC_MESSAGES=", "LANG=en_US.UTF-8", "LANGUAGE=pl"}, "(poj.)"},
        {{}, {"LC_ALL=C", "LANGUAGE=en"}, "(poj.)"},
        {{}, {"LC_ALL=pl_PL.UTF-8"}, "(poj.)"},
        {{"--lang", "en"}, {}, "(cap.)"},
        {{"--lang=EN"}, {"LC_ALL=pl_PL.UTF-8"}, "(cap.)"},
        {{"--lang", "pl"}, {"LC_ALL=", "LANG=en_GB.UTF-8"}, "(poj.)"},
    };
    QByteArray json[2]; // under the point's locales and the comma's
    for (const auto &c : cases) {
        SCOPED_TRACE((c.args + c.environment).join(' ').toStdString());
        QFile::remove(dir.filePath("x.svg"));
        QByteArray out;
        ASSERT_EQ(RunBinary(dir.path(), c.args + QStringList{"--angle", "U,I", "--export", "x.svg", "--json", "in.fzr"},
                            nullptr, &out, c.environment),
                  0);
        const QByteArray svg = ReadAll(dir.filePath("x.svg"));
        EXPECT_TRUE(svg.contains(c.word));
        EXPECT_FALSE(svg.contains(QByteArray(c.word) == "(poj.)" ? "(cap.)" : "(poj.)"));
        // The JSON is the same in every language; the locale gives its
        // listing's separator.
        QByteArray &same = json[c.environment.contains("LC_ALL=pl_PL.UTF-8") ? 1 : 0];
        if (same.isEmpty())
            same = out;
        EXPECT_EQ(out, same);
        EXPECT_TRUE(out.contains("\"character\": \"poj.\""));
    }
}

TEST(CliLanguage, AnUnknownLanguageIsRefusedAndTheWindowWaitsForItsOwnChoice)
{
    QTemporaryDir dir;
    QByteArray errors;
    EXPECT_EQ(RunBinary(dir.path(), {"--lang", "fr", "--listing"}, &errors), 2);
    EXPECT_EQ(errors, "fazorys: --lang wants pl or en\n");
    EXPECT_EQ(RunBinary(dir.path(), {"--lang", "en"}, &errors), 2);
    EXPECT_TRUE(errors.contains("--lang needs an output option")) << errors.toStdString();
}

} // namespace

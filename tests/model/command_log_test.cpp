#include "model/command_log.h"

#include <gtest/gtest.h>

namespace fazorys {
namespace {

using Lines = std::vector<std::string>;

TEST(CommandLog, AppendEndsEveryLineWithCrLf)
{
    CommandLog log;
    EXPECT_EQ(log.LineCount(), 0u);
    for (const char *line : {"U1 3 4 k", "U2 10 60 b", "s Ux U1 U2", "I1 -2 0 k"})
        log.Append(line);
    EXPECT_EQ(log.Text(), "U1 3 4 k\r\nU2 10 60 b\r\ns Ux U1 U2\r\nI1 -2 0 k\r\n");
    EXPECT_EQ(log.Text().size(), 45u);
    EXPECT_EQ(log.LineCount(), 4u);
    EXPECT_EQ(log.Line(2), "s Ux U1 U2");
    EXPECT_EQ(log.Line(4), "");
}

TEST(CommandLog, EmptyAndBlankLinesAreLines)
{
    CommandLog log;
    log.Append("");
    log.Append("  ");
    EXPECT_EQ(log.Text(), "\r\n  \r\n");
    EXPECT_EQ(log.Lines(), (Lines{"", "  "}));
}

TEST(CommandLog, LastLineWithoutBreakKeepsItsForm)
{
    CommandLog log;
    log.SetText("U1 1 1\r\nU2 2 2");
    EXPECT_EQ(log.LineCount(), 2u);
    log.Append("U3 3 3");
    EXPECT_EQ(log.Text(), "U1 1 1\r\nU2 2 2\r\nU3 3 3");
    EXPECT_EQ(log.Lines(), (Lines{"U1 1 1", "U2 2 2", "U3 3 3"}));
    // An empty line only completes the break of the line before it.
    log.Append("");
    EXPECT_EQ(log.Text(), "U1 1 1\r\nU2 2 2\r\nU3 3 3\r\n");
    EXPECT_EQ(log.LineCount(), 3u);
    log.Append("x");
    EXPECT_EQ(log.Line(3), "x");
    log.Clear();
    EXPECT_EQ(log.Text(), "");
    EXPECT_EQ(log.LineCount(), 0u);
}

TEST(LogFileText, ReadingRules)
{
    const struct
    {
        const char *name;
        std::string bytes;
        std::string text;
        Lines lines;
    } cases[] = {
        {"CrLf", "a\r\nb\r\n", "a\r\nb\r\n", {"a", "b"}},
        {"LfOnly", "a\nb\n", "a\r\nb\r\n", {"a", "b"}},
        {"CrOnly", "a\rb", "a\r\nb", {"a", "b"}},
        {"LfCrIsTwoBreaks", "a\n\rb", "a\r\n\r\nb", {"a", "", "b"}},
        {"NoFinalBreak", "a\r\nb", "a\r\nb", {"a", "b"}},
        {"EmptyFile", "", "", {}},
        {"OnlyABreak", "\n", "\r\n", {""}},
        {"NulEndsText", std::string("a\nb\0c\nd", 7), "a\r\nb", {"a", "b"}},
        {"Utf8Kept", "Uą 1 2\n", "Uą 1 2\r\n", {"Uą 1 2"}},
        {"Windows1250Decoded", "U\xb9 1 2\r\n", "Uą 1 2\r\n", {"Uą 1 2"}},
    };
    for (const auto &c : cases) {
        const std::string text = LogTextFromFileBytes(c.bytes);
        EXPECT_EQ(text, c.text) << c.name;
        CommandLog log;
        log.SetText(text);
        EXPECT_EQ(log.Lines(), c.lines) << c.name;
    }
}

} // namespace
} // namespace fazorys

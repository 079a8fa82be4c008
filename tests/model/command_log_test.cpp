#include "model/command_log.h"
#include "text/errors.h"

#include <gtest/gtest.h>

#include <algorithm>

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
        // Each line is UTF-8 when it is valid UTF-8: one Windows-1250 line
        // leaves the Polish letters of the others as they are.
        {"Windows1250LineAmongUtf8",
         "Uą 1 2\r\nU\xb9\xea 3 4\nIż 5 6",
         "Uą 1 2\r\nUąę 3 4\r\nIż 5 6",
         {"Uą 1 2", "Uąę 3 4", "Iż 5 6"}},
        // A file saved by Notepad begins with a UTF-8 byte-order mark; only
        // that first one is no character.
        {"Utf8BomSkipped", "\xef\xbb\xbfU1 3 4 k\r\n", "U1 3 4 k\r\n", {"U1 3 4 k"}},
        {"SecondUtf8BomKept", "\xef\xbb\xbf\xef\xbb\xbfU", "\xef\xbb\xbfU", {"\xef\xbb\xbfU"}},
        {"Utf8BomThenWindows1250", "\xef\xbb\xbfU\xb9 1 2", "Uą 1 2", {"Uą 1 2"}},
        {"Utf8BomAlone", "\xef\xbb\xbf", "", {}},
        // UTF-16 with its byte-order mark, either byte order: "Uą 1\nIż 2\r\n".
        {"Utf16Le",
         std::string("\xff\xfeU\0\x05\x01 \0"
                     "1\0\n\0I\0\x7c\x01 \0"
                     "2\0\r\0\n\0",
                     24),
         "Uą 1\r\nIż 2\r\n",
         {"Uą 1", "Iż 2"}},
        {"Utf16Be",
         std::string("\xfe\xff\0U\x01\x05\0 \0"
                     "1\0\n\0I\x01\x7c\0 \0"
                     "2\0\r\0\n",
                     24),
         "Uą 1\r\nIż 2\r\n",
         {"Uą 1", "Iż 2"}},
        {"Utf16NulEndsText",
         std::string("\xff\xfe"
                     "a\0\0\0"
                     "b\0",
                     8),
         "a",
         {"a"}},
        {"Utf16ZeroBytesAcrossUnitsNoNul",
         std::string("\xff\xfe"
                     "a\0\0\x01",
                     6),
         "a\xc4\x80",
         {"a\xc4\x80"}},
        {"Utf16SurrogatePair", std::string("\xff\xfe\x3d\xd8\x00\xde", 6), "\xf0\x9f\x98\x80", {"\xf0\x9f\x98\x80"}},
        // What no UTF-16 reader can decode becomes U+FFFD, never a byte lost
        // silently or text that is not UTF-8.
        {"Utf16LoneSurrogates",
         std::string("\xff\xfe\x00\xdc"
                     "a\0\x3d\xd8",
                     8),
         "\xef\xbf\xbd"
         "a\xef\xbf\xbd",
         {"\xef\xbf\xbd"
          "a\xef\xbf\xbd"}},
        {"Utf16OddLastByte", std::string("\xfe\xff\0a\x01", 5), "a\xef\xbf\xbd", {"a\xef\xbf\xbd"}},
        {"Utf16BomAlone", "\xfe\xff", "", {}},
    };
    for (const auto &c : cases) {
        const std::string text = LogTextFromFileBytes(c.bytes);
        EXPECT_EQ(text, c.text) << c.name;
        CommandLog log;
        log.SetText(text);
        EXPECT_EQ(log.Lines(), c.lines) << c.name;
    }
}

// A reader hands the decoder a file in pieces of whatever size the system
// gives; wherever the pieces break (inside a byte-order mark, a UTF-16 code
// unit or a UTF-8 character), the text is that of the whole file, and so is
// the capacity error.
TEST(LogFileText, PiecesGiveTheTextOfTheWhole)
{
    const std::string files[] = {
        "\xef\xbb\xbfU\xb9 1 2\r\nUą 3\r",
        std::string("\xff\xfeU\0\x05\x01\r\0\n\0\0\x01\0\0x\0", 16),
        std::string("\xfe\xff\0U\x01\x05\0\n\xd8\x3d\xde\0\0\0\0x", 16),
        std::string("\xef\xbb\0a", 4),
        std::string("a\nb\0c", 5),
        "\xff",
    };
    for (const std::string &file : files) {
        SCOPED_TRACE(testing::PrintToString(file));
        const std::string whole = LogTextFromFileBytes(file);
        for (std::size_t piece = 1; piece <= file.size(); ++piece) {
            for (const std::size_t capacity : {whole.size(), whole.size() - 1}) {
                LogFileDecoder decoder(capacity);
                std::string text = "(too large)";
                try {
                    std::size_t at = 0;
                    while (at < file.size() && decoder.Add(std::string_view(file).substr(at, piece)))
                        at += piece;
                    text = decoder.Finish();
                } catch (const FileError &e) {
                    EXPECT_EQ(std::string(e.what()), "Text exceeds memo capacity");
                }
                EXPECT_EQ(text, capacity < whole.size() ? "(too large)" : whole) << "pieces of " << piece;
            }
        }
    }
}

} // namespace
} // namespace fazorys

namespace fazorys {
namespace {

TEST(LogFileText, DataAfterTheEndingNulMarksAFileThatIsNoLog)
{
    using namespace std::string_literals;
    const struct
    {
        std::string bytes;
        bool binary;
    } cases[] = {
        {"U1 3 4 k\r\n", false},
        {"U1 3 4 k\r\n\0\0\0"s, false},           // padded with NULs
        {"U1 3 4 k\r\n\0U2 1 1\r\n"s, true},      // text after a NUL
        {"\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s, true}, // a picture
        {"\x7f"
         "ELF\x02\x01\x01\0\0\0"s,
         false},                                  // nothing but NULs after it
        {"\xff\xfeU\x001\x00 \x003\x00"s, false}, // UTF-16: zero bytes are no NUL
        {"\xff\xfeU\x00\x00\x00"s
         "1\x00"s,
         true}, // a UTF-16 NUL, then more
        {"", false},
    };
    // Given whole or in pieces of any size, the bytes after the end are
    // looked at, and the text is that of the bytes before the NUL.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        for (std::size_t piece = 1; piece <= std::max<std::size_t>(c.bytes.size(), 1); ++piece) {
            LogFileDecoder decoder(kLogCapacity);
            for (std::size_t at = 0; at < c.bytes.size(); at += piece)
                decoder.Add(std::string_view(c.bytes).substr(at, piece));
            EXPECT_EQ(decoder.Finish(), LogTextFromFileBytes(c.bytes)) << "pieces of " << piece;
            EXPECT_EQ(decoder.DataAfterEnd(), c.binary) << "pieces of " << piece;
        }
    }
}

} // namespace
} // namespace fazorys

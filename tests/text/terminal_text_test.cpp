/*
 * Checks how text is made fit for a terminal: control characters are spelled out, long messages
 * lose their middle, and TerminalMessage does both, shortening first.
 */
#include "text/terminal_text.h"

#include <gtest/gtest.h>

namespace fazorys {
namespace {

TEST(TerminalText, ControlCharactersAreWrittenOut)
{
    struct Case
    {
        const char *name;
        std::string text, escaped;
    };
    // The literals are split after \x9b and \xa0 because a hex escape would swallow a following
    // hex digit. The one holding a NUL gives its length, 10, or the string would end there.
    const Case cases[] = {
        {"plain and Polish", "U1 = 5,00 ąę ∠", "U1 = 5,00 ąę ∠"},
        {"escape sequence", "U\x1b[31mX", "U\\x1B[31mX"},
        {"title change", "\x1b]0;owned\x07", "\\x1B]0;owned\\x07"},
        {"tab, CR, LF, NUL and DEL", std::string("a\tb\rc\nd\0e\x7f", 10), "a\\x09b\\x0Dc\\x0Ad\\x00e\\x7F"},
        {"C1 control sequence introducer",
         "x\xc2\x9b"
         "2Jy",
         "x\\u009B2Jy"},
        {"no-break space is no control",
         "a\xc2\xa0"
         "b",
         "a\xc2\xa0"
         "b"},
        {"malformed bytes pass", "\xc2\xff\xe9", "\xc2\xff\xe9"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EscapedControls(c.text), c.escaped);
    }
}

TEST(TerminalText, LongMessagesLoseTheirMiddle)
{
    EXPECT_EQ(ShortenedMessage("short"), "short");
    // A message of exactly the limit stays whole.
    const std::string exact(kLongestShownMessage, 'a');
    EXPECT_EQ(ShortenedMessage(exact), exact);

    const std::string word = "'" + std::string(200, 'x') + std::string(1000, 'y') + "ż" + std::string(198, 'z') + "'";
    // The limit counts characters, half for each end: the tail is ż, 198 z and the quote, 200
    // characters in 201 bytes.
    const std::string shortened = ShortenedMessage(word, 400);
    EXPECT_EQ(shortened, "'" + std::string(199, 'x') + "\u2026" + "ż" + std::string(198, 'z') + "'");
    EXPECT_EQ(ShortenedMessage(std::string(10, 'q'), 4), "qq\u2026qq");
    // Two-byte characters are never cut in half.
    std::string polish;
    for (int i = 0; i < 300; ++i)
        polish += "ąę";
    const std::string cut = ShortenedMessage(polish, 400);
    // 200 two-byte characters at each end make 400 bytes.
    EXPECT_EQ(cut.substr(0, 400), polish.substr(0, 400));
    EXPECT_EQ(cut.substr(cut.size() - 400), polish.substr(polish.size() - 400));
}

TEST(TerminalText, MessagesAreShortenedBeforeTheyAreEscaped)
{
    const std::string message = std::string(300, '\x1b') + std::string(300, 'b');
    const std::string shown = TerminalMessage(message);
    EXPECT_EQ(shown.find('\x1b'), std::string::npos);
    // Of 600 characters, 200 escapes of four bytes and 200 letters stay around the ellipsis.
    // Escaping first would let the cut count the spelled-out characters and keep far fewer of the
    // original ones.
    EXPECT_EQ(shown.size(), 200 * 4 + std::string("\u2026").size() + 200);
}

} // namespace
} // namespace fazorys

/*
 * Checks the text helpers by literal inputs and outputs: closing punctuation of messages, cutting
 * and counting UTF-8 by characters, Windows-1250 conversion, UTF-16 lengths, and translation with
 * numbered places. The tests share no state; only the catalog test depends on order, looking words
 * up before and after translations are added. Polish letters take two bytes in UTF-8, so a helper
 * that counted bytes would fail here.
 */
#include "text/catalog.h"
#include "text/errors.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

namespace fazorys {
namespace {

// The last byte is weighed against '.' (0x2E): 't' is 0x74 and gains a stop, ')' is 0x29 and does
// not. The last byte of ą is 0x85, which is greater only when compared as unsigned.
TEST(ErrorBoxText, AddsAFullStopAfterCharactersSortingAfterIt)
{
    EXPECT_EQ(ErrorBoxText("Floating point overflow"), "Floating point overflow.");
    EXPECT_EQ(ErrorBoxText("'x' is not a valid floating point value"), "'x' is not a valid floating point value.");
    EXPECT_EQ(ErrorBoxText("Ends with a stop."), "Ends with a stop.");
    EXPECT_EQ(ErrorBoxText("Ends with a bracket)"), "Ends with a bracket)");
    EXPECT_EQ(ErrorBoxText("Quoted \"x\""), "Quoted \"x\"");
    EXPECT_EQ(ErrorBoxText("Polish ą"), "Polish ą.");
    EXPECT_EQ(ErrorBoxText(""), "");
    EXPECT_EQ(ErrorBoxText(TableFullError().what()), TableFullError().what());
}

TEST(Utf8, CutsWholeCharacters)
{
    EXPECT_EQ(LeftCharacters("Uabcdefghijk", 10), "Uabcdefghi");
    EXPECT_EQ(LeftCharacters("Uąęśćźżółń€x", 10), "Uąęśćźżółń");
    // A byte that cannot begin a character counts as one, so the cut keeps U and the first bad
    // byte.
    EXPECT_EQ(LeftCharacters("U\xff\xfe", 2), "U\xff");
    EXPECT_EQ(CharacterCount("Uąę"), 3u);
    EXPECT_EQ(FirstCharacter("ąx"), "ą");
}

TEST(Utf8, UpperCasesOnlyAsciiLetters)
{
    // '{' is the code right after 'z', which pins the upper end of the converted range.
    EXPECT_EQ(UpperAsciiLetters("u1ą_z{"), "U1ą_Z{");
}

TEST(Utf8, ValidatesAndDecodesWindows1250)
{
    EXPECT_TRUE(IsValidUtf8("Jesteś pewny?"));
    EXPECT_FALSE(IsValidUtf8("\xb9"));
    EXPECT_FALSE(IsValidUtf8("\xc0\x80"));     // overlong
    EXPECT_FALSE(IsValidUtf8("\xed\xa0\x80")); // surrogate
    // "Jesteś pewny? Żółć" as Windows-1250 bytes.
    EXPECT_EQ(Windows1250ToUtf8("Jeste\x9c pewny? \xaf\xf3\xb3\xe6"), "Jesteś pewny? Żółć");
    EXPECT_EQ(Windows1250ToUtf8("\x80\xa5\xb9\x8c"), "€ĄąŚ");
}

TEST(Utf8, Utf16LengthCountsAsQStringDoes)
{
    EXPECT_EQ(Utf16Length(""), 0u);
    EXPECT_EQ(Utf16Length("U1 3 4"), 6u);
    EXPECT_EQ(Utf16Length("Uąę∠"), 4u) << "two- and three-byte characters are one unit";
    EXPECT_EQ(Utf16Length("x\xF0\x9F\x98\x80y"), 4u) << "a character beyond U+FFFF is two";
    // 0xE9 would open a three-byte sequence, but 0xFF cannot continue it, so each counts alone.
    EXPECT_EQ(Utf16Length("a\xE9\xFF"), 3u) << "a malformed byte is one";
}

TEST(Catalog, GivesTheTranslationOrTheSourceAndFillsNumberedPlaces)
{
    Catalog catalog;
    EXPECT_EQ(catalog.Word("Otwórz"), "Otwórz") << "Polish: every text as it stands";
    catalog.Add("Otwórz", "Open");
    catalog.Add("Zapisz", ""); // an empty translation is none
    EXPECT_EQ(catalog.Word("Otwórz"), "Open");
    EXPECT_EQ(catalog.Word("Zapisz"), "Zapisz");
    const struct
    {
        std::string_view text;
        std::initializer_list<std::string_view> args;
        std::string filled;
    } cases[] = {
        {"Suma: %1 jest kopią %2.", {"U3", "U1"}, "Suma: U3 jest kopią U1."},
        {"%2 before %1", {"a", "b"}, "b before a"},
        {"%1 once, an argument's own %1 stays", {"%1"}, "%1 once, an argument's own %1 stays"},
        {"100% and %3 with no third, a lone %", {"x"}, "100% and %3 with no third, a lone %"},
        {"%1%1", {"ab"}, "abab"},
    };
    // A place whose number has no argument stays as typed, and so does a lone percent sign.
    for (const auto &c : cases)
        EXPECT_EQ(Filled(c.text, c.args), c.filled) << c.text;
}

} // namespace
} // namespace fazorys

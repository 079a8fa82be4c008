/*
 * Checks how a user's language preferences are turned into one interface language. The
 * environment's locale variables become an ordered list of tags, and a list of that form is
 * reduced to a language or to the code of an available language file. A code chosen by hand takes
 * a separate route, which either gives a language or refuses the word.
 */
#include "model/language.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fazorys {
namespace {

// The first entry that names a language decides. "C" and "POSIX" entries name none and are passed
// over; if nothing is left the answer is Polish, and a language other than Polish gives English.
TEST(Language, PolishWhenItComesFirstOrNothingIsPreferred)
{
    struct Case
    {
        std::vector<std::string> preferred;
        Language expected;
    };
    const Case cases[] = {
        {{}, Language::Polish},
        {{"C"}, Language::Polish},
        {{"POSIX"}, Language::Polish},
        {{"C.UTF-8"}, Language::Polish},
        {{"pl-PL", "en-US"}, Language::Polish},
        {{"pl_PL.UTF-8"}, Language::Polish},
        {{"PL"}, Language::Polish},
        {{"en-US", "pl-PL"}, Language::English},
        {{"de-DE"}, Language::English},
        {{"fr"}, Language::English},
        {{"C", "en"}, Language::English}, // the C entry says nothing; the next one speaks
        {{"plx"}, Language::English},     // a language of its own, not Polish
    };
    for (const Case &c : cases) {
        std::string shown;
        for (const std::string &tag : c.preferred)
            shown += tag + " ";
        EXPECT_EQ(LanguageOfPreferences(c.preferred), c.expected) << shown;
        // With just the two built-in codes available, both functions have to agree.
        EXPECT_EQ(LanguageCodeOfPreferences(c.preferred, {"pl", "en"}), LanguageCode(c.expected)) << shown;
    }
}

// A first preference without a file falls to English, not to the next preference: {"de-DE", "fr"}
// gives "en" although "fr" is available. Region and letter case do not matter.
TEST(Language, AnotherLanguageFileIsChosenWhenItComesFirst)
{
    const std::vector<std::string> available{"pl", "en", "fr"};
    EXPECT_EQ(LanguageCodeOfPreferences({"fr-FR", "en"}, available), "fr");
    EXPECT_EQ(LanguageCodeOfPreferences({"de-DE", "fr"}, available), "en") << "only the first preference counts";
    EXPECT_EQ(LanguageCodeOfPreferences({"C", "FR"}, available), "fr");
    EXPECT_EQ(LanguageCodeOfPreferences({"pl-PL", "fr"}, available), "pl");
    EXPECT_EQ(LanguageCodeOfPreferences({}, available), "pl");
}

TEST(Language, TheEnvironmentAsTheCLibraryReadsIt)
{
    struct Case
    {
        // An unset variable is passed as an empty string.
        const char *language, *lcAll, *lcMessages, *lang;
        std::vector<std::string> expected;
    };
    // The locale is the first non-empty of LC_ALL, LC_MESSAGES and LANG. Entries of LANGUAGE go in
    // front of it, split at colons with empty ones dropped, so "::de:" with LANG "pl_PL" gives
    // {"de", "pl_PL"}.
    const Case cases[] = {
        {"", "", "", "", {}},
        {"", "C", "", "en_US.UTF-8", {}},             // LC_ALL wins, and C prefers nothing
        {"en", "C.UTF-8", "", "", {}},                // under C, LANGUAGE is not read
        {"", "", "", "en_US.UTF-8", {"en_US.UTF-8"}},
        {"", "", "pl_PL.UTF-8", "en_US.UTF-8", {"pl_PL.UTF-8"}},
        {"en:pl", "pl_PL.UTF-8", "", "", {"en", "pl", "pl_PL.UTF-8"}},
        {"::de:", "", "", "pl_PL", {"de", "pl_PL"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PreferredLanguagesOfEnvironment(c.language, c.lcAll, c.lcMessages, c.lang), c.expected)
            << c.language << "|" << c.lcAll << "|" << c.lcMessages << "|" << c.lang;
}

// Accepted codes are two or three ASCII letters and come out in lower case.
TEST(Language, CodesAsAUserChoosesThem)
{
    EXPECT_EQ(LanguageOfCode("pl"), Language::Polish);
    EXPECT_EQ(LanguageOfCode("EN"), Language::English);
    EXPECT_EQ(LanguageOfCode("de"), Language("de")) << "a language of a file yet to come";
    EXPECT_EQ(LanguageOfCode("FRA"), Language("fra"));
    // The last word is three bytes long but starts with a two-byte UTF-8 letter, so counting bytes
    // alone would let it through.
    for (const char *word : {"", "p", "pl-PL", "en_US", "poln", "p1", "\xc5\x82a"})
        EXPECT_EQ(LanguageOfCode(word), std::nullopt) << word;
    EXPECT_EQ(LanguageCode(Language::Polish), "pl");
    EXPECT_EQ(LanguageCode(Language::English), "en");
}

} // namespace
} // namespace fazorys

// What a typed line did where the interpreter is silent: the note is taken
// from the table as it stands before the line runs, and the session keeps it
// for the status line.
#include "model/command_note.h"
#include "model/session.h"
#include "tests/support/language_file.h"
#include "text/errors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fazorys {
namespace {

using Kind = CommandNote::Kind;

// Fills only the kind and the two words, so `more` keeps its default; a test that expects a count
// sets it afterwards or spells out all four members.
CommandNote N(Kind kind, std::string word = {}, std::string other = {})
{
    return CommandNote{kind, std::move(word), std::move(other)};
}

// One row of the table: the session is prepared by `before`, then `line` runs and its note is
// compared. The name doubles as the test's suffix, so it may hold only letters and digits and must
// not repeat.
struct NoteCase
{
    const char *name;
    std::vector<std::string> before; // lines run first
    std::string line;
    // An empty `{}` here means that the line leaves nothing to say.
    CommandNote note;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NoteCase. Without it a failing case would be shown as raw bytes instead of its name.
void PrintTo(const NoteCase &c, std::ostream *os)
{
    *os << c.name;
}

class CommandNoteTest : public testing::TestWithParam<NoteCase>
{
};

// The words in a note follow the table's spelling where the phasor was found: after "U1 3 4" and
// "k U1", the line "K u1" gives AlreadyDeleted with "U1".
TEST_P(CommandNoteTest, IsTakenFromTheTableBeforeTheLineRuns)
{
    const NoteCase &c = GetParam();
    Session session(",");
    for (const std::string &line : c.before)
        session.RunTypedLine(line);
    // Replaces whatever note the `before` lines left, so a row expecting `{}` also shows that a
    // quiet line clears the previous note.
    session.RunTypedLine(c.line);
    EXPECT_EQ(session.note(), c.note);
}

// Rows differ in what the last line finds. "s U3 U1 X" reports X because U1 exists, while "t U9
// U1" reports the first name. "s U3 U1 U2" with U1 deleted is UsesDeleted, not NoSuchPhasor,
// because a deleted phasor's name can still be found in the table. A lone "k" gives MissingName
// with no word at all.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandNoteTest,
    testing::Values(
        NoteCase{"PhasorsAndClearSayNothing", {}, "U1 3 4", {}},
        NoteCase{"ABlankLineSaysNothing", {}, " \t ", {}},
        NoteCase{"AnUnknownLetterNamesTheWord", {}, "hello world", N(Kind::UnknownCommand, "hello")},
        NoteCase{"ADigitIsNoCommand", {"U1 3 4"}, "3 4", N(Kind::UnknownCommand, "3")},
        NoteCase{"KOfANameNeverGiven", {"U1 3 4"}, "k U9", N(Kind::NoSuchPhasor, "U9")},
        NoteCase{"SWithAMissingSecondTerm", {"U1 3 4"}, "s U3 U1 X", N(Kind::NoSuchPhasor, "X")},
        NoteCase{"TWithAMissingFirstName", {"U1 3 4"}, "t U9 U1", N(Kind::NoSuchPhasor, "U9")},
        NoteCase{"KDeletedTwice", {"U1 3 4", "k U1"}, "K u1", N(Kind::AlreadyDeleted, "U1")},
        NoteCase{"KOfADeletedNameFindsTheFirstSlot", {"U1 1 0", "U1 0 1", "k U1"}, "k U1", N(Kind::AlreadyDeleted, "U1")},
        NoteCase{"KAloneFindsAnEmptySlot", {"U1 3 4"}, "k", N(Kind::MissingName)},
        NoteCase{"TWithOneNameGoesBackToTheCentre", {"U1 3 0", "U2 0 4", "t U2 U1"}, "t u2", N(Kind::StartsAtCentre, "U2")},
        NoteCase{"SWithOneTermIsACopy", {"U1 3 4"}, "s U3 U1", N(Kind::SumIsCopy, "U3", "U1")},
        NoteCase{"SOfADeletedPhasor", {"U1 1 0", "U2 0 1", "k U1"}, "s U3 U1 U2", N(Kind::UsesDeleted, "U1")},
        NoteCase{"TOntoADeletedPhasor", {"U1 1 0", "U2 0 1", "k U2"}, "t U1 U2", N(Kind::UsesDeleted, "U2")},
        NoteCase{"SOfTwoActivePhasorsSaysNothing", {"U1 1 0", "U2 0 1"}, "s U3 U1 U2", {}},
        NoteCase{"TOfTwoActivePhasorsSaysNothing", {"U1 1 0", "U2 0 1"}, "t U1 U2", {}}),
    [](const testing::TestParamInfo<NoteCase> &info) { return std::string(info.param.name); });

// The note is set even though the line ends in an exception, so a caller can still read it after
// catching the error. It holds the separator in force, not the one typed: "1.5" under "," gives
// ",".
TEST(CommandNote, ANumberRefusedForItsSeparatorNamesTheSeparatorInForce)
{
    Session session(",");
    EXPECT_THROW(session.RunTypedLine("U1 1.5 2"), ConversionError);
    EXPECT_EQ(session.note(), N(Kind::SeparatorRefused, ","));
    // A word that reads with neither separator is only the error.
    EXPECT_THROW(session.RunTypedLine("U1 abc 2"), ConversionError);
    // The note from the refused "1.5" must not survive into this error, which has nothing to do
    // with separators.
    EXPECT_EQ(session.note(), CommandNote{});
    session.setDecimalSeparator(".");
    // The same check the other way round: with "." in force, "1,5" is the refused number and the
    // note names ".".
    EXPECT_THROW(session.RunTypedLine("U1 3 1,5"), ConversionError);
    EXPECT_EQ(session.note(), N(Kind::SeparatorRefused, "."));
}

TEST(CommandNote, AnOpenStartsWithoutANoteAndNotesTheSeparatorOfTheLineItStopsAt)
{
    Session session(",");
    // Leaves an UnknownCommand note behind, so that the empty note after the open proves that
    // opening dropped it.
    session.RunTypedLine("hello");
    session.OpenLog("U1 3 4\r\n", nullptr);
    EXPECT_EQ(session.note(), CommandNote{});
    EXPECT_THROW(session.OpenLog("U1 3 4\r\nU2 0.5 1\r\n", nullptr), ConversionError);
    EXPECT_EQ(session.failedLine(), 2u);
    EXPECT_EQ(session.note(), N(Kind::SeparatorRefused, ","));
}

// Names are matched without regard to case, so {"u1", "i1"} finds U1 and I1 and stays in its own
// spelling. The other three each lack one end: X9 and Y1 were not given, and U2 was deleted by the
// last line of the log.
TEST(CommandNote, ALinksMarkersWithoutTheirPhasorsAreLeftOutAndNoted)
{
    Session session;
    session.OpenLog("U1 1 0\r\nI1 0 1\r\nU2 1 1\r\nk U2\r\n", nullptr);
    std::vector<AngleMarker> markers = {{"U1", "X9"}, {"u1", "i1"}, {"Y1", "U1"}, {"I1", "U2"}};
    // Edits the list in place and returns the removed markers in their old order, each with the
    // name that was not found.
    const std::vector<MarkerWithoutPhasor> left = session.LeaveOutLinkMarkers(markers);
    EXPECT_EQ(markers, (std::vector<AngleMarker>{{"u1", "i1"}}));
    // A deleted phasor is missing as a name never given is.
    EXPECT_EQ(left, (std::vector<MarkerWithoutPhasor>{{{"U1", "X9"}, "X9"}, {{"Y1", "U1"}, "Y1"}, {{"I1", "U2"}, "U2"}}));
    // The note spells out just the first removed marker, joined by an en dash, and counts the
    // rest: three removed, so `more` is 2.
    CommandNote expected = N(Kind::MarkerLeftOut, "U1\u2013X9", "X9");
    expected.more = 2;
    EXPECT_EQ(session.note(), expected);

    // Markers that all find their phasors leave the note as it was.
    session.RunTypedLine("hello");
    EXPECT_TRUE(session.LeaveOutLinkMarkers(markers).empty());
    EXPECT_EQ(markers.size(), 1u);
    EXPECT_EQ(session.note(), N(Kind::UnknownCommand, "hello"));
}

// An empty Catalog yields the Polish sentences, so Polish is the built-in text and English is
// looked up in its language file. A nonzero `more` adds a second sentence on a new line.
TEST(CommandNote, ReadsInBothLanguages)
{
    const struct
    {
        CommandNote note;
        const char *polish, *english;
    } cases[] = {
        {{}, "", ""},
        {N(Kind::UnknownCommand, "hello"), "Nieznane polecenie „hello” — nic się nie zmieniło.",
         "Unknown command “hello”: nothing changed."},
        {N(Kind::NoSuchPhasor, "U9"), "Nie ma wskazu U9 — nic się nie zmieniło.", "There is no phasor U9: nothing changed."},
        {N(Kind::SeparatorRefused, ","), "Separator dziesiętny to „,”.", "The decimal separator is “,”."},
        {N(Kind::SumIsCopy, "U3", "U1"), "Suma z jednym składnikiem: U3 jest kopią U1.",
         "A sum of one term: U3 is a copy of U1."},
        {N(Kind::StartsAtCentre, "U2"), "T z jedną nazwą: wskaz U2 zaczyna się znów w środku.",
         "T with one name: U2 starts at the centre again."},
        {N(Kind::MarkerLeftOut, "U1\u2013X9", "X9"), "Link zaznacza kąt U1–X9, ale nie ma wskazu X9; pominięto ten znacznik.",
         "The link marks the angle U1–X9, but there is no phasor X9; the marker is left out."},
        {CommandNote{Kind::MarkerLeftOut, "U1\u2013X9", "X9", 3},
         "Link zaznacza kąt U1–X9, ale nie ma wskazu X9; pominięto ten znacznik.\n"
         "Pominięto też inne znaczniki linku, którym brakuje wskazów (3).",
         "The link marks the angle U1–X9, but there is no phasor X9; the marker is left out.\n"
         "The link's other markers without their phasors are left out too (3)."},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CommandNoteText(c.note, Catalog{}), c.polish);
        EXPECT_EQ(CommandNoteText(c.note, language_files::English()), c.english);
    }
}

} // namespace
} // namespace fazorys

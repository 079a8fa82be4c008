/*
 * Runs command lines against a phasor table and checks what each leaves behind, including the
 * half-written slot of a command that failed. A scenario feeds its lines to ExecuteCommand one by
 * one, expects a given outcome from the last, and then inspects the table by slot number. Slots
 * are filled from the first inactive one and keep their old contents when deleted, so the order of
 * the lines decides which slot a check must look at. Separate tests cover the confirmation before
 * clearing and the splitting of a line into words.
 */
#include "model/command_interpreter.h"
#include "text/errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace fazorys {
namespace {

// Answers the interpreter's question without a user and counts the calls, so a test can tell
// whether it was asked and whether the log was emptied. The default answer is yes, which is why a
// plain "c" in the scenarios clears the table.
class FakeHost : public CommandHost
{
public:
    bool answer = true;
    int questions = 0;
    int logClears = 0;

    bool ConfirmClear() override
    {
        ++questions;
        return answer;
    }
    void ClearLog() override { ++logClears; }
};

// The outcome expected of a scenario's last command. Each value other than No stands for one
// exception type.
enum class Fails { No, Conversion, Overflow, TableFull };

struct Scenario
{
    const char *name;
    // Must hold at least one line, since the test takes the last one without checking.
    std::vector<std::string> lines; // `fails` is about the last one
    Fails fails;
    // The word quoted in the error message. It is empty when the number is missing altogether, as
    // in "U1 3", where the message quotes nothing between the apostrophes.
    std::string failingWord; // for Fails::Conversion
    // Called after the last command whether or not it threw, so it can also check what a failed
    // command had already written.
    std::function<void(const VectorTable &)> check;
    // Kept last and given a default, so that only the scenarios about the decimal comma need to
    // name it.
    std::string separator = ".";
};

// GoogleTest finds this function by argument-dependent lookup and prints the scenario's name;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const Scenario &s, std::ostream *os)
{
    *os << s.name;
}

class CommandTest : public testing::TestWithParam<Scenario>
{
};

TEST_P(CommandTest, LeavesTheExpectedTable)
{
    const Scenario &s = GetParam();
    VectorTable table;
    FakeHost host;
    // Earlier lines may fail too; what they leave behind is part of the scenario.
    for (std::size_t i = 0; i + 1 < s.lines.size(); ++i) {
        // Only the program's own errors are swallowed; an exception of another type still fails
        // the test.
        try {
            ExecuteCommand(table, s.lines[i], s.separator, host);
        } catch (const FazorysError &) {
        }
    }
    const std::string &last = s.lines.back();
    switch (s.fails) {
    case Fails::No:
        EXPECT_NO_THROW(ExecuteCommand(table, last, s.separator, host));
        break;
    case Fails::Conversion:
        // Caught by hand instead of with EXPECT_THROW, because the text of the message is checked
        // too.
        try {
            ExecuteCommand(table, last, s.separator, host);
            ADD_FAILURE() << "no error for " << last;
        } catch (const ConversionError &e) {
            EXPECT_EQ(std::string(e.what()), "'" + s.failingWord + "' is not a valid floating point value");
        }
        break;
    case Fails::Overflow:
        EXPECT_THROW(ExecuteCommand(table, last, s.separator, host), OverflowError);
        break;
    case Fails::TableFull:
        EXPECT_THROW(ExecuteCommand(table, last, s.separator, host), TableFullError);
        break;
    }
    s.check(table);
}

// The slot number is added to each message, since the checks run in a loop for the full table and
// a bare failure would not say which slot was wrong.
void ExpectActive(const VectorTable &t, int slot, const std::string &name, VectorKind kind)
{
    EXPECT_EQ(t[slot].active, 1) << "slot " << slot;
    EXPECT_EQ(t[slot].name, name) << "slot " << slot;
    EXPECT_EQ(t[slot].kind, kind) << "slot " << slot;
}

// Checks the unlisted slots as well, so a command that activates one slot too many is noticed. An
// empty list means that no slot may be active.
void ExpectOnlyActive(const VectorTable &t, std::vector<int> slots)
{
    for (int slot = 1; slot <= MaxVectors; ++slot) {
        const bool wanted = std::find(slots.begin(), slots.end(), slot) != slots.end();
        EXPECT_EQ(t[slot].active, wanted ? 1 : 0) << "slot " << slot;
    }
}

// Fills all the slots: U1 is (1, 0), U2 is (2, 0) and so on up to U20, with each number equal to
// its slot.
std::vector<std::string> TwentyVoltages()
{
    std::vector<std::string> lines;
    for (int i = 1; i <= 20; ++i)
        lines.push_back("U" + std::to_string(i) + " " + std::to_string(i) + " 0");
    return lines;
}

// Takes the list by value and returns the extended copy, so calls can be nested to add several
// lines.
std::vector<std::string> With(std::vector<std::string> lines, const std::string &line)
{
    lines.push_back(line);
    return lines;
}

// Among the number cases, 1e400 is read but does not fit a double and gives an overflow, 1e5000 is
// refused as no number at all, and 1e-400 quietly becomes 0. A lone separator also reads as 0. The
// lambda at the end turns the scenario's name into the test's name, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Commands, CommandTest,
    testing::Values(
        Scenario{"EmptyAndBlankLines",
                 {"", " \t \t "},
                 Fails::No,
                 "",
                 [](const VectorTable &t) { EXPECT_EQ(t, VectorTable{}); }},
        Scenario{"CartesianVoltage",
                 {"U1 3 4"},
                 Fails::No,
                 "",
                 [](const VectorTable &t) {
                     ExpectActive(t, 1, "U1", Voltage);
                     EXPECT_EQ(t[1].re, 3);
                     EXPECT_EQ(t[1].im, 4);
                     EXPECT_EQ(t[1].magnitude, 5);
                     // The angle is in degrees: atan2(4, 3) is 53.13°.
                     EXPECT_EQ(t[1].angle, 53.13010235415598);
                     EXPECT_EQ(t[1].originX, 0);
                 }},
        Scenario{"LowerCaseAndExplicitCartesianMarker",
                 {"u1 3 4 k"},
                 Fails::No,
                 "",
                 [](const VectorTable &t) {
                     // The name is stored as typed, and a small u still makes a voltage.
                     ExpectActive(t, 1, "u1", Voltage);
                     EXPECT_EQ(t[1].magnitude, 5);
                 }},
        Scenario{"PolarVoltage",
                 {"U2 10 60 b"},
                 Fails::No,
                 "",
                 [](const VectorTable &t) {
                     // The typed magnitude and angle are stored unchanged and compare exactly. The
                     // components are computed, 10·cos 60° = 5 and 10·sin 60° = 8.66, and need a
                     // tolerance.
                     EXPECT_EQ(t[1].magnitude, 10);
                     EXPECT_EQ(t[1].angle, 60);
                     EXPECT_NEAR(t[1].re, 5, 1e-12);
                     EXPECT_NEAR(t[1].im, 8.660254037844386, 1e-12);
                 }},
        Scenario{"CapitalBIsNotPolar",
                 {"U2 10 60 B"},
                 Fails::No,
                 "",
                 [](const VectorTable &t) {
                     // The capital letter is ignored and the numbers are taken as Cartesian: √(10²
                     // + 60²) = 60.83 at atan2(60, 10) = 80.54°.
                     EXPECT_EQ(t[1].re, 10);
                     EXPECT_NEAR(t[1].magnitude, 60.827625, 1e-6);
                     EXPECT_NEAR(t[1].angle, 80.537678, 1e-6);
                 }},
        Scenario{"NegativeComponent",
                 {"UR 12 -4"},
                 Fails::No,
                 "",
                 [](const VectorTable &t) {
                     EXPECT_NEAR(t[1].magnitude, 12.649111, 1e-6);
                     EXPECT_NEAR(t[1].angle, -18.434949, 1e-6);
                 }},
        Scenario{"PolarCurrent",
                 {"I2 4 -90 b"},
                 Fails::No,
                 "",
                 [](const VectorTable &t) {
                     ExpectActive(t, 1, "I2", Current);
                     // The cosine of a right angle may come out as a tiny number instead of zero,
                     // hence the tolerance.
                     EXPECT_NEAR(t[1].re, 0, 1e-15);
                     EXPECT_EQ(t[1].im, -4);
                     EXPECT_EQ(t[1].angle, -90);
                 }},
        Scenario{"NegativeMagnitudeAndLargeAngleKept",
                 {"I3 -5 400 b x y z"},
                 Fails::No,
                 "",
                 [](const VectorTable &t) {
                     // Neither value is normalised: the magnitude keeps its sign and 400 is not
                     // reduced to 40. The words after the b are ignored.
                     EXPECT_EQ(t[1].magnitude, -5);
                     EXPECT_EQ(t[1].angle, 400);
                 }},
        Scenario{"ExtraSpacesAndBlanksAround",
                 {"  U1     3   4  "},
                 Fails::No,
                 "",
                 [](const VectorTable &t) {
                     ExpectActive(t, 1, "U1", Voltage);
                     EXPECT_EQ(t[1].magnitude, 5);
                 }},
        Scenario{"TabJoinsWords",
                 {"U1\t3 4"},
                 Fails::Conversion,
                 "",
                 [](const VectorTable &t) {
                     // Only a space separates words, so the name is "U1", tab, "3", and 4 becomes
                     // the first number. The second is then missing, which is the empty word in
                     // the error.
                     EXPECT_EQ(t[1].name, "U1\t3");
                     EXPECT_EQ(t[1].re, 4);
                     EXPECT_EQ(t[1].active, 0);
                 }},
        Scenario{"MissingSecondNumber",
                 {"U1 3"},
                 Fails::Conversion,
                 "",
                 [](const VectorTable &t) {
                     // The name and the first number are written before the second is converted,
                     // and the slot becomes active only at the end. The name can still be found in
                     // the inactive slot.
                     EXPECT_EQ(t[1].name, "U1");
                     EXPECT_EQ(t[1].re, 3);
                     EXPECT_EQ(t[1].active, 0);
                     EXPECT_EQ(t.FindVector("u1"), 1);
                 }},
        Scenario{"PolarFailureLeavesMagnitude",
                 {"U1 7 x b"},
                 Fails::Conversion,
                 "x",
                 [](const VectorTable &t) {
                     // In polar form the first number goes to the magnitude. The components stay 0
                     // because the angle failed before they were computed.
                     EXPECT_EQ(t[1].magnitude, 7);
                     EXPECT_EQ(t[1].re, 0);
                     EXPECT_EQ(t[1].active, 0);
                 }},
        Scenario{"FailedSlotIsReusedByNextCommand",
                 {"U1 3", "I5 1 1"},
                 Fails::No,
                 "",
                 [](const VectorTable &t) { ExpectActive(t, 1, "I5", Current); }},
        Scenario{"NameCutToTenCharacters",
                 {"Uabcdefghijk 1 1", "k Uabcdefghijk"},
                 Fails::No,
                 "",
                 [](const VectorTable &t) { ExpectActive(t, 1, "Uabcdefghi", Voltage); }},
        Scenario{"CutNameFoundInAnyCase",
                 {"Uabcdefghijk 1 1", "k uABCdefghi"},
                 Fails::No,
                 "",
                 [](const VectorTable &t) { EXPECT_EQ(t[1].active, 0); }},
        Scenario{"PolishNameCutByCharacters",
                 {"Uąęśćźżółńx 1 1"},
                 Fails::No,
                 "",
                 [](const VectorTable &t) { EXPECT_EQ(t[1].name, "Uąęśćźżółń"); }},
        Scenario{"DuplicateNames",
                 {"U1 1 0", "U1 0 1", "K U1", "K U1"},
                 Fails::No,
                 "",
                 [](const VectorTable &t) { ExpectOnlyActive(t, {2}); }},
        Scenario{"DeleteUnknownNameDoesNothing",
                 {"U1 1 0", "k nothing", "k"},
                 Fails::No,
                 "",
                 [](const VectorTable &t) { ExpectOnlyActive(t, {1}); }},
        Scenario{"SumOfTwoVoltages",
                 {"U1 3 4 k", "U2 10 60 b", "s Ux U1 U2"},
                 Fails::No,
                 "",
                 [](const VectorTable &t) {
                     // U1 and U2 occupy slots 1 and 2, so the sum lands in slot 3: 3 + 5 = 8 and 4
                     // + 8.66 = 12.66.
                     ExpectActive(t, 3, "Ux", Voltage);
                     EXPECT_NEAR(t[3].re, 8, 1e-12);
                     EXPECT_NEAR(t[3].im, 12.660254037844386, 1e-12);
                 }},
        Scenario{"SumLowerCaseTargetIsVoltage",
                 {"U1 1 0", "U2 0 1", "s ux u1 u2"},
                 Fails::No,
                 "",
                 [](const VectorTable &t) { ExpectActive(t, 3, "ux", Voltage); }},
        Scenario{"SumWithOtherTargetIsCurrent",
                 {"U1 1 0", "U2 0 1", "S X U1 U2"},
                 Fails::No,
                 "",
                 [](const VectorTable &t) { ExpectActive(t, 3, "X", Current); }},
        Scenario{"SumWithEmptyTargetIsCurrent",
                 {"U1 1 0", "U2 0 1", "suma", "s"},
                 Fails::No,
                 "",
                 [](const VectorTable &t) {
                     // "suma" alone adds the never-used slot 3 to itself into slot 3.
                     ExpectActive(t, 3, "", Current);
                     EXPECT_EQ(t[3].re, 0);
                 }},
        Scenario{"SumWithUnknownOperandDoesNothing",
                 {"U1 1 0", "S U3 U1 X"},
                 Fails::No,
                 "",
                 [](const VectorTable &t) { ExpectOnlyActive(t, {1}); }},
        Scenario{"SumWithMissingOperandCopies",
                 {"U1 1 2", "S U3 U1"},
                 Fails::No,
                 "",
                 [](const VectorTable &t) {
                     // The absent operand is the empty name, which matches a never-used slot
                     // holding zeros, so the sum is (1 + 0, 2 + 0).
                     ExpectActive(t, 2, "U3", Voltage);
                     EXPECT_EQ(t[2].re, 1);
                     EXPECT_EQ(t[2].im, 2);
                 }},
        Scenario{"SumRevivesDeletedOperands",
                 {"U1 1 0", "U2 0 1", "K U1", "S U3 U1 U2"},
                 Fails::No,
                 "",
                 [](const VectorTable &t) {
                     // The deleted U1 keeps its name and numbers and is still found as an operand.
                     // Its slot is also the first free one, so the sum (1 + 0, 0 + 1) overwrites
                     // U1 itself.
                     ExpectActive(t, 1, "U3", Voltage);
                     EXPECT_EQ(t[1].re, 1);
                     EXPECT_EQ(t[1].im, 1);
                     EXPECT_NEAR(t[1].magnitude, 1.414214, 1e-6);
                     EXPECT_EQ(t[1].angle, 45);
                 }},
        Scenario{"SumAfterClear",
                 {"U1 1 0", "U2 0 1", "c", "S U3 U1 U2"},
                 Fails::No,
                 "",
                 [](const VectorTable &t) {
                     // Clearing only deactivates the slots. Both operands are still found by name,
                     // and the result goes into slot 1, over U1.
                     ExpectActive(t, 1, "U3", Voltage);
                     EXPECT_EQ(t[1].im, 1);
                 }},
        Scenario{"SumOverflow",
                 {"U1 1e308 0", "U2 1e308 0", "S U3 U1 U2"},
                 Fails::Overflow,
                 "",
                 [](const VectorTable &t) {
                     // 2e308 is more than a double can hold, and the overflow is raised before the
                     // component is stored.
                     EXPECT_EQ(t[3].active, 0);
                     EXPECT_EQ(t[3].re, 0);
                 }},
        Scenario{"SumMagnitudeOverflow",
                 {"U1 1.5e308 0", "U2 0 1.5e308", "S U3 U1 U2"},
                 Fails::Overflow,
                 "",
                 [](const VectorTable &t) {
                     // Each component fits, but the magnitude would be 1.5e308·√2, about 2.1e308.
                     // The components are already stored by then, while the name and the active
                     // mark come later and are not reached.
                     EXPECT_EQ(t[3].re, 1.5e308);
                     EXPECT_EQ(t[3].im, 1.5e308);
                     EXPECT_EQ(t[3].magnitude, 0);
                     EXPECT_EQ(t[3].name, "");
                     EXPECT_EQ(t[3].active, 0);
                 }},
        Scenario{"TranslateChain",
                 {"U1 3 0", "U2 0 4", "U3 1 1", "T U2 U1", "T U3 U2", "T U1 U3"},
                 Fails::No,
                 "",
                 [](const VectorTable &t) {
                     // A phasor is moved to the tip of another, which is that one's origin plus
                     // its components. U2 goes to (0 + 3, 0 + 0), U3 to (3 + 0, 0 + 4) and U1 to
                     // (3 + 1, 4 + 1). Moving U1 last does not drag U2 along: origins are computed
                     // once and not linked.
                     EXPECT_EQ(t[2].originX, 3);
                     EXPECT_EQ(t[2].originY, 0);
                     EXPECT_EQ(t[3].originX, 3);
                     EXPECT_EQ(t[3].originY, 4);
                     EXPECT_EQ(t[1].originX, 4);
                     EXPECT_EQ(t[1].originY, 5);
                 }},
        Scenario{"TranslateOntoItselfTwice",
                 {"U1 1 2", "t u1 u1", "t U1 U1"},
                 Fails::No,
                 "",
                 [](const VectorTable &t) {
                     // Each command adds the phasor's own components to its origin: (0, 0), then
                     // (1, 2), then (2, 4).
                     EXPECT_EQ(t[1].originX, 2);
                     EXPECT_EQ(t[1].originY, 4);
                 }},
        Scenario{"TranslateToMissingNameResets",
                 {"U1 1 2", "U2 3 4", "T U1 U2", "T U1"},
                 Fails::No,
                 "",
                 [](const VectorTable &t) {
                     // The first command moved U1 to (3, 4). The missing name then matches an
                     // unused slot, whose tip is at zero.
                     EXPECT_EQ(t[1].originX, 0);
                     EXPECT_EQ(t[1].originY, 0);
                 }},
        Scenario{"TranslateOverflowLeavesXMoved",
                 {"U1 1 1e308", "t U1 U1", "t U1 U1"},
                 Fails::Overflow,
                 "",
                 [](const VectorTable &t) {
                     // The first move gives (1, 1e308). The second stores x = 2 before y overflows
                     // at 2e308, so x has moved and y has not.
                     EXPECT_EQ(t[1].originX, 2);
                     EXPECT_EQ(t[1].originY, 1e308);
                 }},
        Scenario{"ClearYes",
                 {"U1 1 0", "I1 0 1", "c"},
                 Fails::No,
                 "",
                 [](const VectorTable &t) {
                     ExpectOnlyActive(t, {});
                     // The name survives clearing, which is what lets later commands still find
                     // the phasor.
                     EXPECT_EQ(t[2].name, "I1");
                 }},
        Scenario{"UnknownLettersDoNothing",
                 {"U1 1 0", "X 1 2", "1 2 3", "ą 1 2", "Usun"},
                 Fails::Conversion,
                 "",
                 [](const VectorTable &t) {
                     // The lines starting with X, 1 and ą take no slot, so "Usun" lands in slot 2.
                     // It begins with U and is read as a voltage with no numbers, hence the
                     // conversion error.
                     ExpectOnlyActive(t, {1});
                     EXPECT_EQ(t[2].name, "Usun");
                 }},
        Scenario{"NumberOverflow",
                 {"U1 1e400 0"},
                 Fails::Overflow,
                 "",
                 [](const VectorTable &t) { EXPECT_EQ(t[1].active, 0); }},
        Scenario{"NumberBeyondExtended",
                 {"U1 1e5000 0"},
                 Fails::Conversion,
                 "1e5000",
                 [](const VectorTable &t) { EXPECT_EQ(t[1].active, 0); }},
        Scenario{"NumberUnderflow",
                 {"U1 1e-400 0"},
                 Fails::No,
                 "",
                 [](const VectorTable &t) { EXPECT_EQ(t[1].re, 0); }},
        Scenario{"LoneSeparator", {"U1 . 1"}, Fails::No, "", [](const VectorTable &t) { EXPECT_EQ(t[1].re, 0); }},
        Scenario{"CommaLocaleAccepts",
                 {"U1 1,5 2"},
                 Fails::No,
                 "",
                 [](const VectorTable &t) { EXPECT_EQ(t[1].re, 1.5); },
                 ","},
        Scenario{"CommaLocaleRefusesPoint",
                 {"U1 1.5 2"},
                 Fails::Conversion,
                 "1.5",
                 [](const VectorTable &t) { EXPECT_EQ(t[1].active, 0); },
                 ","},
        Scenario{"FullTableRefusesNewPhasor", With(TwentyVoltages(), "U21 1 1"), Fails::TableFull, "",
                 [](const VectorTable &t) {
                     // The refused command must leave the twenty phasors untouched. The
                     // neighbouring scenarios fix the order of the checks: a bad number or an
                     // unknown operand is dealt with before the lack of a free slot is reported.
                     for (int slot = 1; slot <= MaxVectors; ++slot)
                         ExpectActive(t, slot, "U" + std::to_string(slot), Voltage);
                     EXPECT_EQ(t.FindVector("U21"), 0);
                 }},
        Scenario{"FullTableStillReportsBadNumber", With(TwentyVoltages(), "I21 x 1"), Fails::Conversion, "x",
                 [](const VectorTable &t) { EXPECT_EQ(t.FindVector("I21"), 0); }},
        Scenario{"FullTableRefusesSum", With(TwentyVoltages(), "S U21 U1 U2"), Fails::TableFull, "",
                 [](const VectorTable &t) { EXPECT_EQ(t.FindVector("U21"), 0); }},
        Scenario{"FullTableSumWithUnknownOperandIsSilent", With(TwentyVoltages(), "S U21 U1 Q"), Fails::No, "",
                 [](const VectorTable &t) { EXPECT_EQ(t.FindVector("U21"), 0); }},
        Scenario{"FullTableStillTranslatesAndDeletes", With(With(TwentyVoltages(), "T U2 U1"), "K U20"), Fails::No, "",
                 [](const VectorTable &t) {
                     // Moving and deleting need no free slot. U2 starts at the tip of U1, which is
                     // (1, 0).
                     EXPECT_EQ(t[2].originX, 1);
                     EXPECT_EQ(t[20].active, 0);
                 }}),
    [](const testing::TestParamInfo<Scenario> &info) { return std::string(info.param.name); });

TEST(ClearCommand, AsksAndAlwaysEmptiesTheLog)
{
    for (const bool answer : {true, false}) {
        SCOPED_TRACE(answer ? "answered Yes" : "answered not Yes");
        VectorTable table;
        FakeHost host;
        host.answer = answer;
        ExecuteCommand(table, "U1 1 1", ".", host);
        // The first letter alone selects the command, so the full Polish word works like "c".
        ExecuteCommand(table, "Czyść", ".", host);
        EXPECT_EQ(host.questions, 1);
        // The log is emptied whatever the answer; only the table depends on it.
        EXPECT_EQ(host.logClears, 1);
        EXPECT_EQ(table[1].active, answer ? 0 : 1);
    }
}

TEST(NextWord, SplitsOnSpacesOnly)
{
    // Blanks at both ends of the remaining text are dropped at each call, and control characters
    // such as \x01 count as blanks there. A tab elsewhere stays in its word: "U1\t 3" gives
    // "U1\t", because the word is cut at the space and not trimmed again.
    const struct
    {
        const char *line;
        std::vector<std::string> words;
    } cases[] = {{"  U1 \t 3\t4   x  ", {"U1", "3\t4", "x", "", ""}},
                 {"U1\t 3", {"U1\t", "3", "", "", ""}},
                 {"\x01\x1f", {"", "", "", "", ""}}};
    for (const auto &c : cases) {
        std::string_view rest = c.line;
        std::vector<std::string> words;
        // NextWord shortens `rest` at each call. Five calls are more than any case has words, so
        // the extra ones show that an exhausted line keeps giving empty words.
        for (int i = 0; i < 5; ++i)
            words.emplace_back(NextWord(rest));
        EXPECT_EQ(words, c.words) << c.line;
        EXPECT_TRUE(rest.empty()) << c.line;
    }
    std::string_view rest = "  U1 \t 3\t4 ";
    EXPECT_EQ(NextWord(rest), "U1");
    EXPECT_EQ(rest, "\t 3\t4") << "the rest starts after the space; the blanks at the line's ends are gone";
}

// The result has a fixed size, so words past the tenth are lost and missing ones are empty views.
// The empty initializer of the blank case stands for ten empty words.
TEST(SplitCommandWords, KeepsTenWordsAndDropsTheRest)
{
    using Ten = std::array<std::string_view, kCommandWords>;
    const struct
    {
        const char *name;
        const char *line;
        Ten words;
    } cases[] = {
        {"BeyondTheTenth", "U1 1 2 k 5 6 7 8 9 10 11 12 garbage", {"U1", "1", "2", "k", "5", "6", "7", "8", "9", "10"}},
        {"ExactlyTen", " a  b c d e f g h i j ", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}},
        {"Fewer", "s Ux\tU1 U2", {"s", "Ux\tU1", "U2", "", "", "", "", "", "", ""}},
        {"Blank", " \t ", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SplitCommandWords(c.line), c.words) << c.name;
}

} // namespace
} // namespace fazorys

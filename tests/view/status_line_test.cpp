// The status line: the phasors that leave the picture at the scales in force
// (the fit's own test), whether "Dopasuj skale" brings them in, and the
// words for it with the last command's note.
#include "model/session.h"
#include "tests/support/language_file.h"
#include "view/diagram/status_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fazorys {
namespace {

// One row of the table. The lines are typed in order into a fresh session, and the scales are text
// as in the settings, so a scale that is not a number can be a row too.
struct OutsideCase
{
    const char *name;
    std::vector<std::string> lines;
    std::string scaleU, scaleI;
    PhasorsOutside outside;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of OutsideCase. Without it a failing row would be printed as raw bytes instead of its name.
void PrintTo(const OutsideCase &c, std::ostream *os)
{
    *os << c.name;
}

class PhasorsOutsideTest : public testing::TestWithParam<OutsideCase>
{
};

TEST_P(PhasorsOutsideTest, AreThoseTheFitWouldMove)
{
    const OutsideCase &c = GetParam();
    // The session reads the same decimal comma as the settings below, which the row with "U2 0,5
    // 0" needs.
    Session session(",");
    for (const std::string &line : c.lines)
        session.RunTypedLine(line);
    DiagramSettings settings; // 1128 x 743, a 40-pixel division
    settings.decimalSeparator = ",";
    settings.scaleU = c.scaleU;
    settings.scaleI = c.scaleI;
    EXPECT_EQ(FindPhasorsOutside(session.table(), settings), c.outside);
}

// At scale 1 a length of 230 is 230 divisions of 40 pixels, or 9200, far off the page, while 10 is
// 400 pixels and at -37 degrees still fits. At scale 50 the 230 shrinks to 184 pixels. U2 is just
// 20 pixels long but is listed, because "t U2 U3" starts it from U3, 1000 long; U3 itself is
// deleted and is not listed.
INSTANTIATE_TEST_SUITE_P(
    Tables, PhasorsOutsideTest,
    testing::Values(
        OutsideCase{"ATypicalCircuitAtTheDefaultScales", {"U1 230 0 b", "I1 10 -37 b"}, "1", "1", {{"U1"}, true}},
        OutsideCase{"FittedScalesLeaveNothingOutside", {"U1 230 0 b", "I1 10 -37 b"}, "50", "2", {}},
        OutsideCase{"BothKindsOutside", {"U1 230 0 b", "I1 100 -37 b"}, "1", "1", {{"U1", "I1"}, true}},
        OutsideCase{"AStartOutsideCounts", {"U1 3 0", "U2 0,5 0", "U3 1000 0", "k U3", "t U2 U3"}, "1", "1",
                    {{"U2"}, true}},
        OutsideCase{"DeletedPhasorsAreNotLookedAt", {"U1 230 0 b", "k U1"}, "1", "1", {}},
        OutsideCase{"NoButtonWhereEvenTheLargestScaleCannotBringItIn", {"U1 1e9 0", "I1 100 0"}, "1", "1",
                    {{"U1", "I1"}, false}},
        OutsideCase{"AScaleThatDoesNotConvertIsLeftToTheRepaint", {"U1 230 0 b"}, "x", "1", {}},
        OutsideCase{"AZeroScaleIsLeftToTheRepaint", {"U1 230 0 b"}, "0", "1", {}}),
    [](const testing::TestParamInfo<OutsideCase> &info) { return std::string(info.param.name); });

// The note and the sentence about phasors are joined by a line break only when both are there, and
// neither gives an empty line. The flag for the button follows the second member of
// PhasorsOutside, and a note alone leaves it false. A default Catalog gives the Polish words.
TEST(StatusLine, SaysTheNoteThenThePhasorsOutsideAndOffersTheFitOnlyWhereItHelps)
{
    using Kind = CommandNote::Kind;
    const CommandNote unknown{Kind::UnknownCommand, "hello", {}};
    const struct
    {
        CommandNote note;
        PhasorsOutside outside;
        StatusLine polish, english;
    } cases[] = {
        {{}, {}, {}, {}},
        {{}, {{"U1"}, true}, {"Wskaz U1 wychodzi poza rysunek.", true}, {"U1 lies outside the picture.", true}},
        {{}, {{"U1", "I1"}, false}, {"Wskazy U1, I1 wychodzą poza rysunek.", false},
         {"U1, I1 lie outside the picture.", false}},
        {unknown, {}, {"Nieznane polecenie „hello” — nic się nie zmieniło.", false},
         {"Unknown command “hello”: nothing changed.", false}},
        {unknown, {{"U1"}, true},
         {"Nieznane polecenie „hello” — nic się nie zmieniło.\nWskaz U1 wychodzi poza rysunek.", true},
         {"Unknown command “hello”: nothing changed.\nU1 lies outside the picture.", true}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(FormStatusLine(c.note, c.outside, Catalog{}), c.polish);
        EXPECT_EQ(FormStatusLine(c.note, c.outside, language_files::English()), c.english);
    }
    EXPECT_EQ(FitButtonText(Catalog{}), "Dopasuj skale");
    EXPECT_EQ(FitButtonText(language_files::English()), "Fit scales");
}

} // namespace
} // namespace fazorys

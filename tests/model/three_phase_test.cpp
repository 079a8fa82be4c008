/*
 * Checks the typed lines that ThreePhaseLines builds from a ThreePhaseSet, both as text and by
 * what they draw. Replayed runs them through a fresh Session and hands back its table, in which
 * Named looks up phasors. Lines must be built and replayed with the same separator, since their
 * numbers are written with it.
 */
#include "model/session.h"
#include "model/three_phase.h"
#include "text/errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace fazorys {
namespace {

// The table the lines leave when they are typed with `separator`.
VectorTable Replayed(const std::vector<std::string> &lines, const std::string &separator)
{
    Session session(separator);
    for (const std::string &line : lines)
        session.RunTypedLine(line);
    return session.table();
}

const VectorRecord &Named(const VectorTable &table, const char *name)
{
    // Slot 0 stands for not found. The expectation records that without ending the test, so it
    // prints the name that was missed.
    const int slot = table.FindVector(name, VectorTable::Among::ActiveSlots);
    EXPECT_NE(slot, 0) << name;
    return table[slot];
}

TEST(ThreePhaseLines, PhasesAndLineVoltagesCloseTheTriangle)
{
    ThreePhaseSet set;
    set.lineVoltages = true;
    const auto lines = ThreePhaseLines(set, ".");
    // Three phase lines, then two lines for each of the three line voltages: 3 + 3 * 2 = 9.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "UA 230 0 b");
    EXPECT_EQ(lines[1], "UB 230 -120 b");
    EXPECT_EQ(lines[2], "UC 230 120 b");
    EXPECT_EQ(lines[4], "t UAB UB");
    EXPECT_EQ(lines[6], "t UBC UC");
    EXPECT_EQ(lines[8], "t UCA UA");

    const VectorTable table = Replayed(lines, ".");
    for (const char *name : {"UAB", "UBC", "UCA"})
        EXPECT_NEAR(Named(table, name).magnitude, 230 * std::sqrt(3.0), 1e-12) << name;
    // UA - UB = 230 - (-115 - j199.19) = 345 + j199.19, of length 398.37 and angle 30; UBC and UCA
    // lie 120 degrees to either side.
    EXPECT_EQ(Named(table, "UAB").angle, 30);
    EXPECT_EQ(Named(table, "UBC").angle, -90);
    EXPECT_EQ(Named(table, "UCA").angle, 150);
    // Each line voltage starts at the tip of the phase it subtracts and ends
    // at the tip of the other.
    const struct
    {
        const char *line, *from, *to;
    } sides[] = {{"UAB", "UB", "UA"}, {"UBC", "UC", "UB"}, {"UCA", "UA", "UC"}};
    for (const auto &side : sides) {
        const VectorRecord &line = Named(table, side.line), &from = Named(table, side.from);
        const VectorRecord &to = Named(table, side.to);
        EXPECT_EQ(line.originX, from.re) << side.line;
        EXPECT_EQ(line.originY, from.im) << side.line;
        EXPECT_NEAR(line.originX + line.re, to.re, 1e-9) << side.line;
        EXPECT_NEAR(line.originY + line.im, to.im, 1e-9) << side.line;
    }
}

TEST(ThreePhaseLines, SequenceAcbAndALoadWithTheSeparatorInForce)
{
    ThreePhaseSet set;
    set.phaseVoltage = 230.5;
    set.firstAngle = 100;
    set.sequence = PhaseSequence::Acb;
    set.lineVoltages = true;
    set.load = BalancedLoad{10, 0.8, PowerCharacter::Capacitive};
    const auto lines = ThreePhaseLines(set, ",");
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0], "UA 230,5 100 b");
    // 100 + 120 brought into (-180, 180].
    EXPECT_EQ(lines[1], "UB 230,5 -140 b");
    EXPECT_EQ(lines[2], "UC 230,5 -20 b");

    const VectorTable table = Replayed(lines, ",");
    EXPECT_EQ(Named(table, "UA").magnitude, 230.5);
    // Behind its first phase for acb.
    EXPECT_EQ(Named(table, "UAB").angle, 70);
    // acos(0.8) is 36.87 degrees. A capacitive current leads its voltage, so the angle is added
    // and IA lies at 136.87.
    const double lead = std::acos(0.8) * 180 / M_PI;
    EXPECT_NEAR(Named(table, "IA").angle, 100 + lead, 1e-12);
    EXPECT_NEAR(Named(table, "IB").angle, -140 + lead, 1e-12);
    EXPECT_NEAR(Named(table, "IC").angle, -20 + lead, 1e-12);
    EXPECT_EQ(Named(table, "IC").magnitude, 10);

    set.load->character = PowerCharacter::Inductive;
    set.load->powerFactor = 1;
    const auto inPhase = ThreePhaseLines(set, ".");
    // At power factor 1 the shift is acos(1) = 0, so IA keeps UA's angle. Index 9 is the first
    // current, after 3 phase and 6 line voltage lines.
    EXPECT_EQ(inPhase[9], "IA 10 100 b");
}

TEST(ThreePhaseLines, LineVoltagesBeyondTheDoubleRangeAreRefused)
{
    ThreePhaseSet set;
    set.phaseVoltage = 1.5e308;
    EXPECT_EQ(ThreePhaseLines(set, ".").front(), "UA 1.5e+308 0 b");
    // The phase voltage alone fits a double, but 1.5e308 * sqrt(3) is about 2.6e308, past the
    // limit of about 1.8e308.
    set.lineVoltages = true;
    EXPECT_THROW(ThreePhaseLines(set, "."), OverflowError);
}

} // namespace
} // namespace fazorys

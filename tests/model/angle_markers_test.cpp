/*
 * Checks the signed angle between two phasors, the power factor and label derived from it, and the
 * lists of markers that name phasor pairs. Phasors are made by running typed commands through a
 * Session, so parsing and slot assignment are exercised along with the angle arithmetic. The
 * parameterized cases compare a single pair with worked numbers. The later tests follow markers
 * from names to active slots, then through deletion, repeats and the limit on how many a list may
 * hold.
 */
#include "model/angle_markers.h"
#include "model/session.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace fazorys {
namespace {

// The table a list of typed commands leaves.
VectorTable TableOf(const std::vector<std::string> &lines)
{
    // The comma is the decimal separator for typed numbers here, the same one the expected labels
    // use.
    Session session(",");
    for (const std::string &line : lines)
        session.RunTypedLine(line);
    return session.table();
}

struct AngleCase
{
    const char *name;
    std::vector<std::string> lines; // the first phasor typed is `from`, the last `to`
    double degrees;
    std::optional<double> powerFactor;
    PowerCharacter character;
    std::vector<std::string> label;
};

class AngleBetweenTest : public ::testing::TestWithParam<AngleCase>
{
};

TEST_P(AngleBetweenTest, GivesTheHandWorkedAngleAndPowerFactor)
{
    const AngleCase &c = GetParam();
    const VectorTable table = TableOf(c.lines);
    // The name is everything before the first space, so a case line must start with the name,
    // without leading blanks. A case with one line makes front and back the same phasor.
    const int from = table.FindVector(c.lines.front().substr(0, c.lines.front().find(' ')));
    const int to = table.FindVector(c.lines.back().substr(0, c.lines.back().find(' ')));
    const AngleValue value = AngleBetween(table[from], table[to]);
    EXPECT_NEAR(value.degrees, c.degrees, 1e-9);
    // The range is half open: a half turn is reported as 180 and not as −180.
    EXPECT_GT(value.degrees, -180);
    EXPECT_LE(value.degrees, 180);
    // An ASSERT, because the optional is dereferenced below and must not be empty there.
    ASSERT_EQ(value.powerFactor.has_value(), c.powerFactor.has_value());
    if (c.powerFactor) {
        EXPECT_NEAR(*value.powerFactor, *c.powerFactor, 1e-12);
    }
    EXPECT_EQ(value.character, c.character);
    // Labels show two decimals and the typographic minus sign, not the ASCII hyphen.
    EXPECT_EQ(AngleLabelLines(value, ",", CharacterWords{}), c.label);
}

const PowerCharacter None = PowerCharacter::None, Ind = PowerCharacter::Inductive, Poj = PowerCharacter::Capacitive;

// Differences are brought into the range by whole turns: from 400° to −300° is −700, and adding
// 720 gives 20. A magnitude of −5 at 30° points to 210°, so the angle to 0° is −210 + 360 = 150.
// Only the pairs of a voltage and a current have a power factor. Inductive or capacitive depends
// on the current relative to the voltage, so swapping a lagging pair changes the sign of the angle
// but not the character.
INSTANTIATE_TEST_SUITE_P(
    Pairs, AngleBetweenTest,
    ::testing::Values(
        AngleCase{"InPhase", {"U 10 0", "I 2 0"}, 0, 1.0, None, {"φ = 0,00°", "cos φ = 1,00"}},
        AngleCase{"CurrentLagsByQuarter", {"U 10 0 b", "I 2 -90 b"}, -90, 0.0, None, {"φ = −90,00°", "cos φ = 0,00"}},
        AngleCase{"CurrentLeadsByQuarter", {"U 10 0", "I 0 2"}, 90, 0.0, None, {"φ = 90,00°", "cos φ = 0,00"}},
        // 4 - 3j lags by atan(3/4) = 36.8698976458...; cos = 0.8 exactly in theory.
        AngleCase{"CurrentLagging",
                  {"U 10 0", "I 4 -3"},
                  -36.86989764584402,
                  0.8,
                  Ind,
                  {"φ = −36,87°", "cos φ = 0,80 (ind.)"}},
        AngleCase{"FromTheCurrentToTheVoltage",
                  {"I 4 -3", "U 10 0"},
                  36.86989764584402,
                  0.8,
                  Ind,
                  {"φ = 36,87°", "cos φ = 0,80 (ind.)"}},
        AngleCase{"CurrentLeading",
                  {"U 5 20 b", "I 1 50 b"},
                  30,
                  0.8660254037844386,
                  Poj,
                  {"φ = 30,00°", "cos φ = 0,87 (poj.)"}},
        AngleCase{"BeyondAQuarterTheCosineIsNegative",
                  {"U 10 0", "I 2 -120 b"},
                  -120,
                  -0.5,
                  Ind,
                  {"φ = −120,00°", "cos φ = −0,50 (ind.)"}},
        AngleCase{"Opposite", {"U1 1 0", "U2 -1 0"}, 180, std::nullopt, None, {"φ = 180,00°"}},
        AngleCase{"MinusHalfTurnIsHalfTurn", {"U1 1 0 b", "U2 1 -180 b"}, 180, std::nullopt, None, {"φ = 180,00°"}},
        AngleCase{"AcrossTheSeamCounterClockwise",
                  {"U1 1 170 b", "U2 1 -170 b"},
                  20,
                  std::nullopt,
                  None,
                  {"φ = 20,00°"}},
        AngleCase{"AcrossTheSeamClockwise", {"U1 1 -170 b", "U2 1 170 b"}, -20, std::nullopt, None, {"φ = −20,00°"}},
        AngleCase{"TypedAngleBeyondATurn", {"U1 1 400 b", "U2 1 -300 b"}, 20, std::nullopt, None, {"φ = 20,00°"}},
        // A zero phasor keeps the angle the listing shows: 0 from Cartesian
        // zeros, the typed one from a polar entry.
        AngleCase{"ZeroFromCartesianHasAngleZero",
                  {"U 0 0", "I 1 45 b"},
                  45,
                  0.7071067811865476,
                  Poj,
                  {"φ = 45,00°", "cos φ = 0,71 (poj.)"}},
        AngleCase{"ZeroFromPolarKeepsItsAngle",
                  {"U 0 120 b", "I 1 45 b"},
                  -75,
                  0.25881904510252074,
                  Ind,
                  {"φ = −75,00°", "cos φ = 0,26 (ind.)"}},
        AngleCase{"NegativeMagnitudePointsTheOtherWay",
                  {"U1 -5 30 b", "U2 1 0 b"},
                  150,
                  std::nullopt,
                  None,
                  {"φ = 150,00°"}},
        AngleCase{"SamePhasorTwice", {"U1 3 4"}, 0, std::nullopt, None, {"φ = 0,00°"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(AngleMarkers, FollowTheirPhasorsByNameAmongTheActiveOnes)
{
    Session session;
    for (const char *line : {"U1 10 0", "I1 4 -3", "U2 0 5", "k U1", "U1 0 10"})
        session.RunTypedLine(line);
    // U1 was deleted and typed again: the marker takes the new one.
    const VectorTable &table = session.table();
    // The retyped U1 took the freed slot 1, ahead of I1 in slot 2. Lookup ignores case, and 0
    // means no active phasor has the name.
    EXPECT_EQ(FindActiveVector(table, "u1"), 1);
    EXPECT_EQ(FindActiveVector(table, "I1"), 2);
    EXPECT_EQ(FindActiveVector(table, "nope"), 0);

    session.RunTypedLine("k U2");
    const std::vector<AngleMarker> markers{{"U1", "I1"}, {"i1", "U2"}, {"I1", "U1"}};
    const auto resolved = ResolveMarkers(session.table(), markers);
    ASSERT_EQ(resolved.size(), 2u) << "the marker of the deleted U2 is left out";
    EXPECT_EQ(resolved[0].fromSlot, 1);
    EXPECT_EQ(resolved[0].toSlot, 2);
    // I1 stands at −36.87° and U1 now at 90°, so −36.87 − 90 = −126.87.
    EXPECT_NEAR(resolved[0].value.degrees, -126.86989764584402, 1e-9) << "the new U1 stands at 90 degrees";
    EXPECT_EQ(resolved[1].fromSlot, 2);

    std::vector<AngleMarker> kept = markers;
    DropUnresolvedMarkers(session.table(), kept);
    EXPECT_EQ(kept, (std::vector<AngleMarker>{{"U1", "I1"}, {"I1", "U1"}}));
}

TEST(AngleMarkers, AnInactiveSlotDoesNotHideAnActiveOneOfTheSameName)
{
    Session session;
    for (const char *line : {"U1 1 0", "U2 0 1", "U1 0 -1", "k U1"})
        session.RunTypedLine(line);
    // Slot 1 (inactive now) and slot 3 were both named U1.
    EXPECT_EQ(session.table().FindVector("U1"), 1);
    // The plain lookup stops at the first slot with the name, active or not, while this one has to
    // pass over slot 1.
    EXPECT_EQ(FindActiveVector(session.table(), "U1"), 3);
}

TEST(AngleMarkers, AreOnePerOrderedPairOfNamesAndAtMost400)
{
    std::vector<AngleMarker> markers;
    EXPECT_TRUE(AddAngleMarker(markers, {"U1", "I1"}));
    EXPECT_TRUE(AddAngleMarker(markers, {"I1", "U1"})) << "the other order is another marker";
    EXPECT_FALSE(AddAngleMarker(markers, {"u1", "I1"})) << "names are compared as the commands compare them";
    EXPECT_EQ(markers, (std::vector<AngleMarker>{{"U1", "I1"}, {"I1", "U1"}}));

    markers.clear();
    // With MaxVectors at 20 this makes 20 × 20 = 400 different pairs, which fills the list
    // exactly.
    for (int from = 0; from < MaxVectors; ++from) {
        for (int to = 0; to < MaxVectors; ++to)
            ASSERT_TRUE(AddAngleMarker(markers, {"U" + std::to_string(from), "I" + std::to_string(to)}));
    }
    ASSERT_EQ(markers.size(), 400u);
    const std::vector<AngleMarker> full = markers;
    // The repeat is recognised before the limit is applied, so a full list answers false here
    // instead of throwing.
    EXPECT_FALSE(AddAngleMarker(markers, {"u7", "i3"})) << "a pair already marked is no new marker";
    EXPECT_THROW(AddAngleMarker(markers, {"U20", "I0"}), TooManyAngleMarkersError);
    EXPECT_EQ(markers, full) << "a refused marker changes nothing";

    // A list with repeats: the first of each pair kept in its place.
    const std::vector<AngleMarker> repeats{{"a", "B"}, {"C", "d"}, {"A", "b"}, {"c", "D"}, {"B", "A"}};
    EXPECT_EQ(WithoutRepeatedPairs(repeats), (std::vector<AngleMarker>{{"a", "B"}, {"C", "d"}, {"B", "A"}}));
    std::vector<AngleMarker> tooMany = full;
    // The list now has 800 entries but still 400 different pairs, and the first occurrences keep
    // their original order. The limit therefore counts pairs and not entries; the 401st different
    // pair below gives no list at all.
    tooMany.insert(tooMany.begin() + 100, full.begin(), full.end());
    EXPECT_EQ(WithoutRepeatedPairs(tooMany), full);
    tooMany.push_back({"U20", "I0"});
    EXPECT_EQ(WithoutRepeatedPairs(tooMany), std::nullopt);
}

} // namespace
} // namespace fazorys

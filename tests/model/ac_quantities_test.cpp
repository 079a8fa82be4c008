/*
 * Types short command lines into a session, resolves angle markers against the table they leave,
 * and checks the impedance and power worked out for voltage-current pairs. The same pairs are
 * checked as numbers, as the text shown to the user and as entries of the state JSON. Most tests
 * pass through TableOf and then QuantitiesOf; the JSON test keeps its own session, because it
 * needs the log as well as the table.
 */
#include "model/ac_quantities.h"
#include "model/session.h"
#include "model/state_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace fazorys {
namespace {

// The table a list of typed commands leaves, read with a decimal point.
VectorTable TableOf(const std::vector<std::string> &lines)
{
    Session session(".");
    for (const std::string &line : lines)
        session.RunTypedLine(line);
    // Returned by value, so the table outlives the session, which ends with this function.
    return session.table();
}

// Markers name vectors, while the calculation works on resolved markers, so both steps use the
// same table. Markers that aren't a voltage-current pair yield no entry, so the result can be
// shorter than `markers`; check its size before indexing.
std::vector<PairQuantities> QuantitiesOf(const VectorTable &table, const std::vector<AngleMarker> &markers,
                                         PhasorValues values)
{
    return MarkedPairQuantities(table, ResolveMarkers(table, markers), values);
}

const std::vector<std::string> kInductiveLoad = {"U1 230 0 b", "I1 10 -36.87 b"};

TEST(PairQuantities, InductiveLoadWithPeakAndRmsValues)
{
    const VectorTable table = TableOf(kInductiveLoad);
    const auto peak = QuantitiesOf(table, {{"U1", "I1"}}, PhasorValues::Peak);
    ASSERT_EQ(peak.size(), 1u);
    ASSERT_TRUE(peak[0].impedance);
    EXPECT_DOUBLE_EQ(peak[0].impedance->magnitude, 23);
    EXPECT_NEAR(peak[0].impedance->degrees, 36.87, 1e-12);
    // The parts follow from magnitude and angle: 23 cos 36.87 is about 18.40 and 23 sin 36.87
    // about 13.80. A tolerance absorbs the rounding of the trigonometry.
    EXPECT_NEAR(peak[0].impedance->re, 23 * std::cos(36.87 * M_PI / 180), 1e-12);
    EXPECT_NEAR(peak[0].impedance->im, 23 * std::sin(36.87 * M_PI / 180), 1e-12);
    EXPECT_EQ(PairQuantitiesText(table, peak[0], ",", CharacterWords{}),
              "U1 \u2013 I1\n"
              "Z = 23,00 \u03a9 \u2220 36,87\u00b0 = 18,40 + j13,80 \u03a9\n"
              "P = 920,00 W   Q = 690,00 var   S = 1150,00 VA   cos \u03c6 = 0,80 (ind.)");

    // Read as RMS, the same numbers give twice the power: S is 230 * 10 = 2300 instead of half of
    // it, 1150. The impedance is a ratio, so the reading leaves it alone.
    const auto rms = QuantitiesOf(table, {{"U1", "I1"}}, PhasorValues::Rms);
    ASSERT_EQ(rms.size(), 1u);
    EXPECT_EQ(rms[0].impedance->magnitude, peak[0].impedance->magnitude);
    EXPECT_DOUBLE_EQ(rms[0].apparentPower, 2300);
    EXPECT_EQ(PairQuantitiesText(table, rms[0], ".", CharacterWords{}),
              "U1 \u2013 I1\n"
              "Z = 23.00 \u03a9 \u2220 36.87\u00b0 = 18.40 + j13.80 \u03a9\n"
              "P = 1840.00 W   Q = 1380.00 var   S = 2300.00 VA   cos \u03c6 = 0.80 (ind.)");
}

TEST(PairQuantities, BothOrdersOfAPairGiveTheSameValues)
{
    const VectorTable table = TableOf(kInductiveLoad);
    // The second marker runs from current to voltage. Quantities must still use voltage over
    // current, or the angle and Q would change sign.
    const auto pairs = QuantitiesOf(table, {{"U1", "I1"}, {"I1", "U1"}}, PhasorValues::Peak);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].impedance->degrees, pairs[1].impedance->degrees);
    EXPECT_EQ(pairs[0].impedance->im, pairs[1].impedance->im);
    EXPECT_EQ(pairs[0].activePower, pairs[1].activePower);
    EXPECT_EQ(pairs[0].reactivePower, pairs[1].reactivePower);
    EXPECT_EQ(pairs[0].angle.character, pairs[1].angle.character);
    // Slots count from 1 in the order typed, and the roles stay with U1 and I1 even though this
    // marker names I1 first.
    EXPECT_EQ(pairs[1].voltageSlot, 1);
    EXPECT_EQ(pairs[1].currentSlot, 2);
    // Each block is headed by its marker's names, a blank line between two.
    const std::string text = QuantitiesText(table, pairs, ".", CharacterWords{});
    EXPECT_EQ(text.substr(0, text.find('\n')), "U1 \u2013 I1");
    EXPECT_NE(text.find("\n\nI1 \u2013 U1\n"), std::string::npos);
    // The text ends with the bracket of "(ind.)", with no newline after the last block.
    EXPECT_EQ(text.back(), ')');
}

struct PairCase
{
    // Becomes part of the test's name, so it has to be unique and hold only characters valid
    // there.
    const char *name;
    std::vector<std::string> lines; // U1 and I1
    std::string text;               // with the English character words
};

class PairTextTest : public ::testing::TestWithParam<PairCase>
{
};

TEST_P(PairTextTest, WritesTheHandWorkedQuantities)
{
    const VectorTable table = TableOf(GetParam().lines);
    const auto pairs = QuantitiesOf(table, {{"U1", "I1"}}, PhasorValues::Rms);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(PairQuantitiesText(table, pairs[0], ",", CharacterWords{"ind.", "cap."}), GetParam().text);
}

// Values are RMS, so S = U * I. For Capacitive the angle is 0 - 60 = -60 degrees: P = 500 * 0.5 =
// 250 and Q = 500 * sin(-60) = -433.01. The expected minus is U+2212, not the ASCII hyphen.
INSTANTIATE_TEST_SUITE_P(
    Pairs, PairTextTest,
    ::testing::Values(
        // A leading current: the reactance and Q are negative.
        PairCase{"Capacitive",
                 {"U1 100 0 b", "I1 5 60 b"},
                 "U1 \u2013 I1\nZ = 20,00 \u03a9 \u2220 \u221260,00\u00b0 = 10,00 \u2212 j17,32 \u03a9\n"
                 "P = 250,00 W   Q = \u2212433,01 var   S = 500,00 VA   cos \u03c6 = 0,50 (cap.)"},
        // Beyond a quarter turn the pair gives power back.
        PairCase{"GivesPowerBack",
                 {"U1 100 0 b", "I1 2 -120 b"},
                 "U1 \u2013 I1\nZ = 50,00 \u03a9 \u2220 120,00\u00b0 = \u221225,00 + j43,30 \u03a9\n"
                 "P = \u2212100,00 W   Q = 173,21 var   S = 200,00 VA   cos \u03c6 = \u22120,50 (ind.)"},
        // Exactly a quarter turn: no resistance at all, no character.
        PairCase{"PurelyInductive",
                 {"U1 10 90 b", "I1 2 0 b"},
                 "U1 \u2013 I1\nZ = 5,00 \u03a9 \u2220 90,00\u00b0 = 0,00 + j5,00 \u03a9\n"
                 "P = 0,00 W   Q = 20,00 var   S = 20,00 VA   cos \u03c6 = 0,00"},
        PairCase{"ZeroCurrent",
                 {"U1 230 0 b", "I1 0 0"},
                 "U1 \u2013 I1\nZ = \u221e (I = 0)\nP = 0,00 W   Q = 0,00 var   S = 0,00 VA   cos \u03c6 = 1,00"},
        // A negative polar magnitude turns its phasor by half a turn.
        PairCase{"NegativeMagnitude",
                 {"U1 -10 180 b", "I1 2 0 b"},
                 "U1 \u2013 I1\nZ = 5,00 \u03a9 \u2220 0,00\u00b0 = 5,00 + j0,00 \u03a9\n"
                 "P = 20,00 W   Q = 0,00 var   S = 20,00 VA   cos \u03c6 = 1,00"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PairQuantities, OnlyVoltageCurrentMarkersHaveThem)
{
    const VectorTable table = TableOf({"U1 1 0", "U2 0 1", "I1 1 1"});
    // Only U2 with I1 mixes the two kinds; its start, U2, was typed second, hence slot 2 below.
    const auto pairs = QuantitiesOf(table, {{"U1", "U2"}, {"I1", "I1"}, {"U2", "I1"}}, PhasorValues::Peak);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].fromSlot, 2);
    EXPECT_EQ(QuantitiesText(table, {}, ".", CharacterWords{}), "");
}

TEST(PhasorValues, NamesReadBack)
{
    for (const PhasorValues values : {PhasorValues::Peak, PhasorValues::Rms})
        EXPECT_EQ(PhasorValuesOfName(PhasorValuesName(values)), values);
    // Names match by exact case, and an unknown or empty one gives no value rather than a default.
    EXPECT_FALSE(PhasorValuesOfName("RMS"));
    EXPECT_FALSE(PhasorValuesOfName(""));
    EXPECT_EQ(static_cast<double>(PowerScale(PhasorValues::Peak)), 0.5);
    EXPECT_EQ(static_cast<double>(PowerScale(PhasorValues::Rms)), 1);
    EXPECT_EQ(static_cast<double>(CrestFactor(PhasorValues::Peak)), 1);
    EXPECT_EQ(static_cast<double>(CrestFactor(PhasorValues::Rms)), std::sqrt(2.0));
}

TEST(StateJsonQuantities, VoltageCurrentEntriesCarryImpedanceAndPower)
{
    Session session(".");
    for (const char *line : {"U1 230 0 b", "I1 0 0", "I2 10 -36.87 b", "U2 1 1"})
        session.RunTypedLine(line);
    // A reference into the session, which must therefore live until the last StateJson call.
    const VectorTable &table = session.table();
    // One marker for each outcome: a finite impedance, a zero current, and a pair of voltages that
    // gets neither impedance nor power.
    const auto angles = ResolveMarkers(table, {{"U1", "I2"}, {"U1", "I1"}, {"U1", "U2"}});
    const std::string peak = StateJson(table, session.log(), {}, std::nullopt, &angles);
    // Peak is the default reading and leaves no "values" key; only the RMS call below writes one.
    EXPECT_EQ(peak.find("\"values\""), std::string::npos);
    // JSON keeps full precision where the text rounds to two decimals: P is 919.99877 here and
    // 920.00 there.
    EXPECT_NE(peak.find("\"impedance\": {\"re\": 18.399975347415698, \"im\": 13.800032870051238, "
                        "\"magnitude\": 23, \"angle\": 36.87}, \"power\": {\"P\": 919.9987673707849, "),
              std::string::npos)
        << peak;
    EXPECT_NE(peak.find("\"S\": 1150}}"), std::string::npos);
    // Zero current has no finite impedance, so JSON holds null where the text shows an infinity
    // sign; the powers are plain zeros.
    EXPECT_NE(peak.find("\"impedance\": null, \"power\": {\"P\": 0, \"Q\": 0, \"S\": 0}}"), std::string::npos);
    // A voltage-voltage entry is as it always was.
    EXPECT_NE(peak.find("\"character\": null}"), std::string::npos);

    const std::string rms = StateJson(table, session.log(), {}, std::nullopt, &angles, PhasorValues::Rms);
    EXPECT_NE(rms.find("  \"values\": \"rms\",\n"), std::string::npos);
    EXPECT_NE(rms.find("\"S\": 2300}}"), std::string::npos);
}

} // namespace
} // namespace fazorys

/*
 * Exercises a fixed table of phasors in slots numbered from 1, where a slot number of 0 means that
 * none was found. Clearing a slot lowers its active flag and leaves the rest of the record in
 * place, which the searches and comparisons here rely on. The conversions between Cartesian and
 * polar form work on a record in place, and the angle may stay uncomputed until it is read. One
 * test runs command lines against the table and checks that a TableCopy keeps up with it.
 */
#include "model/vector_table.h"

#include "extended/extended_math.h"
#include "model/command_interpreter.h"
#include "text/errors.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string_view>

namespace fazorys {
namespace {

// The polar fields keep their defaults until PolarFromCartesian is called on the record.
VectorRecord Phasor(const char *name, double re, double im)
{
    VectorRecord r;
    r.active = 1;
    r.kind = Voltage;
    r.name = name;
    r.re = re;
    r.im = im;
    return r;
}

TEST(VectorTable, StartsEmpty)
{
    VectorTable table;
    EXPECT_EQ(table.FirstFreeSlot(), 1);
    EXPECT_EQ(table.FindVector("U1"), 0);
    EXPECT_EQ(table.FindVector(""), 1);
    for (int slot = 1; slot <= MaxVectors; ++slot)
        EXPECT_EQ(table[slot], VectorRecord{});
}

TEST(VectorTable, FirstFreeSlotIsTheLowestInactive)
{
    VectorTable table;
    for (int slot = 1; slot <= 3; ++slot)
        table[slot] = Phasor("U", 1, 1);
    table[3].active = 0;
    table[1].active = 0;
    EXPECT_EQ(table.FirstFreeSlot(), 1);
    table[1].active = 1;
    // Slot 3 was freed first, but the lowest free slot wins, not the one longest free.
    EXPECT_EQ(table.FirstFreeSlot(), 3);
    for (int slot = 1; slot <= MaxVectors; ++slot)
        table[slot].active = 1;
    // A full table gives 0, which is no slot, so a caller must test for it before indexing.
    EXPECT_EQ(table.FirstFreeSlot(), 0);
}

TEST(VectorTable, FindVectorComparesWholeNamesIgnoringAsciiCase)
{
    VectorTable table;
    // Every slot gets a name of its own, so a match below can come only from the names set next.
    for (int slot = 1; slot <= MaxVectors; ++slot)
        table[slot].name = "X" + std::to_string(slot);
    table[2] = Phasor("U1", 1, 0);
    table[5] = Phasor("U1", 0, 1);
    table[7] = Phasor("Uąb", 0, 1);
    table[9] = Phasor("Uabcdefghi", 0, 1);
    // Slots 2 and 5 share this name, and the lower one is returned.
    EXPECT_EQ(table.FindVector("u1"), 2);
    table[2].active = 0;
    EXPECT_EQ(table.FindVector("U1"), 2) << "a deactivated slot keeps its name";
    EXPECT_EQ(table.FindVector("uąB"), 7);
    EXPECT_EQ(table.FindVector("UĄb"), 0) << "only a to z are upper-cased";
    EXPECT_EQ(table.FindVector("uABCDEFGHI"), 9);
    EXPECT_EQ(table.FindVector("Uabcdefghijk"), 0) << "a word is not cut before comparing";
    EXPECT_EQ(table.FindVector("U"), 0);
    EXPECT_EQ(table.FindVector(""), 0);
}

TEST(VectorTable, PolarFromCartesian)
{
    // The sign of a zero imaginary part decides between 180 and -180. In the last case the square
    // of 1e200 would overflow a double, although the magnitude itself fits.
    const struct
    {
        double re, im, magnitude, angle;
    } cases[] = {{3, 4, 5, 53.13010235415598}, {0, 0, 0, 0},    {-1, +0.0, 1, 180},
                 {-1, -0.0, 1, -180},          {0, -2, 2, -90}, {1e200, 1e200, 1.4142135623730951e200, 45}};
    for (const auto &c : cases) {
        VectorRecord r = Phasor("U", c.re, c.im);
        PolarFromCartesian(r);
        EXPECT_DOUBLE_EQ(r.magnitude, c.magnitude) << c.re << ", " << c.im;
        EXPECT_DOUBLE_EQ(r.angle, c.angle) << c.re << ", " << c.im;
    }
    VectorRecord r = Phasor("U", 3, 4);
    PolarFromCartesian(r);
    EXPECT_EQ(r.angle, 53.13010235415598);
}

// The angle of a Cartesian entry is formed when first read: whether it is read
// at once, after the record was copied, or after its components were written
// over, it has the bits of the arctangent of the components it was set from.
TEST(VectorTable, AngleFromCartesianReadLaterKeepsItsBits)
{
    const struct
    {
        double re, im;
    } cases[] = {{3, 4}, {-1, -0.0}, {-9, 0.01}, {1e-310, -3e-320}, {-1e308, 1e307}, {0.3, -0.1}};
    for (const auto &c : cases) {
        // The product is formed in extended precision and rounded to double once; rounding the
        // arctangent first could change the last bit.
        const double expected = static_cast<double>(Atan2Extended(c.im, c.re) * kRadiansToDegrees);
        VectorRecord r = Phasor("U", c.re, c.im);
        PolarFromCartesian(r);
        const VectorRecord copy = r;
        // The components are overwritten before the angle is first read. An angle worked out from
        // the current fields would come out as 45, the direction of (1, 1).
        r.re = 1;
        r.im = 1;
        // Bit patterns are compared because == would let 0 and -0 pass as equal.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(r.angle.degrees()), std::bit_cast<std::uint64_t>(expected))
            << c.re << ", " << c.im;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(copy.angle.degrees()), std::bit_cast<std::uint64_t>(expected))
            << c.re << ", " << c.im;
        VectorRecord unread = Phasor("U", c.re, c.im);
        PolarFromCartesian(unread);
        // The angle of copy has been read by now and that of unread has not.
        EXPECT_EQ(unread, copy) << "a record equals its copy whether its angle was read or not";
        unread.angle = 12;
        EXPECT_EQ(unread.angle, 12) << "an angle written afterwards wins";
    }
}

// A copy kept by TableCopy equals the table after every line, also after a
// failing line that wrote part of a phasor, a C line and a whole table put in
// its place.
TEST(VectorTable, TableCopyFollowsEveryWrite)
{
    VectorTable table;
    TableCopy copy;
    // Answers yes to the clearing question, so the "c" line below is carried out.
    struct Host final : CommandHost
    {
        bool ConfirmClear() override { return true; }
        void ClearLog() override { }
    } host;
    const char *lines[] = {"U1 1 1e308", "U2 1 1e308", "t U1 U2", "t U2 U1", "I1 3 4 b", "s U3 U1 I1",
                           "k U2",       "U4 x 1",     "I2 2 2",  "c",       "U5 1 2"};
    for (const char *line : lines) {
        try {
            ExecuteCommand(table, line, ".", host);
        } catch (const FazorysError &) {
            // The fields stored before the failure stay, and the copy follows them.
        }
        // The update also runs after a line that threw, since such a line may already have changed
        // the table.
        copy.Update(table);
        ASSERT_EQ(copy.table(), table) << line;
        // The line before put the origin of U1 at the tip of U2, (1, 1e308). Moving U2 to the tip
        // of U1 then gives x = 1 + 1 = 2, which is stored, and y = 1e308 + 1e308, which is past
        // the range of a double.
        if (std::string_view(line) == "t U2 U1") {
            EXPECT_EQ(copy.table()[2].originX, 2) << "the move stored its x before its y overflowed";
        }
    }

    VectorTable other;
    ExecuteCommand(other, "I9 7 7", ".", host);
    VectorTable earlier = table;
    // Assignment replaces all slots at once, with no command run on this table, and the copy must
    // drop what it held from before.
    table = other;
    copy.Update(table);
    EXPECT_EQ(copy.table(), other);
    table = earlier;
    copy.Update(table);
    EXPECT_EQ(copy.table(), earlier);
}

TEST(VectorTable, PolarFromCartesianOverflowKeepsThePolarForm)
{
    // Both components fit in a double, but the magnitude, about 2.1e308, does not. The 7 and 8
    // show whether anything was stored before the exception.
    VectorRecord r = Phasor("U", 1.5e308, 1.5e308);
    r.magnitude = 7;
    r.angle = 8;
    EXPECT_THROW(PolarFromCartesian(r), OverflowError);
    EXPECT_EQ(r.magnitude, 7);
    EXPECT_EQ(r.angle, 8);
}

TEST(VectorTable, CartesianFromPolarKeepsTheTypedPolarForm)
{
    VectorRecord r;
    // A negative magnitude is used as typed: -5 times the cosine and sine of 30 degrees gives
    // about -4.33 and -2.5. The record is not rewritten as 5 at 210 degrees.
    r.magnitude = -5;
    r.angle = 30;
    CartesianFromPolar(r);
    EXPECT_NEAR(r.re, -4.330127018922193, 1e-15);
    EXPECT_NEAR(r.im, -2.5, 1e-15);
    EXPECT_EQ(r.magnitude, -5);
    EXPECT_EQ(r.angle, 30);

    VectorRecord a{}, b{};
    a.magnitude = b.magnitude = 2;
    // 400 is 40 plus a full turn, so the components agree, while the angle itself stays 400.
    a.angle = 400;
    b.angle = 40;
    CartesianFromPolar(a);
    CartesianFromPolar(b);
    EXPECT_NEAR(a.re, b.re, 1e-15);
    EXPECT_NEAR(a.im, b.im, 1e-15);
    EXPECT_EQ(a.angle, 400);

    VectorRecord huge{};
    huge.magnitude = 3;
    huge.angle = 1e21;
    huge.re = huge.im = 9;
    // At an angle this large both components are set to 0, replacing the 9s, and no exception is
    // thrown.
    CartesianFromPolar(huge);
    EXPECT_EQ(huge.re, 0);
    EXPECT_EQ(huge.im, 0);
}

TEST(VectorTable, DeactivateAllTouchesOnlyTheFlag)
{
    VectorTable table;
    table[4] = Phasor("U4", 1, 2);
    table[4].originX = 3;
    // The expected record is a copy with just the flag changed, so a lost name, component or
    // origin would show up.
    VectorRecord expected = table[4];
    expected.active = 0;
    table.DeactivateAll();
    EXPECT_EQ(table[4], expected);
    EXPECT_EQ(table.FirstFreeSlot(), 1);
}

} // namespace
} // namespace fazorys

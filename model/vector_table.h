#pragma once

#include "extended/extended.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace fazorys {

enum VectorKind : std::int32_t {
    Voltage = 1,
    Current = 2,
};

inline constexpr int MaxVectors = 20;
inline constexpr std::size_t MaxNameLength = 10; // characters (code points)

// A phasor's angle in degrees, read as a double. One set from re and im is
// formed when it is first read: the arctangent is most of the cost of a
// Cartesian entry, and a replay reads few of the angles it forms. It depends on
// nothing but the two components, so every read gives the bits the
// arctangent taken at once would have stored.
class PhasorAngle
{
public:
    PhasorAngle(double degrees = 0)
        : m_degrees(degrees)
    {
    }
    PhasorAngle &operator=(double degrees)
    {
        m_degrees = degrees;
        m_fromCartesian = false;
        return *this;
    }
    // The angle of (re, im), formed when first read.
    void SetFromCartesian(double re, double im)
    {
        m_re = re;
        m_im = im;
        m_fromCartesian = true;
    }

    double degrees() const
    {
        if (m_fromCartesian)
            Resolve();
        return m_degrees;
    }
    operator double() const { return degrees(); }

private:
    void Resolve() const;

    mutable double m_degrees = 0;
    double m_re = 0, m_im = 0;
    mutable bool m_fromCartesian = false;
};

// One slot of the table: a named phasor in both forms and the point where its
// arrow starts (in value units). `active` is always set last by a command.
struct VectorRecord
{
    std::uint8_t active = 0;
    std::int32_t kind = 0; // a VectorKind; 0 only in a never-used slot
    std::string name;      // at most MaxNameLength characters, UTF-8
    double magnitude = 0;
    PhasorAngle angle = 0; // degrees
    double re = 0;
    double im = 0;
    double originX = 0;
    double originY = 0;

    // Field by field, the angle by its value.
    bool operator==(const VectorRecord &other) const;
};

// The fixed table of twenty phasor slots, addressed 1 to 20 (0 means none).
class VectorTable
{
public:
    // The slot with number 1 to 20.
    VectorRecord &operator[](int slot) { return m_slots.at(static_cast<std::size_t>(slot - 1)); }
    const VectorRecord &operator[](int slot) const { return m_slots.at(static_cast<std::size_t>(slot - 1)); }

    // The first inactive slot, or 0 when all twenty are active.
    int FirstFreeSlot() const;

    // The first slot, active or not, whose name equals `word` with the
    // letters a to z compared case-insensitively; 0 when there is none.
    int FindVector(std::string_view word) const;

    // Clears the active flag of every slot and touches nothing else.
    void DeactivateAll();

    bool operator==(const VectorTable &) const = default;

private:
    std::array<VectorRecord, MaxVectors> m_slots{};
};

// Sets magnitude, then angle, from re and im (the angle formed when first
// read). Throws OverflowError (and changes nothing) when the magnitude does not
// fit a double.
void PolarFromCartesian(VectorRecord &record);

// Sets re, then im, from magnitude and angle.
void CartesianFromPolar(VectorRecord &record);

} // namespace fazorys

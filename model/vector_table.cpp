/*
 * Keeps the fixed table of phasors: name and free-slot lookup, conversion between Cartesian and
 * polar form, and a cheap way to mirror the table. Slot searches run from 1 upwards, and 0 reports
 * that none was found. The two conversions each rewrite one form of a record from the other, so
 * whoever changes one form calls the matching conversion afterwards. Mirroring relies on the
 * per-slot stamps, which change only through the writable operator[].
 */
#include "model/vector_table.h"

#include "text/errors.h"
#include "extended/extended_math.h"
#include "text/number_text.h"

#include <cmath>

namespace fazorys {

void PhasorAngle::Resolve() const
{
    // The product is formed before the single rounding to double. For (3, 4) this stores about
    // 53.13.
    m_degrees = static_cast<double>(Atan2Extended(m_im, m_re) * kRadiansToDegrees);
    m_fromCartesian = false;
}

bool VectorRecord::operator==(const VectorRecord &other) const
{
    return active == other.active && kind == other.kind && name == other.name && magnitude == other.magnitude &&
        angle.degrees() == other.angle.degrees() && re == other.re && im == other.im && originX == other.originX &&
        originY == other.originY;
}

int VectorTable::FirstFreeSlot() const
{
    for (int slot = 1; slot <= MaxVectors; ++slot) {
        // In a const method this picks the read-only operator[], so a search gives out no new
        // stamps.
        if ((*this)[slot].active == 0)
            return slot;
    }
    return 0;
}

namespace {

char UpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// UpperAsciiLetters(a) == UpperAsciiLetters(b), without the two copies.
bool SameNameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (UpperAscii(a[i]) != UpperAscii(b[i]))
            return false;
    }
    return true;
}

} // namespace

int VectorTable::FindVector(std::string_view word, Among among) const
{
    for (int slot = 1; slot <= MaxVectors; ++slot) {
        const VectorRecord &record = (*this)[slot];
        if (among == Among::ActiveSlots && record.active == 0)
            continue;
        if (SameNameIgnoringCase(record.name, word))
            return slot;
    }
    return 0;
}

void VectorTable::DeactivateAll()
{
    // The writable operator[] restamps all twenty slots, even those already inactive, so the next
    // TableCopy::Update copies every record.
    for (int slot = 1; slot <= MaxVectors; ++slot)
        (*this)[slot].active = 0;
}

void TableCopy::Update(const VectorTable &table)
{
    for (int slot = 1; slot <= MaxVectors; ++slot) {
        const auto i = static_cast<std::size_t>(slot - 1);
        const std::uint64_t stamp = table.Stamp(slot);
        if (stamp != m_stamps[i]) {
            // This write gives m_table a stamp of its own, so the source's stamps are kept
            // separately in m_stamps.
            m_table[slot] = table[slot];
            m_stamps[i] = stamp;
        }
    }
}

void PolarFromCartesian(VectorRecord &record)
{
    // The squares are formed in extended precision: they cannot overflow for
    // finite components, only the root can fail to fit a double.
    const Extended re = record.re;
    const Extended im = record.im;
    // StoreDouble comes before either assignment, so a throw leaves the record whole.
    record.magnitude = StoreDouble(Sqrt(re * re + im * im));
    record.angle.SetFromCartesian(record.re, record.im);
}

void CartesianFromPolar(VectorRecord &record)
{
    const Extended radians = record.angle.degrees() * kDegreesToRadians;
    Extended c = 0;
    Extended s = 0;
    // Beyond 2^63 radians the cosine and sine are taken as zero.
    if (Abs(radians) < kTwoTo63) {
        SinCosExtended(radians, s, c);
    }
    // With c and s still zero for a huge angle, both components become zero for a finite
    // magnitude.
    const Extended magnitude = record.magnitude;
    record.re = static_cast<double>(c * magnitude);
    record.im = static_cast<double>(s * magnitude);
}

} // namespace fazorys

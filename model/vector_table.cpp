#include "model/vector_table.h"

#include "text/errors.h"
#include "extended/extended_math.h"
#include "text/number_text.h"
#include "text/utf8.h"

#include <cmath>

namespace fazorys {

int VectorTable::FirstFreeSlot() const
{
    for (int slot = 1; slot <= MaxVectors; ++slot) {
        if ((*this)[slot].active == 0)
            return slot;
    }
    return 0;
}

int VectorTable::FindVector(std::string_view word, Among among) const
{
    const std::string wanted = UpperAsciiLetters(word);
    for (int slot = 1; slot <= MaxVectors; ++slot) {
        const VectorRecord &record = (*this)[slot];
        if (among == Among::ActiveSlots && record.active == 0)
            continue;
        if (record.name.size() == wanted.size() && UpperAsciiLetters(record.name) == wanted)
            return slot;
    }
    return 0;
}

void VectorTable::DeactivateAll()
{
    for (auto &record : m_slots)
        record.active = 0;
}

void PolarFromCartesian(VectorRecord &record)
{
    // The squares are formed in extended precision: they cannot overflow for
    // finite components, only the root can fail to fit a double.
    const Extended re = record.re;
    const Extended im = record.im;
    record.magnitude = StoreDouble(Sqrt(re * re + im * im));
    record.angle = static_cast<double>(Atan2Extended(im, re) * kRadiansToDegrees);
}

void CartesianFromPolar(VectorRecord &record)
{
    const Extended radians = record.angle * kDegreesToRadians;
    Extended c = 0;
    Extended s = 0;
    // Beyond 2^63 radians the cosine and sine are taken as zero.
    if (Abs(radians) < kTwoTo63) {
        SinCosExtended(radians, s, c);
    }
    const Extended magnitude = record.magnitude;
    record.re = static_cast<double>(c * magnitude);
    record.im = static_cast<double>(s * magnitude);
}

} // namespace fazorys

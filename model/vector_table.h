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
    // Copies carry the stamps; there is no move, which would leave records
    // emptied under their old stamps.
    VectorTable() = default;
    VectorTable(const VectorTable &) = default;
    VectorTable &operator=(const VectorTable &) = default;

    // The slot with number 1 to 20. The writable form gives the slot a new
    // stamp; a record it returns is written before anyone reads the stamps.
    VectorRecord &operator[](int slot)
    {
        const auto i = static_cast<std::size_t>(slot - 1);
        VectorRecord &record = m_slots.at(i);
        m_stamps[i] = ++s_lastStamp;
        return record;
    }
    const VectorRecord &operator[](int slot) const { return m_slots.at(static_cast<std::size_t>(slot - 1)); }

    // A number that names the state of a slot's record: it changes whenever
    // the record may have been written, a copy of the table carries it with
    // the record, and no two states share one (stamps are never reused), so
    // a copy made when a stamp was seen still holds the record while the
    // stamp is unchanged.
    std::uint64_t Stamp(int slot) const { return m_stamps.at(static_cast<std::size_t>(slot - 1)); }

    // The first inactive slot, or 0 when all twenty are active.
    int FirstFreeSlot() const;

    // Which slots a name is looked up among.
    enum class Among { AllSlots, ActiveSlots };

    // The first slot (active or not, or active only) whose name equals
    // `word` with the letters a to z compared case-insensitively; 0 when
    // there is none.
    int FindVector(std::string_view word, Among among = Among::AllSlots) const;

    // Clears the active flag of every slot and touches nothing else.
    void DeactivateAll();

    // The records alone, not their stamps.
    bool operator==(const VectorTable &other) const { return m_slots == other.m_slots; }

private:
    // The last stamp given out, by any table. The core runs on one thread.
    static inline std::uint64_t s_lastStamp = 0;

    std::array<VectorRecord, MaxVectors> m_slots{};
    std::array<std::uint64_t, MaxVectors> m_stamps{}; // 0: a record as made, never written
};

// A copy of a table kept up to date by copying only the records whose stamps
// changed since the last Update (a replay changes one or two a line).
class TableCopy
{
public:
    void Update(const VectorTable &table);
    const VectorTable &table() const { return m_table; }

private:
    VectorTable m_table;
    std::array<std::uint64_t, MaxVectors> m_stamps{};
};

// Sets magnitude, then angle, from re and im (the angle formed when first
// read). Throws OverflowError (and changes nothing) when the magnitude does not
// fit a double.
void PolarFromCartesian(VectorRecord &record);

// Sets re, then im, from magnitude and angle.
void CartesianFromPolar(VectorRecord &record);

} // namespace fazorys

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

// One slot of the table: a named phasor in both forms and the point where its
// arrow starts (in value units). `active` is always set last by a command.
struct VectorRecord
{
    std::uint8_t active = 0;
    std::int32_t kind = 0; // a VectorKind; 0 only in a never-used slot
    std::string name;      // at most MaxNameLength characters, UTF-8
    double magnitude = 0;
    double angle = 0; // degrees
    double re = 0;
    double im = 0;
    double originX = 0;
    double originY = 0;

    bool operator==(const VectorRecord &) const = default;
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

    // Which slots a name is looked up among.
    enum class Among { AllSlots, ActiveSlots };

    // The first slot (active or not, or active only) whose name equals
    // `word` with the letters a to z compared case-insensitively; 0 when
    // there is none.
    int FindVector(std::string_view word, Among among = Among::AllSlots) const;

    // Clears the active flag of every slot and touches nothing else.
    void DeactivateAll();

    bool operator==(const VectorTable &) const = default;

private:
    std::array<VectorRecord, MaxVectors> m_slots{};
};

// Sets magnitude, then angle, from re and im. Throws OverflowError (and
// changes nothing) when the magnitude does not fit a double.
void PolarFromCartesian(VectorRecord &record);

// Sets re, then im, from magnitude and angle.
void CartesianFromPolar(VectorRecord &record);

} // namespace fazorys

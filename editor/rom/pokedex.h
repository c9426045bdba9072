#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace rom {

inline constexpr int SpeciesCount = 152;

// The species in National Pokedex order, position 0 being "Missingno.".
extern const std::array<const char *, SpeciesCount> SpeciesNames;

// For each list position, the game's internal species number as stored.
extern const std::array<std::uint8_t, SpeciesCount> SpeciesIndexTable;

// The list position whose table entry is the byte, or none.
std::optional<int> SpeciesPositionOf(std::uint8_t byte);

// The table entry at a list position 0..151.
std::uint8_t SpeciesByteOf(int position);

// A species selector is anything with a selection that is a list position or
// -1 for none: currentIndex() and setCurrentIndex(int), as a drop-down list has.
template <class Selector>
void ShowSpeciesByte(Selector &selector, std::uint8_t byte)
{
    if (const auto position = SpeciesPositionOf(byte))
        selector.setCurrentIndex(*position);
}

template <class Selector>
std::uint8_t SelectedSpeciesByte(const Selector &selector)
{
    const int position = selector.currentIndex();
    return position < 0 ? std::uint8_t{0x00} : SpeciesByteOf(position);
}

} // namespace rom

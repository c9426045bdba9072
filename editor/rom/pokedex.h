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

// The table search: selects the species whose entry is the byte, or leaves
// the selector without a selection when no species has it (nothing of what it
// showed before stays). Returns whether a species was found.
template <class Selector>
bool ShowSpeciesByte(Selector &selector, std::uint8_t byte)
{
    const auto position = SpeciesPositionOf(byte);
    selector.setCurrentIndex(position.value_or(-1));
    return position.has_value();
}

// The table lookup: the entry of the selected species, 0x00 without a selection.
template <class Selector>
std::uint8_t SelectedSpeciesByte(const Selector &selector)
{
    const int position = selector.currentIndex();
    return position < 0 ? std::uint8_t{0x00} : SpeciesByteOf(position);
}

} // namespace rom

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/rom/values.h"

namespace platform { class MemoryStream; }

namespace rom {

inline constexpr int LocationCount = 7;

// The battle locations in list order, with their party sizes.
extern const std::array<const char *, LocationCount> LocationNames;
extern const std::array<int, LocationCount> PartySizes;
// The party size at a location 0..6, or 0 for any other index (no location).
int partySizeAt(int location);

// Offsets of the first level byte of each party, [location][case].
extern const std::array<std::array<std::int32_t, 3>, LocationCount> RedBlueBattleOffsets;
extern const std::array<std::array<std::int32_t, 3>, LocationCount> YellowBattleOffsets;

// What one run of the battle selection finds.
struct BattleChoice {
    bool locationSelected = false;      // false: no location, nothing else found
    bool hasCases = false;              // the location keeps a party per case (Yellow: the last four only)
    std::optional<std::int32_t> offset; // none when the case rule finds no checked button
    int partySize = 0;
};

// The lookup from the game (Yellow or not), the selected location (-1..6) and
// the three case buttons' checked states. The highest-numbered checked
// button decides.
BattleChoice chooseBattle(bool yellow, int location, std::array<bool, 3> checked);

// "Battle Data Offset: $" and the offset in upper-case hex without leading zeros.
std::string battleOffsetText(std::int32_t offset);

// Party records: member k's level at offset + 2k - 2, species at offset + 2k - 1.
// Reads species then level, member by member; writes level then species.
void loadParty(platform::MemoryStream &image, std::int32_t offset, int size, Scratch scratch, ValueView &view);
void saveParty(platform::MemoryStream &image, std::int32_t offset, int size, const ValueView &view);
// The bytes saveParty writes, in its order: member by member, level then species.
std::vector<PartyByte> partyBytes(std::int32_t offset, int size);

} // namespace rom

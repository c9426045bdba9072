#include "editor/rom/battles.h"

#include <cassert>
#include <cstdio>

namespace rom {

const std::array<const char *, LocationCount> LocationNames = {
    "Route 22 (1)", "Cerulean City", "SS Anne", "Pokémon Tower", "Silph Co.", "Route 22 (2)", "Indigo Plateau",
};

const std::array<int, LocationCount> PartySizes = {2, 4, 4, 5, 5, 6, 6};

// Within a location the three cases lie 2n + 2 bytes apart (n the party size),
// and each location follows on from the one before, except for the jump
// between "Cerulean City" and "SS Anne".
const std::array<std::array<std::int32_t, 3>, LocationCount> RedBlueBattleOffsets = {{
    {0x3A1EE, 0x3A1F4, 0x3A1FA},
    {0x3A200, 0x3A20A, 0x3A214},
    {0x3A402, 0x3A40C, 0x3A416},
    {0x3A420, 0x3A42C, 0x3A438},
    {0x3A444, 0x3A450, 0x3A45C},
    {0x3A468, 0x3A476, 0x3A484},
    {0x3A492, 0x3A4A0, 0x3A4AE},
}};

// Yellow has one party for each of the first three locations, whatever the case.
const std::array<std::array<std::int32_t, 3>, LocationCount> YellowBattleOffsets = {{
    {0x3A28D, 0x3A28D, 0x3A28D},
    {0x3A293, 0x3A293, 0x3A293},
    {0x3A49A, 0x3A49A, 0x3A49A},
    {0x3A4A4, 0x3A4B0, 0x3A4BC},
    {0x3A4C8, 0x3A4D4, 0x3A4E0},
    {0x3A4EC, 0x3A4FA, 0x3A508},
    {0x3A516, 0x3A524, 0x3A532},
}};

namespace {

// Yellow's locations from here on have a party for each case.
constexpr int FirstYellowCaseLocation = 3;

} // namespace

int partySizeAt(int location)
{
    return location >= 0 && location < LocationCount ? PartySizes[location] : 0;
}

BattleChoice chooseBattle(bool yellow, int location, std::array<bool, 3> checked)
{
    BattleChoice choice;
    if (location < 0 || location >= LocationCount)
        return choice;

    choice.locationSelected = true;
    choice.partySize = partySizeAt(location);
    if (yellow && location < FirstYellowCaseLocation) {
        choice.offset = YellowBattleOffsets[location][0];
        return choice;
    }
    choice.hasCases = true;
    const auto &offsets = yellow ? YellowBattleOffsets[location] : RedBlueBattleOffsets[location];
    // Every button is tested, so the last checked one decides.
    for (int button = 0; button < 3; ++button) {
        if (checked[button])
            choice.offset = offsets[button];
    }
    return choice;
}

std::string battleOffsetText(std::int32_t offset)
{
    char digits[9];
    std::snprintf(digits, sizeof digits, "%X", static_cast<unsigned>(offset));
    return std::string("Battle Data Offset: $") + digits;
}

void loadParty(platform::MemoryStream &image, std::int32_t offset, int size, Scratch scratch, ValueView &view)
{
    assert(size >= 1 && size <= 6);
    for (int member = 1; member <= size; ++member) {
        readByteAt(image, offset + 2 * member - 1, scratch.SpeciesByte);
        view.showSpeciesByte(memberSlot(member), scratch.SpeciesByte);
        std::uint8_t level = 0;
        if (readByteAt(image, offset + 2 * member - 2, level))
            scratch.LevelByte = level;
        view.showLevel(memberLevelSlot(member), scratch.LevelByte);
    }
}

std::vector<PartyByte> partyBytes(std::int32_t offset, int size)
{
    assert(size >= 1 && size <= 6);
    std::vector<PartyByte> bytes;
    for (int member = 1; member <= size; ++member) {
        bytes.push_back({memberLevelSlot(member), offset + 2 * member - 2});
        bytes.push_back({memberSlot(member), offset + 2 * member - 1});
    }
    return bytes;
}

void saveParty(platform::MemoryStream &image, std::int32_t offset, int size, const ValueView &view)
{
    for (const PartyByte &byte : partyBytes(offset, size))
        if (const auto stored = view.storedByte(byte.slot))
            writeByteAt(image, byte.offset, *stored);
}

} // namespace rom

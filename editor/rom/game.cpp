/*
 * Tells the three games apart by one header byte and works out how long an image of each must be,
 * from the same place and party tables that loading and saving use. A game name that is neither
 * Yellow nor Blue gets Red's places.
 */
#include "editor/rom/game.h"

#include "editor/rom/battles.h"
#include "editor/rom/starters.h"
#include "editor/rom/values.h"

#include <algorithm>

namespace rom {

std::string recogniseGame(platform::MemoryStream &image)
{
    std::uint8_t byte = 0;
    if (!readByteAt(image, HeaderGameByteOffset, byte))
        return {};
    switch (byte) {
    case 'B': return GameBlue;
    case 'R': return GameRed;
    case 'Y': return GameYellow;
    default: return {};
    }
}

std::int32_t smallestImageSize(const std::string &gameName)
{
    const bool yellow = isYellow(gameName);
    std::int32_t highest = HeaderGameByteOffset;
    for (const StarterPlace &place : yellow ? yellowPlaces() : redBluePlaces(gameName)) {
        highest = std::max(highest, place.readFrom);
        for (const std::int32_t offset : place.writeTo)
            highest = std::max(highest, offset);
    }
    const auto &parties = yellow ? YellowBattleOffsets : RedBlueBattleOffsets;
    for (int location = 0; location < LocationCount; ++location) {
        // A party of n members takes 2n bytes, so its last species byte is at offset + 2n - 1: six
        // members at 0x3A4AE end at 0x3A4B9.
        for (const std::int32_t offset : parties[location])
            highest = std::max(highest, offset + 2 * PartySizes[location] - 1);
    }
    return highest + 1;
}

bool isYellow(const std::string &gameName)
{
    return gameName == GameYellow;
}

} // namespace rom

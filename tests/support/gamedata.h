#pragma once

// The game data that the tests check the editor against, typed out here
// rather than taken from the editor's own tables: where each value lies in a
// ROM image, and the stored bytes of the species the tests use.

#include <cstdint>
#include <iterator>
#include <map>
#include <vector>

namespace gamedata {

// Stored species bytes, and the list positions they show as.
inline constexpr std::uint8_t Missingno = 0x00, Bulbasaur = 0x99, Charmander = 0xB0, Squirtle = 0xB1,
                              Pikachu = 0x54, Raichu = 0x55, Eevee = 0x66, Mew = 0x15, Pidgey = 0x24, Abra = 0x94,
                              Rattata = 0xA5, Spearow = 0x05;
// Species with their names, as the lists show them.
struct NamedSpecies {
    std::uint8_t byte;
    const char *name;
};
inline constexpr NamedSpecies SomeSpecies[] = {
    {Bulbasaur, "Bulbasaur"}, {Charmander, "Charmander"}, {Squirtle, "Squirtle"}, {Pikachu, "Pikachu"},
    {Raichu, "Raichu"},       {Eevee, "Eevee"},           {Mew, "Mew"},           {Pidgey, "Pidgey"},
    {Abra, "Abra"},           {Rattata, "Rattata"},       {Spearow, "Spearow"},
};
inline constexpr int MissingnoAt = 0, BulbasaurAt = 1, CharmanderAt = 4, SquirtleAt = 7, PikachuAt = 25,
                     EeveeAt = 133, MewAt = 151;

// Red and Blue. Each starter is read from one place and written to all of
// its places. The last place of starters 2 and 3 lies in the Champion's Room
// script, one byte later in Blue than in Red.
inline const std::vector<std::int32_t> Starter1Places = {0x1CC84, 0x1D10E, 0x1D126, 0x39CF8, 0x50FB3, 0x510DD};
inline const std::vector<std::int32_t> Starter2SharedPlaces = {0x1CC88, 0x1CDC8, 0x1D11F, 0x1D104, 0x19591,
                                                                0x50FAF, 0x510D9, 0x51CAF, 0x6060E, 0x61450};
inline const std::vector<std::int32_t> Starter3SharedPlaces = {0x1CDD0, 0x1D130, 0x1D115, 0x19599, 0x39CF2,
                                                                0x50FB1, 0x510DB, 0x51CB7, 0x60616, 0x61458};
inline constexpr std::int32_t Starter1ReadFrom = 0x1D10E, Starter2ReadFrom = 0x1D11F, Starter3ReadFrom = 0x1D130;

struct ChampionsRoom {
    std::int32_t starter2, starter3;
};
inline constexpr ChampionsRoom RedChampionsRoom{0x75F9E, 0x75FA6}, BlueChampionsRoom{0x75F9F, 0x75FA7};

inline std::vector<std::int32_t> withPlace(std::vector<std::int32_t> places, std::int32_t last)
{
    places.push_back(last);
    return places;
}
inline std::vector<std::int32_t> starter2Places(ChampionsRoom room) { return withPlace(Starter2SharedPlaces, room.starter2); }
inline std::vector<std::int32_t> starter3Places(ChampionsRoom room) { return withPlace(Starter3SharedPlaces, room.starter3); }

// The first rival battle of Red and Blue: three records of level, species and
// a third byte that belongs to the game.
inline constexpr std::int32_t FirstRivalLevels[] = {0x3A1E4, 0x3A1E7, 0x3A1EA};
inline constexpr std::int32_t FirstRivalSpecies[] = {0x3A1E5, 0x3A1E8, 0x3A1EB};
inline constexpr std::int32_t FirstRivalThirdBytes[] = {0x3A1E6, 0x3A1E9, 0x3A1EC};

// Yellow's own starter values.
inline constexpr std::int32_t OakCatchSpecies = 0x18F19, OakCatchLevel = 0x18F1E;
inline constexpr std::int32_t Following = 0xFCDC9; // the species byte plus 1
inline constexpr std::int32_t HeroStarterReadFrom = 0x1CB41, HeroStarterSecondPlace = 0x1CB66,
                              HeroStarterLevel = 0x1CB61;
inline constexpr std::int32_t RivalStarterLevel = 0x3A289, RivalStarterSpecies = 0x3A28A,
                              RivalStarterThirdByte = 0x3A28B;

// The rival's parties: the offset of the first level byte, by location and
// case; a party of n members is n pairs of level and species.
inline constexpr int LocationCount = 7;
inline constexpr int PartySizes[LocationCount] = {2, 4, 4, 5, 5, 6, 6};
inline constexpr std::int32_t RedBlueParties[LocationCount][3] = {
    {0x3A1EE, 0x3A1F4, 0x3A1FA}, {0x3A200, 0x3A20A, 0x3A214}, {0x3A402, 0x3A40C, 0x3A416},
    {0x3A420, 0x3A42C, 0x3A438}, {0x3A444, 0x3A450, 0x3A45C}, {0x3A468, 0x3A476, 0x3A484},
    {0x3A492, 0x3A4A0, 0x3A4AE},
};
inline constexpr std::int32_t YellowParties[LocationCount][3] = {
    {0x3A28D, 0x3A28D, 0x3A28D}, {0x3A293, 0x3A293, 0x3A293}, {0x3A49A, 0x3A49A, 0x3A49A},
    {0x3A4A4, 0x3A4B0, 0x3A4BC}, {0x3A4C8, 0x3A4D4, 0x3A4E0}, {0x3A4EC, 0x3A4FA, 0x3A508},
    {0x3A516, 0x3A524, 0x3A532},
};

// The smallest file the editor accepts for each game: one that reaches the
// highest place it reads or writes.
inline constexpr std::int32_t RedMinimumSize = 0x75FA6 + 1, BlueMinimumSize = 0x75FA7 + 1,
                              YellowMinimumSize = 0xFCDC9 + 1;

// A consistent Red or Blue image's starters: every place of a starter holds its byte.
inline std::map<int, std::uint8_t> starterBytes(ChampionsRoom room, std::uint8_t first, std::uint8_t second,
                                                std::uint8_t third)
{
    std::map<int, std::uint8_t> bytes;
    for (const std::int32_t at : Starter1Places)
        bytes[at] = first;
    for (const std::int32_t at : starter2Places(room))
        bytes[at] = second;
    for (const std::int32_t at : starter3Places(room))
        bytes[at] = third;
    return bytes;
}

// Every party of the game filled: member k of the party at index i holds
// species i + k of SomeSpecies and level 10 + i + k, so no two neighbouring
// parties look alike and no level is zero.
inline std::map<int, std::uint8_t> everyPartyFilled(const std::int32_t (&parties)[LocationCount][3])
{
    std::map<int, std::uint8_t> bytes;
    const int named = static_cast<int>(std::size(SomeSpecies));
    for (int location = 0; location < LocationCount; ++location) {
        for (int button = 0; button < 3; ++button) {
            const int index = location * 3 + button;
            for (int member = 1; member <= PartySizes[location]; ++member) {
                bytes[parties[location][button] + 2 * member - 2] = static_cast<std::uint8_t>(10 + index + member);
                bytes[parties[location][button] + 2 * member - 1] = SomeSpecies[(index + member) % named].byte;
            }
        }
    }
    return bytes;
}

} // namespace gamedata

/*
 * Translates between positions in the species list and the bytes the game stores, using two arrays
 * that share one index. Going from byte to position is a search that can find nothing, while going
 * from position to byte is a direct lookup that throws outside the list. The selector templates in
 * the header build on both, turning a failed search into a selection of -1 and answering -1
 * themselves before the lookup is reached.
 */
#include "editor/rom/pokedex.h"

namespace rom {

// Must stay in step with SpeciesIndexTable: "Pikachu" is at position 25, and entry 25 there is
// 0x54. Adding, dropping or moving a name in one array alone would pair every species in between
// or after it with the wrong byte. Too few names would still compile and leave null pointers at
// the end.
const std::array<const char *, SpeciesCount> SpeciesNames = {
    "Missingno.", "Bulbasaur", "Ivysaur", "Venusaur", "Charmander", "Charmeleon", "Charizard",
    "Squirtle", "Wartortle", "Blastoise", "Caterpie", "Metapod", "Butterfree", "Weedle", "Kakuna",
    "Beedrill", "Pidgey", "Pidgeotto", "Pidgeot", "Rattata", "Raticate", "Spearow", "Fearow",
    "Ekans", "Arbok", "Pikachu", "Raichu", "Sandshrew", "Sandslash", "Nidoran (f)", "Nidorina",
    "Nidoqueen", "Nidoran (m)", "Nidorino", "Nidoking", "Clefairy", "Clefable", "Vulpix",
    "Ninetales", "Jigglypuff", "Wigglytuff", "Zubat", "Golbat", "Oddish", "Gloom", "Vileplume",
    "Paras", "Parasect", "Venonat", "Venomoth", "Diglett", "Dugtrio", "Meowth", "Persian",
    "Psyduck", "Golduck", "Mankey", "Primeape", "Growlithe", "Arcanine", "Poliwag", "Poliwhirl",
    "Poliwrath", "Abra", "Kadabra", "Alakazam", "Machop", "Machoke", "Machamp", "Bellsprout",
    "Weepinbell", "Victreebel", "Tentacool", "Tentacruel", "Geodude", "Graveler", "Golem",
    "Ponyta", "Rapidash", "Slowpoke", "Slowbro", "Magnemite", "Magneton", "Farfetch'd", "Doduo",
    "Dodrio", "Seel", "Dewgong", "Grimer", "Muk", "Shellder", "Cloyster", "Gastly", "Haunter",
    "Gengar", "Onix", "Drowzee", "Hypno", "Krabby", "Kingler", "Voltorb", "Electrode", "Exeggcute",
    "Exeggutor", "Cubone", "Marowak", "Hitmonlee", "Hitmonchan", "Lickitung", "Koffing", "Weezing",
    "Rhyhorn", "Rhydon", "Chansey", "Tangela", "Kangaskhan", "Horsea", "Seadra", "Goldeen",
    "Seaking", "Staryu", "Starmie", "Mr. Mime", "Scyther", "Jynx", "Electabuzz", "Magmar",
    "Pinsir", "Tauros", "Magikarp", "Gyarados", "Lapras", "Ditto", "Eevee", "Vaporeon", "Jolteon",
    "Flareon", "Porygon", "Omanyte", "Omastar", "Kabuto", "Kabutops", "Aerodactyl", "Snorlax",
    "Articuno", "Zapdos", "Moltres", "Dratini", "Dragonair", "Dragonite", "Mewtwo", "Mew",
};

// Entry n is the byte the game stores for the species at list position n.
// The entries are distinct; the 104 byte values missing here name no species.
const std::array<std::uint8_t, SpeciesCount> SpeciesIndexTable = {
    0x00, 0x99, 0x09, 0x9A, 0xB0, 0xB2, 0xB4, 0xB1,  // 0-7
    0xB3, 0x1C, 0x7B, 0x7C, 0x7D, 0x70, 0x71, 0x72,  // 8-15
    0x24, 0x96, 0x97, 0xA5, 0xA6, 0x05, 0x23, 0x6C,  // 16-23
    0x2D, 0x54, 0x55, 0x60, 0x61, 0x0F, 0xA8, 0x10,  // 24-31
    0x03, 0xA7, 0x07, 0x04, 0x8E, 0x52, 0x53, 0x64,  // 32-39
    0x65, 0x6B, 0x82, 0xB9, 0xBA, 0xBB, 0x6D, 0x2E,  // 40-47
    0x41, 0x77, 0x3B, 0x76, 0x4D, 0x90, 0x2F, 0x80,  // 48-55
    0x39, 0x75, 0x21, 0x14, 0x47, 0x6E, 0x6F, 0x94,  // 56-63
    0x26, 0x95, 0x6A, 0x29, 0x7E, 0xBC, 0xBD, 0xBE,  // 64-71
    0x18, 0x9B, 0xA9, 0x27, 0x31, 0xA3, 0xA4, 0x25,  // 72-79
    0x08, 0xAD, 0x36, 0x40, 0x46, 0x74, 0x3A, 0x78,  // 80-87
    0x0D, 0x88, 0x17, 0x8B, 0x19, 0x93, 0x0E, 0x22,  // 88-95
    0x30, 0x81, 0x4E, 0x8A, 0x06, 0x8D, 0x0C, 0x0A,  // 96-103
    0x11, 0x91, 0x2B, 0x2C, 0x0B, 0x37, 0x8F, 0x12,  // 104-111
    0x01, 0x28, 0x1E, 0x02, 0x5C, 0x5D, 0x9D, 0x9E,  // 112-119
    0x1B, 0x98, 0x2A, 0x1A, 0x48, 0x35, 0x33, 0x1D,  // 120-127
    0x3C, 0x85, 0x16, 0x13, 0x4C, 0x66, 0x69, 0x68,  // 128-135
    0x67, 0xAA, 0x62, 0x63, 0x5A, 0x5B, 0xAB, 0x84,  // 136-143
    0x4A, 0x4B, 0x49, 0x58, 0x59, 0x42, 0x83, 0x15,  // 144-151
};

std::optional<int> SpeciesPositionOf(std::uint8_t byte)
{
    // Since the entries are distinct, the first match is the only one, and a position survives the
    // trip through SpeciesByteOf and back. 0x00 matches at once at position 0, 0x15 only at 151,
    // and 0x1F matches nothing, so the loop runs out and the result is empty.
    for (int position = 0; position < SpeciesCount; ++position) {
        if (SpeciesIndexTable[position] == byte)
            return position;
    }
    return std::nullopt;
}

// A position of -1 becomes a huge unsigned index in the cast, so it fails the bounds check just as
// 152 does; callers must deal with "no selection" first, as SelectedSpeciesByte does.
std::uint8_t SpeciesByteOf(int position)
{
    // Only list positions have an entry: anything else throws std::out_of_range.
    return SpeciesIndexTable.at(static_cast<std::size_t>(position));
}

} // namespace rom

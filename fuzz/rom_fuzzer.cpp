// Any byte string as a ROM image: recognising the game, reading every starter
// value and every rival party of both layouts, writing them all back, and the
// offset text of every battle.
//
// Each input is tried twice: as the image itself, and laid at an offset taken
// from its first three bytes, so that the image can end anywhere among the
// places the editor reads (the places lie between 0x18F19 and 0xFCDC9, far
// beyond the inputs the fuzzer tries).
//
// Beyond crashes and sanitizer reports, it checks what must hold for any image:
// the game is the one named by the byte at 0x13C; read and written back as
// each game, the image changes in no byte but those the save writes; and an
// image saved and read again saves to the same bytes.

#include "editor/rom/battles.h"
#include "editor/rom/game.h"
#include "editor/rom/plainview.h"
#include "editor/rom/pokedex.h"
#include "editor/rom/starters.h"
#include "editor/rom/values.h"
#include "platform/memorystream.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using rom::PlainView;

void check(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "rom_fuzzer: %s\n", what);
        std::abort();
    }
}

// The parties of a game, each named by the offset of its first level byte
// and its size: every location with every combination of checked case buttons
// (many name the same party), and the rows before and after the list.
std::set<std::pair<std::int32_t, int>> Parties(bool yellow)
{
    std::set<std::pair<std::int32_t, int>> parties;
    for (int location = -1; location <= rom::LocationCount; ++location) {
        for (int buttons = 0; buttons < 8; ++buttons) {
            const std::array<bool, 3> checked = {(buttons & 1) != 0, (buttons & 2) != 0, (buttons & 4) != 0};
            const rom::BattleChoice choice = rom::ChooseBattle(yellow, location, checked);
            if (choice.offset)
                parties.insert({*choice.offset, choice.partySize});
        }
    }
    return parties;
}

// Reads every value of a game into the window's place and writes it back, as
// the editor's save does: each party, then the starter values.
void ReadAndWriteBack(platform::MemoryStream &image, const std::string &game)
{
    const bool yellow = rom::IsYellow(game);
    std::uint8_t speciesByte = 0;
    int levelByte = 0;
    const rom::Scratch scratch{speciesByte, levelByte};
    for (const auto &[offset, size] : Parties(yellow)) {
        PlainView view;
        rom::LoadParty(image, offset, size, scratch, view);
        rom::SaveParty(image, offset, size, view);
        const std::string text = rom::BattleOffsetText(offset);
        check(std::strtol(text.c_str() + text.find('$') + 1, nullptr, 16) == offset,
              "the offset text does not name the battle's offset");
    }
    PlainView view;
    if (yellow) {
        rom::LoadYellow(image, scratch, view);
        rom::SaveYellow(image, view);
    } else {
        rom::LoadRedBlue(image, scratch, view);
        rom::SaveRedBlue(image, view, game);
    }
}

// Every byte a save of the game writes.
std::set<std::int32_t> WrittenPlaces(const std::string &game)
{
    const bool yellow = rom::IsYellow(game);
    std::set<std::int32_t> places;
    for (const auto &[offset, size] : Parties(yellow)) {
        for (int i = 0; i < 2 * size; ++i)
            places.insert(offset + i);
    }
    for (const rom::StarterPlace &place : yellow ? rom::YellowPlaces() : rom::RedBluePlaces(game))
        places.insert(place.writeTo.begin(), place.writeTo.end());
    return places;
}

// Whether after[from, to) holds what before held there, or zeros past its end.
bool Unchanged(const std::vector<std::uint8_t> &before, const std::vector<std::uint8_t> &after, std::size_t from,
               std::size_t to)
{
    // Compared as blocks: a loop over the bytes would run through the fuzzer's
    // per-comparison hooks a million times an input.
    static const std::vector<std::uint8_t> zeros(std::size_t{1} << 20);
    const std::size_t copied = std::clamp(before.size(), from, to);
    return (copied == from || std::memcmp(after.data() + from, before.data() + from, copied - from) == 0)
           && (to == copied || std::memcmp(after.data() + copied, zeros.data(), to - copied) == 0);
}

void Exercise(const platform::MemoryStream &original)
{
    // The game is named by the byte at 0x13C, and by nothing else.
    platform::MemoryStream probe = original;
    const std::string game = rom::RecogniseGame(probe);
    const auto &bytes = original.bytes();
    const int header = bytes.size() > rom::HeaderGameByteOffset ? bytes[rom::HeaderGameByteOffset] : -1;
    const std::string expected = header == 'R' ? rom::GameRed
                                 : header == 'B' ? rom::GameBlue
                                 : header == 'Y' ? rom::GameYellow
                                                 : std::string();
    check(game == expected, "the game is not the one named at 0x13C");

    // Whatever the header says, the image is edited as each of the games.
    static const std::map<std::string, std::set<std::int32_t>> places = {
        {rom::GameRed, WrittenPlaces(rom::GameRed)},
        {rom::GameBlue, WrittenPlaces(rom::GameBlue)},
        {rom::GameYellow, WrittenPlaces(rom::GameYellow)},
    };
    for (const std::string &name : {rom::GameRed, rom::GameBlue, rom::GameYellow}) {
        platform::MemoryStream image = original;
        ReadAndWriteBack(image, name);

        // Outside the places the saved image holds the old bytes, and zeros
        // where it grew.
        const std::set<std::int32_t> &written = places.at(name);
        const std::vector<std::uint8_t> &after = image.bytes();
        check(after.size() == std::max(bytes.size(), static_cast<std::size_t>(*written.rbegin()) + 1),
              "a save grew the image to a size other than its last place");
        std::size_t from = 0;
        for (const std::size_t place : written) {
            check(Unchanged(bytes, after, from, place), "a save changed a byte it does not own");
            from = place + 1;
        }
        check(Unchanged(bytes, after, from, after.size()), "a save changed a byte it does not own");

        // Saved, read again and saved again, the image keeps its bytes.
        platform::MemoryStream again = image;
        ReadAndWriteBack(again, name);
        check(again.bytes() == after, "an image saved and read again saves to other bytes");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > (1u << 20))
        return 0; // the fuzzer needs no more than the size of a ROM

    platform::MemoryStream image;
    image.write(data, static_cast<std::int32_t>(size));
    Exercise(image);

    // The same bytes laid at an offset below 0x100000, given by the first three.
    if (size >= 3) {
        const std::int32_t at = (data[0] << 12 | data[1] << 4 | data[2] >> 4) & 0xFFFFF;
        platform::MemoryStream placed;
        placed.setPosition(at);
        placed.write(data + 3, static_cast<std::int32_t>(size - 3));
        Exercise(placed);
    }

    // Any offset, also those of no battle, has a text that names it in hex.
    if (size >= 4) {
        const std::int32_t offset = static_cast<std::int32_t>(data[0] | data[1] << 8 | data[2] << 16 | std::uint32_t(data[3]) << 24);
        const std::string text = rom::BattleOffsetText(offset);
        check(text.rfind("Battle Data Offset: $", 0) == 0, "the offset text lost its prefix");
        check(static_cast<std::int32_t>(std::strtoul(text.c_str() + 21, nullptr, 16)) == offset,
              "the offset text does not name the offset");
    }
    return 0;
}

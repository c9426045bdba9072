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
// the game is the one named by the byte at 0x13C, a save changes no byte but
// those it writes, and an image saved and read again saves to the same bytes.

#include "editor/rom/battles.h"
#include "editor/rom/game.h"
#include "editor/rom/species.h"
#include "editor/rom/starters.h"
#include "editor/rom/values.h"
#include "platform/memorystream.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// The window's controls reduced to their values.
class PlainView : public rom::ValueView {
public:
    void showSpeciesByte(rom::Slot slot, std::uint8_t byte) override { rom::ShowSpeciesByte(selectors_[at(slot)], byte); }
    void showLevel(rom::Slot slot, int level) override { levels_[at(slot)] = std::clamp(level, 0, 100); }
    std::uint8_t selectedSpeciesByte(rom::Slot slot) const override { return rom::SelectedSpeciesByte(selectors_[at(slot)]); }
    int level(rom::Slot slot) const override { return levels_[at(slot)]; }

private:
    struct Selector {
        int index = -1;
        int currentIndex() const { return index; }
        void setCurrentIndex(int position) { index = position; }
    };
    static std::size_t at(rom::Slot slot) { return static_cast<std::size_t>(slot); }

    std::array<Selector, static_cast<std::size_t>(rom::Slot::Member6Level) + 1> selectors_{};
    std::array<int, static_cast<std::size_t>(rom::Slot::Member6Level) + 1> levels_{};
};

void check(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "rom_fuzzer: %s\n", what);
        std::abort();
    }
}

using Load = std::function<void(platform::MemoryStream &, rom::Scratch, rom::ValueView &)>;
using Save = std::function<void(platform::MemoryStream &, const rom::ValueView &)>;

// Reads the values into a view and writes them back. Only the given places
// may change; the image grows with zeros where a place lies past its end.
// Reading the saved image into a fresh view and saving that again must change
// nothing.
void RoundTrip(const platform::MemoryStream &original, const Load &load, const Save &save,
               const std::set<std::int32_t> &places)
{
    platform::MemoryStream image = original;
    std::uint8_t speciesByte = 0;
    int levelByte = 0;
    PlainView view;
    load(image, {speciesByte, levelByte}, view);
    save(image, view);

    const std::vector<std::uint8_t> &before = original.bytes();
    const std::vector<std::uint8_t> &after = image.bytes();
    const std::int32_t highest = *places.rbegin();
    check(after.size() == std::max(before.size(), static_cast<std::size_t>(highest) + 1),
          "a save grew the image to a size other than its last place");
    for (std::size_t i = 0; i < after.size(); ++i) {
        const std::uint8_t old = i < before.size() ? before[i] : 0;
        if (after[i] != old)
            check(places.count(static_cast<std::int32_t>(i)) == 1, "a save changed a byte it does not own");
    }

    platform::MemoryStream again = image;
    PlainView reread;
    load(again, {speciesByte, levelByte}, reread);
    save(again, reread);
    check(again.bytes() == image.bytes(), "an image saved and read again saves to other bytes");
}

std::set<std::int32_t> StarterPlaces(const std::vector<rom::StarterPlace> &places)
{
    std::set<std::int32_t> offsets;
    for (const rom::StarterPlace &place : places)
        offsets.insert(place.writeTo.begin(), place.writeTo.end());
    return offsets;
}

void Exercise(const platform::MemoryStream &image)
{
    // The game is named by the byte at 0x13C, and by nothing else.
    platform::MemoryStream probe = image;
    const std::string game = rom::RecogniseGame(probe);
    const auto &bytes = image.bytes();
    const int header = bytes.size() > rom::HeaderGameByteOffset ? bytes[rom::HeaderGameByteOffset] : -1;
    const std::string expected = header == 'R' ? rom::GameRed
                                 : header == 'B' ? rom::GameBlue
                                 : header == 'Y' ? rom::GameYellow
                                                 : std::string();
    check(game == expected, "the game is not the one named at 0x13C");
    check(rom::IsYellow(game) == (header == 'Y'), "IsYellow disagrees with the header byte");

    for (const std::string &name : {rom::GameRed, rom::GameBlue}) {
        RoundTrip(image, rom::LoadRedBlue,
                  [&name](platform::MemoryStream &target, const rom::ValueView &view) { rom::SaveRedBlue(target, view, name); },
                  StarterPlaces(rom::RedBluePlaces(name)));
    }
    RoundTrip(image, rom::LoadYellow, rom::SaveYellow, StarterPlaces(rom::YellowPlaces()));

    // Every location with every combination of checked case buttons, and the
    // rows before and after the list.
    for (const bool yellow : {false, true}) {
        for (int location = -1; location <= rom::LocationCount; ++location) {
            for (int buttons = 0; buttons < 8; ++buttons) {
                const std::array<bool, 3> checked = {(buttons & 1) != 0, (buttons & 2) != 0, (buttons & 4) != 0};
                const rom::BattleChoice choice = rom::ChooseBattle(yellow, location, checked);
                if (!choice.offset)
                    continue;
                const std::int32_t offset = *choice.offset;
                const int size = choice.partySize;
                std::set<std::int32_t> places;
                for (int i = 0; i < 2 * size; ++i)
                    places.insert(offset + i);
                RoundTrip(
                    image,
                    [offset, size](platform::MemoryStream &target, rom::Scratch scratch, rom::ValueView &view) {
                        rom::LoadParty(target, offset, size, scratch, view);
                    },
                    [offset, size](platform::MemoryStream &target, const rom::ValueView &view) {
                        rom::SaveParty(target, offset, size, view);
                    },
                    places);

                const std::string text = rom::BattleOffsetText(offset);
                check(std::strtol(text.c_str() + text.find('$') + 1, nullptr, 16) == offset,
                      "the offset text does not name the offset");
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > (1u << 20))
        return -1; // a ROM image is at most a few MiB; the fuzzer needs no more than one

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

    // Any offset has a text that names it in hex.
    if (size >= 4) {
        const std::int32_t offset = static_cast<std::int32_t>(data[0] | data[1] << 8 | data[2] << 16 | std::uint32_t(data[3]) << 24);
        const std::string text = rom::BattleOffsetText(offset);
        check(text.rfind("Battle Data Offset: $", 0) == 0, "the offset text lost its prefix");
        check(static_cast<std::int32_t>(std::strtoul(text.c_str() + 21, nullptr, 16)) == offset,
              "the offset text does not name the offset");
    }
    return 0;
}

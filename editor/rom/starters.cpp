#include "editor/rom/starters.h"

#include "editor/rom/game.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace rom {

namespace {

// The Red/Blue table. Only the last place of starters 2 and 3 differs between
// the two games: those bytes sit in the Champion's Room script, which lies one
// byte later in Blue. The places one byte before them hold one of the script's
// opcodes in Blue and must never be written there.
std::vector<StarterPlace> makeRedBluePlaces(std::int32_t starter2Last, std::int32_t starter3Last)
{
    return {
        {Slot::Starter1, 0x1D10E, {0x1CC84, 0x1D10E, 0x1D126, 0x39CF8, 0x50FB3, 0x510DD}},
        {Slot::Starter2, 0x1D11F,
         {0x1CC88, 0x1CDC8, 0x1D11F, 0x1D104, 0x19591, 0x50FAF, 0x510D9, 0x51CAF, 0x6060E, 0x61450,
          starter2Last}},
        {Slot::Starter3, 0x1D130,
         {0x1CDD0, 0x1D130, 0x1D115, 0x19599, 0x39CF2, 0x50FB1, 0x510DB, 0x51CB7, 0x60616, 0x61458,
          starter3Last}},
        // The first rival battle: three records of level, species and a third
        // byte (0x3A1E6, 0x3A1E9, 0x3A1EC) that belongs to the game.
        {Slot::RivalStart1Level, 0x3A1E4, {0x3A1E4}},
        {Slot::RivalStart1, 0x3A1E5, {0x3A1E5}},
        {Slot::RivalStart2Level, 0x3A1E7, {0x3A1E7}},
        {Slot::RivalStart2, 0x3A1E8, {0x3A1E8}},
        {Slot::RivalStart3Level, 0x3A1EA, {0x3A1EA}},
        {Slot::RivalStart3, 0x3A1EB, {0x3A1EB}},
    };
}

// Yellow's loader and store each take the places in their own order.
constexpr std::array YellowLoadOrder = {
    Slot::OakCatch, Slot::Following, Slot::HeroStarter, Slot::OakCatchLevel,
    Slot::HeroStarterLevel, Slot::RivalStarterLevel, Slot::RivalStarter,
};
constexpr std::array YellowStoreOrder = {
    Slot::OakCatch, Slot::Following, Slot::HeroStarter, Slot::RivalStarter,
    Slot::OakCatchLevel, Slot::HeroStarterLevel, Slot::RivalStarterLevel,
};

const StarterPlace &placeOf(const std::vector<StarterPlace> &places, Slot slot)
{
    const auto place = std::find_if(places.begin(), places.end(),
                                    [slot](const StarterPlace &p) { return p.slot == slot; });
    assert(place != places.end());
    return *place;
}

// A read that finds no byte leaves the scratch value as it was, and the view
// is given that value all the same.
void load(platform::MemoryStream &image, const StarterPlace &place, Scratch scratch, ValueView &view)
{
    if (isLevelSlot(place.slot)) {
        std::uint8_t level = 0;
        if (readByteAt(image, place.readFrom, level))
            scratch.LevelByte = level;
        view.showLevel(place.slot, scratch.LevelByte);
        return;
    }
    readByteAt(image, place.readFrom, scratch.SpeciesByte);
    if (place.slot == Slot::Following)
        --scratch.SpeciesByte; // stored one higher, modulo 256
    view.showSpeciesByte(place.slot, scratch.SpeciesByte);
}

void store(platform::MemoryStream &image, const StarterPlace &place, const ValueView &view)
{
    auto byte = view.storedByte(place.slot);
    if (!byte)
        return; // a byte of no species, unchanged since it was read: every place keeps its own
    if (place.slot == Slot::Following)
        ++*byte;
    for (const std::int32_t offset : place.writeTo)
        writeByteAt(image, offset, *byte);
}

} // namespace

const std::vector<StarterPlace> &redBluePlaces(const std::string &gameName)
{
    static const std::vector<StarterPlace> red = makeRedBluePlaces(0x75F9E, 0x75FA6);
    static const std::vector<StarterPlace> blue = makeRedBluePlaces(0x75F9F, 0x75FA7);
    return gameName == GameBlue ? blue : red;
}

const std::vector<StarterPlace> &yellowPlaces()
{
    static const std::vector<StarterPlace> places = {
        {Slot::OakCatch, 0x18F19, {0x18F19}},
        {Slot::OakCatchLevel, 0x18F1E, {0x18F1E}},
        {Slot::Following, 0xFCDC9, {0xFCDC9}},
        {Slot::HeroStarter, 0x1CB41, {0x1CB41, 0x1CB66}},
        {Slot::HeroStarterLevel, 0x1CB61, {0x1CB61}},
        // The rival's starter record; its third byte, 0x3A28B, belongs to the game.
        {Slot::RivalStarterLevel, 0x3A289, {0x3A289}},
        {Slot::RivalStarter, 0x3A28A, {0x3A28A}},
    };
    return places;
}

std::vector<PartyByte> starterPartyBytes(const std::string &gameName)
{
    std::vector<PartyByte> bytes;
    for (const StarterPlace &place : isYellow(gameName) ? yellowPlaces() : redBluePlaces(gameName)) {
        if (isPartySlot(place.slot))
            for (const std::int32_t offset : place.writeTo)
                bytes.push_back({place.slot, offset});
    }
    return bytes;
}

void loadRedBlue(platform::MemoryStream &image, Scratch scratch, ValueView &view)
{
    // Red and Blue read the same places; they differ only where they are written.
    for (const StarterPlace &place : redBluePlaces(GameRed))
        load(image, place, scratch, view);
}

void loadYellow(platform::MemoryStream &image, Scratch scratch, ValueView &view)
{
    for (const Slot slot : YellowLoadOrder)
        load(image, placeOf(yellowPlaces(), slot), scratch, view);
}

void saveRedBlue(platform::MemoryStream &image, const ValueView &view, const std::string &gameName)
{
    for (const StarterPlace &place : redBluePlaces(gameName))
        store(image, place, view);
}

void saveYellow(platform::MemoryStream &image, const ValueView &view)
{
    for (const Slot slot : YellowStoreOrder)
        store(image, placeOf(yellowPlaces(), slot), view);
}

} // namespace rom

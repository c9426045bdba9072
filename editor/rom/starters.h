#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/rom/values.h"

namespace rom {

// One starter value: the slot that shows it, the offset it is read from and
// the offsets it is written to, in order.
struct StarterPlace {
    Slot slot;
    std::int32_t readFrom;
    std::vector<std::int32_t> writeTo;
};

// Red and Blue share every offset but the last place of starters 2 and 3,
// which lie one byte later in Blue (see redBluePlaces).
const std::vector<StarterPlace> &redBluePlaces(const std::string &gameName);
const std::vector<StarterPlace> &yellowPlaces();

// The bytes of the starter page that lie in a rival's battle party: the
// first rival battle's three records in Red and Blue, the rival's starter
// record in Yellow (the Yellow test picks the table).
std::vector<PartyByte> starterPartyBytes(const std::string &gameName);

// The following Pokemon is stored as its species byte plus 1, modulo 256.

// Reads the nine Red/Blue values, top to bottom, into the view.
void loadRedBlue(platform::MemoryStream &image, Scratch scratch, ValueView &view);
// Reads Yellow's seven values in the loader's order (Oak's catch, following,
// hero's starter, Oak's level, hero's level, rival's level, rival's species).
void loadYellow(platform::MemoryStream &image, Scratch scratch, ValueView &view);

// Writes the Red/Blue values of the view into the image, every place of each.
// The game name chooses Blue's places for the Champion's Room script.
void saveRedBlue(platform::MemoryStream &image, const ValueView &view, const std::string &gameName);
// Writes Yellow's values in the store's order (species first, then levels).
void saveYellow(platform::MemoryStream &image, const ValueView &view);

} // namespace rom

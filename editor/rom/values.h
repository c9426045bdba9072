#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform { class MemoryStream; }

namespace rom {

// Every value the editor shows, by where it is shown.
enum class Slot {
    // Red and Blue: the three starters and the first rival battle's three cases.
    Starter1, Starter2, Starter3,
    RivalStart1Level, RivalStart1, RivalStart2Level, RivalStart2, RivalStart3Level, RivalStart3,
    // Yellow's own starter values.
    OakCatch, OakCatchLevel, Following, HeroStarter, HeroStarterLevel, RivalStarterLevel, RivalStarter,
    // The rival's party members 1 to 6 (species and level).
    Member1, Member2, Member3, Member4, Member5, Member6,
    Member1Level, Member2Level, Member3Level, Member4Level, Member5Level, Member6Level,
};

inline Slot memberSlot(int member) { return static_cast<Slot>(static_cast<int>(Slot::Member1) + member - 1); }
inline Slot memberLevelSlot(int member) { return static_cast<Slot>(static_cast<int>(Slot::Member1Level) + member - 1); }

inline constexpr int SlotCount = static_cast<int>(Slot::Member6Level) + 1;

// Whether the slot holds a level; every other slot holds a species.
bool isLevelSlot(Slot slot);

// Whether the slot's byte lies in a rival's battle party record: the members
// of a party, Red/Blue's first rival battle and Yellow's rival starter.
bool isPartySlot(Slot slot);

// Where the values are shown and taken from: the window's controls, or plain
// values without a window. A species selector's selection is a list position
// 0..151 or -1 for none; a level field holds 0..100 and clamps what it is given.
class ValueView {
public:
    virtual ~ValueView() = default;

    virtual int selection(Slot slot) const = 0;
    virtual void select(Slot slot, int position) = 0;
    virtual int level(Slot slot) const = 0;
    virtual void showLevel(Slot slot, int level) = 0;

    // The table search into the slot's selector. A byte that names no species
    // leaves the selector without a selection, and is kept to be stored back.
    virtual void showSpeciesByte(Slot slot, std::uint8_t byte);

    // The byte to store for the slot's selector: the table entry of the
    // selected species, or 0x00 without a selection. Nothing while the
    // selector still stands for a kept byte of no species, that is until a
    // species is selected there: the value's places then keep their bytes.
    std::optional<std::uint8_t> selectedSpeciesByte(Slot slot) const;

    // The byte a save stores for the slot: the low 8 bits of a level, or the
    // selected species' byte as above (none for a kept byte).
    std::optional<std::uint8_t> storedByte(Slot slot) const;

private:
    std::array<std::optional<std::uint8_t>, SlotCount> keptBytes_{};
};

// The scratch values of the last read. A read that finds no byte leaves them
// as they were.
struct Scratch {
    std::uint8_t &SpeciesByte;
    int &LevelByte;
};

// One byte of a battle party record that a save writes, and the slot it
// takes its value from.
struct PartyByte {
    Slot slot;
    std::int32_t offset;
    bool operator==(const PartyByte &) const = default;
};

// In the game's trainer data a rival's party ends at a 0x00 byte, and the game
// finds each later party of that rival by counting those bytes; a level of 0
// or Missingno. (stored as 0x00) in a party would end it early and shift every
// party after it. These are the bytes among the given ones that a save of the
// view would turn from another byte into 0x00. A byte that already holds 0x00
// is written back as it is, and counts as none of them.
std::vector<PartyByte> partyEnds(const platform::MemoryStream &image, const ValueView &view,
                                 const std::vector<PartyByte> &bytes);

// Positioned one-byte access: set the position, then read or write one byte.
// readByteAt returns false, leaving target alone, when there is no byte there.
bool readByteAt(platform::MemoryStream &image, std::int32_t offset, std::uint8_t &target);
void writeByteAt(platform::MemoryStream &image, std::int32_t offset, std::uint8_t byte);

} // namespace rom

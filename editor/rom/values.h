#pragma once

#include <cstdint>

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

inline Slot MemberSlot(int member) { return static_cast<Slot>(static_cast<int>(Slot::Member1) + member - 1); }
inline Slot MemberLevelSlot(int member) { return static_cast<Slot>(static_cast<int>(Slot::Member1Level) + member - 1); }

// Where the values are shown and taken from: the window's controls, or plain
// values in tests. showSpeciesByte runs the table search into the slot's
// selector (leaving it alone when the table has no such byte); showLevel
// assigns a level that the field clamps to 0..100.
class ValueView {
public:
    virtual ~ValueView() = default;
    virtual void showSpeciesByte(Slot slot, std::uint8_t byte) = 0;
    virtual void showLevel(Slot slot, int level) = 0;
    virtual std::uint8_t selectedSpeciesByte(Slot slot) const = 0;
    virtual int level(Slot slot) const = 0;
};

// The scratch values of the last read. A read that finds no byte leaves them
// as they were.
struct Scratch {
    std::uint8_t &SpeciesByte;
    int &LevelByte;
};

// Positioned one-byte access: set the position, then read or write one byte.
// ReadByteAt returns false, leaving target alone, when there is no byte there.
bool ReadByteAt(platform::MemoryStream &image, std::int32_t offset, std::uint8_t &target);
void WriteByteAt(platform::MemoryStream &image, std::int32_t offset, std::uint8_t byte);

} // namespace rom

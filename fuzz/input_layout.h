#pragma once

// The control bytes at the start of a fuzz input, shared by the harness and
// the program that writes the seed corpus. The bytes after ControlSize fill
// the images' places (see rom_fuzzer.cpp).

#include <cstddef>

namespace fuzzinput {

// Global: the number of steps (1 + byte % MaxSteps), the two scratch values'
// start and four bytes of an offset for the offset text, high byte first.
inline constexpr std::size_t StepsByte = 0, SpeciesScratchByte = 1, LevelScratchByte = 2, TextOffsetBytes = 3;
inline constexpr std::size_t GlobalSize = 7;

// Per step: the game (byte % 4: 0 Red, 1 Blue, 2 Yellow, 3 the raw header
// byte), the raw header byte, the length (a byte below 0x40 cuts the image at
// a place chosen by the next byte; any other gives the whole image), the
// fill's rotation and mask, the nine starter edits and six battle choices.
// The starter edits follow Red's and Blue's store order (three starters, then
// level and species of the rival's three) or Yellow's load order (Oak's
// catch, the follower, the hero's starter, three levels, the rival's starter).
inline constexpr std::size_t GameByte = 0, HeaderByte = 1, LengthByte = 2, CutByte = 3, RotationByte = 4,
                             MaskByte = 5, StarterEdits = 6, PartyOps = 15;
inline constexpr std::size_t PartyOpCount = 6;

// Per battle choice: the location (byte % 9 - 1: -1 to 7, of which 0 to 6 are
// the battle locations), the checked case buttons (bits 0 to 2), then the
// species and level edits of the six members.
inline constexpr std::size_t LocationByte = 0, ButtonsByte = 1, SpeciesEdits = 2, LevelEdits = 8, PartyOpSize = 14;

inline constexpr std::size_t StepSize = PartyOps + PartyOpCount * PartyOpSize;
inline constexpr int MaxSteps = 2;
inline constexpr std::size_t ControlSize = GlobalSize + MaxSteps * StepSize;

// An edit as the user makes it: a species edit below SpeciesEditEnd picks the
// species at that list position, a level edit below LevelEditEnd is typed into
// the field (which clamps it to 0..100); any other byte leaves the control alone.
inline constexpr unsigned SpeciesEditEnd = 152, LevelEditEnd = 0xD0;

} // namespace fuzzinput

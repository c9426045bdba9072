// Writes the seed files that between them reach every species list position,
// every starter value of each game, every battle party and every party size,
// and party records that a store would end early or leave ending as they were;
// the corpus test lists anything the corpus misses. Each file holds the
// control bytes alone, so the harness fills the images from its own scatter;
// the party-end seeds add one zero byte, which fills every place instead.
//
// Every battle party is chosen once for each game, in choices of six to a
// step. Species edits go only where they are read back later in the same
// step, so that each is both looked up (stored) and searched (loaded): the
// starter species are stored and loaded again at the end of every step, and
// a party saved by one choice is loaded by the next choice of the same party.
// The list positions are handed out in turn, so every one is edited and read
// back. The repeated choices are at the last two locations, whose parties have
// six members.
//
// Usage: rom_fuzzer_seeds FOLDER

#include "fuzz/input_layout.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace fuzzinput;

namespace {

enum Game { Red = 0, Blue = 1, Yellow = 2 };

// A location 0..6 and the case button 0..2 that decides (Yellow's first three
// locations have one party, whatever the case).
struct Battle {
    int location;
    int decidingCase;
    bool operator==(const Battle &) const = default;
};

struct Step {
    Game game;
    std::vector<Battle> battles; // PartyOpCount of them
    // Every edit a level of 0 or Missingno., over places that all hold the
    // mask: 0x00 puts a 0x00 back over a 0x00, any other byte would end the
    // game's parties.
    bool zeros = false;
    std::uint8_t mask = 0;
};

struct Seed {
    const char *name;
    std::vector<Step> steps; // 1 to MaxSteps
    bool zeroFill = false;   // one zero byte after the control bytes: every place holds its step's mask
};

const std::vector<Seed> Seeds = {
    {"red-blue-parties-1",
     {{Red, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}},
      {Blue, {{2, 0}, {2, 1}, {2, 2}, {3, 0}, {3, 1}, {3, 2}}}}},
    {"red-blue-parties-2",
     {{Red, {{4, 0}, {4, 1}, {4, 2}, {5, 0}, {5, 1}, {5, 2}}},
      {Blue, {{6, 0}, {6, 1}, {6, 2}, {6, 2}, {6, 2}, {6, 2}}}}},
    {"yellow-parties-1",
     {{Yellow, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}}},
      {Yellow, {{4, 0}, {4, 1}, {4, 2}, {5, 0}, {5, 1}, {5, 2}}}}},
    {"yellow-parties-2",
     {{Yellow, {{6, 0}, {6, 1}, {6, 2}, {6, 2}, {6, 2}, {6, 2}}},
      {Red, {{6, 0}, {6, 0}, {6, 0}, {6, 0}, {6, 0}, {6, 0}}}}},
    {"every-pokemon-stored-and-shown",
     {{Yellow, {{5, 2}, {5, 2}, {5, 2}, {5, 2}, {5, 2}, {5, 2}}},
      {Blue, {{5, 0}, {5, 0}, {5, 0}, {5, 0}, {5, 0}, {5, 0}}}}},
    {"red-party-ends",
     {{Red, {{0, 0}, {1, 1}, {6, 2}, {0, 0}, {1, 1}, {6, 2}}, true, 0x00},
      {Red, {{0, 0}, {1, 1}, {6, 2}, {0, 0}, {1, 1}, {6, 2}}, true, 0x5A}},
     true},
    {"yellow-party-ends",
     {{Yellow, {{0, 0}, {3, 1}, {6, 2}, {0, 0}, {3, 1}, {6, 2}}, true, 0x00},
      {Yellow, {{0, 0}, {3, 1}, {6, 2}, {0, 0}, {3, 1}, {6, 2}}, true, 0x5A}},
     true},
};

// Which of the nine starter edits are species: Red and Blue's in store order,
// Yellow's in load order (see input_layout.h).
constexpr bool RedBlueSpeciesEdits[9] = {true, true, true, false, true, false, true, false, true};
constexpr bool YellowSpeciesEdits[9] = {true, true, true, false, false, false, true, false, false};

constexpr std::uint8_t NoEdit = 0xFF;

class Writer {
public:
    std::vector<std::uint8_t> controlBytes(const Seed &seed)
    {
        std::vector<std::uint8_t> bytes(ControlSize + (seed.zeroFill ? 1 : 0), 0);
        bytes[StepsByte] = static_cast<std::uint8_t>(seed.steps.size() - 1);
        for (std::size_t step = 0; step < seed.steps.size(); ++step)
            writeStep(seed.steps[step], &bytes[GlobalSize + step * StepSize]);
        return bytes;
    }

private:
    unsigned nextPosition_ = 0;

    std::uint8_t takePosition() { return static_cast<std::uint8_t>(nextPosition_++ % SpeciesEditEnd); }

    void writeStep(const Step &step, std::uint8_t *bytes)
    {
        bytes[GameByte] = static_cast<std::uint8_t>(step.game);
        bytes[LengthByte] = 0x40; // the whole image
        bytes[MaskByte] = step.mask;
        const bool *species = step.game == Yellow ? YellowSpeciesEdits : RedBlueSpeciesEdits;
        for (std::size_t edit = 0; edit < 9; ++edit) {
            if (step.zeros)
                bytes[StarterEdits + edit] = 0;
            else
                bytes[StarterEdits + edit] = species[edit] ? takePosition() : static_cast<std::uint8_t>(5 + 10 * edit);
        }

        for (std::size_t op = 0; op < step.battles.size(); ++op) {
            const Battle &battle = step.battles[op];
            std::uint8_t *choice = bytes + PartyOps + op * PartyOpSize;
            choice[LocationByte] = static_cast<std::uint8_t>(battle.location + 1);
            choice[ButtonsByte] = static_cast<std::uint8_t>(1u << battle.decidingCase);
            const bool readBack = op + 1 < step.battles.size() && step.battles[op + 1] == battle;
            for (std::size_t member = 0; member < 6; ++member) {
                if (step.zeros) {
                    choice[SpeciesEdits + member] = 0;
                    choice[LevelEdits + member] = 0;
                    continue;
                }
                choice[SpeciesEdits + member] = readBack ? takePosition() : NoEdit;
                choice[LevelEdits + member] = static_cast<std::uint8_t>(10 + 15 * member);
            }
        }
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    Writer writer;
    for (const Seed &seed : Seeds) {
        const std::vector<std::uint8_t> bytes = writer.controlBytes(seed);
        const std::string path = std::string(argv[1]) + "/" + seed.name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.c_str());
            return 1;
        }
    }
    return 0;
}

// The ROM logic under arbitrary inputs, checked against the games' data as
// typed out in this file: where every starter value is read and written, the
// battle offsets, the party sizes and the species table. A wrong entry in any
// of the editor's own tables therefore shows as a difference.
//
// An input is not an image. Its first ControlSize bytes (input_layout.h) say
// what to do: one or two steps, each with a game, an image length (whole, or
// ending just before, at or just after one of the game's places), the edits a
// user makes on the starter tab, and six battle choices with the edits made to
// each party. The bytes after them fill the places of every region, and two
// bytes either side of each place, in the image of every step, so that one
// input sets values everywhere. Every other byte of an image is zero.
//
// A model of the editor runs beside it: its own image, view and scratch
// values, driven by the tables below. The steps of an input share one view
// and one pair of scratch values, as the window does, so that a value left
// over from an earlier load, an earlier party or the other game shows. After
// each load the view, the scratch values and the exact reads are compared;
// before each store the party bytes it writes and those of them it would turn
// into a 0x00 that ends a rival's party; after each store the exact writes;
// after each step the image (its places byte by byte, everything else as
// blocks of zeros). About one input in 128 also takes its image through a
// real file and back.
//
// The model also records what the inputs reached: which species it showed and
// looked up, which starter values it read and wrote, which battle parties it
// chose, loaded and saved, and whether a store would have ended a party or
// put a 0x00 back over a 0x00. The corpus test (corpus_driver.cpp) runs the seed
// corpus through this file without libFuzzer and fails on anything the seeds
// never reached.

#include "editor/rom/battles.h"
#include "editor/rom/game.h"
#include "editor/rom/plainview.h"
#include "editor/rom/starters.h"
#include "editor/rom/values.h"
#include "fuzz/harness.h"
#include "fuzz/input_layout.h"
#include "platform/memorystream.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using rom::Slot;

// ---------------------------------------------------------------------------
// The games' data.

// For each species list position (0 "Missingno.", then National Pokedex
// order), the byte the games store for it.
constexpr std::array<std::uint8_t, 152> SpeciesBytes = {
    0x00, 0x99, 0x09, 0x9A, 0xB0, 0xB2, 0xB4, 0xB1, // Missingno. .. Squirtle
    0xB3, 0x1C, 0x7B, 0x7C, 0x7D, 0x70, 0x71, 0x72, // Wartortle .. Beedrill
    0x24, 0x96, 0x97, 0xA5, 0xA6, 0x05, 0x23, 0x6C, // Pidgey .. Ekans
    0x2D, 0x54, 0x55, 0x60, 0x61, 0x0F, 0xA8, 0x10, // Arbok .. Nidoqueen
    0x03, 0xA7, 0x07, 0x04, 0x8E, 0x52, 0x53, 0x64, // Nidoran (m) .. Jigglypuff
    0x65, 0x6B, 0x82, 0xB9, 0xBA, 0xBB, 0x6D, 0x2E, // Wigglytuff .. Parasect
    0x41, 0x77, 0x3B, 0x76, 0x4D, 0x90, 0x2F, 0x80, // Venonat .. Golduck
    0x39, 0x75, 0x21, 0x14, 0x47, 0x6E, 0x6F, 0x94, // Mankey .. Abra
    0x26, 0x95, 0x6A, 0x29, 0x7E, 0xBC, 0xBD, 0xBE, // Kadabra .. Victreebel
    0x18, 0x9B, 0xA9, 0x27, 0x31, 0xA3, 0xA4, 0x25, // Tentacool .. Slowpoke
    0x08, 0xAD, 0x36, 0x40, 0x46, 0x74, 0x3A, 0x78, // Slowbro .. Dewgong
    0x0D, 0x88, 0x17, 0x8B, 0x19, 0x93, 0x0E, 0x22, // Grimer .. Onix
    0x30, 0x81, 0x4E, 0x8A, 0x06, 0x8D, 0x0C, 0x0A, // Drowzee .. Exeggutor
    0x11, 0x91, 0x2B, 0x2C, 0x0B, 0x37, 0x8F, 0x12, // Cubone .. Rhyhorn
    0x01, 0x28, 0x1E, 0x02, 0x5C, 0x5D, 0x9D, 0x9E, // Rhydon .. Seaking
    0x1B, 0x98, 0x2A, 0x1A, 0x48, 0x35, 0x33, 0x1D, // Staryu .. Pinsir
    0x3C, 0x85, 0x16, 0x13, 0x4C, 0x66, 0x69, 0x68, // Tauros .. Jolteon
    0x67, 0xAA, 0x62, 0x63, 0x5A, 0x5B, 0xAB, 0x84, // Flareon .. Snorlax
    0x4A, 0x4B, 0x49, 0x58, 0x59, 0x42, 0x83, 0x15, // Articuno .. Mew
};

// The list position of every byte, -1 for the bytes of no species.
constexpr std::array<int, 256> SpeciesPositions = [] {
    std::array<int, 256> positions{};
    positions.fill(-1);
    for (int position = 0; position < 152; ++position)
        positions[SpeciesBytes[position]] = position;
    return positions;
}();

enum class Game { Red, Blue, Yellow };

const std::string RedName = "Pok\xC3\xA9mon Red";
const std::string BlueName = "Pok\xC3\xA9mon Blue";
const std::string YellowName = "Pok\xC3\xA9mon Yellow";

constexpr std::int32_t HeaderGameByte = 0x13C;

// One starter value: the slot that shows it, whether it is a level, whether
// it is stored one higher (Yellow's following Pokemon), the place it is read
// from and the places it is written to, in order.
struct Value {
    Slot slot;
    bool level;
    bool plusOne;
    std::int32_t readFrom;
    std::vector<std::int32_t> writeTo;
};

// Red and Blue, in the order of their load and of their store. Only the last
// place of starters 2 and 3 (the Champion's Room) differs between the two.
std::vector<Value> redBlueValues(std::int32_t champion2, std::int32_t champion3)
{
    return {
        {Slot::Starter1, false, false, 0x1D10E, {0x1CC84, 0x1D10E, 0x1D126, 0x39CF8, 0x50FB3, 0x510DD}},
        {Slot::Starter2, false, false, 0x1D11F,
         {0x1CC88, 0x1CDC8, 0x1D11F, 0x1D104, 0x19591, 0x50FAF, 0x510D9, 0x51CAF, 0x6060E, 0x61450, champion2}},
        {Slot::Starter3, false, false, 0x1D130,
         {0x1CDD0, 0x1D130, 0x1D115, 0x19599, 0x39CF2, 0x50FB1, 0x510DB, 0x51CB7, 0x60616, 0x61458, champion3}},
        {Slot::RivalStart1Level, true, false, 0x3A1E4, {0x3A1E4}},
        {Slot::RivalStart1, false, false, 0x3A1E5, {0x3A1E5}},
        {Slot::RivalStart2Level, true, false, 0x3A1E7, {0x3A1E7}},
        {Slot::RivalStart2, false, false, 0x3A1E8, {0x3A1E8}},
        {Slot::RivalStart3Level, true, false, 0x3A1EA, {0x3A1EA}},
        {Slot::RivalStart3, false, false, 0x3A1EB, {0x3A1EB}},
    };
}
const std::vector<Value> RedValues = redBlueValues(0x75F9E, 0x75FA6);
const std::vector<Value> BlueValues = redBlueValues(0x75F9F, 0x75FA7);

// Yellow, in the order of its load; the store has its own order.
const Value OakCatch{Slot::OakCatch, false, false, 0x18F19, {0x18F19}};
const Value OakCatchLevel{Slot::OakCatchLevel, true, false, 0x18F1E, {0x18F1E}};
const Value Following{Slot::Following, false, true, 0xFCDC9, {0xFCDC9}};
const Value HeroStarter{Slot::HeroStarter, false, false, 0x1CB41, {0x1CB41, 0x1CB66}};
const Value HeroStarterLevel{Slot::HeroStarterLevel, true, false, 0x1CB61, {0x1CB61}};
const Value RivalStarterLevel{Slot::RivalStarterLevel, true, false, 0x3A289, {0x3A289}};
const Value RivalStarter{Slot::RivalStarter, false, false, 0x3A28A, {0x3A28A}};
const std::vector<Value> YellowLoadOrder = {OakCatch,         Following,         HeroStarter, OakCatchLevel,
                                            HeroStarterLevel, RivalStarterLevel, RivalStarter};
const std::vector<Value> YellowStoreOrder = {OakCatch,      Following,        HeroStarter,      RivalStarter,
                                             OakCatchLevel, HeroStarterLevel, RivalStarterLevel};

// The starter values whose bytes lie in a rival's party record: the first
// rival battle's three records (Red, Blue), the rival's starter (Yellow).
bool inParty(const Value &value)
{
    const Slot slots[] = {Slot::RivalStart1Level, Slot::RivalStart1, Slot::RivalStart2Level, Slot::RivalStart2,
                          Slot::RivalStart3Level, Slot::RivalStart3, Slot::RivalStarterLevel, Slot::RivalStarter};
    return std::find(std::begin(slots), std::end(slots), value.slot) != std::end(slots);
}

// Every value of a game, in the order of its store.
const std::vector<Value> &storeOrderOf(Game game)
{
    return game == Game::Yellow ? YellowStoreOrder : game == Game::Blue ? BlueValues : RedValues;
}

// The battle locations: party sizes, and the offset of each party's first
// level byte by location and case. Yellow's first three locations have one
// party whatever the case.
constexpr int Locations = 7;
constexpr std::array<int, Locations> PartySizes = {2, 4, 4, 5, 5, 6, 6};
constexpr std::int32_t RedBlueParties[Locations][3] = {
    {0x3A1EE, 0x3A1F4, 0x3A1FA}, {0x3A200, 0x3A20A, 0x3A214}, {0x3A402, 0x3A40C, 0x3A416},
    {0x3A420, 0x3A42C, 0x3A438}, {0x3A444, 0x3A450, 0x3A45C}, {0x3A468, 0x3A476, 0x3A484},
    {0x3A492, 0x3A4A0, 0x3A4AE},
};
constexpr int YellowSingleLocations = 3;
constexpr std::int32_t YellowSingleParties[YellowSingleLocations] = {0x3A28D, 0x3A293, 0x3A49A};
constexpr std::int32_t YellowCaseParties[Locations][3] = {
    {}, {}, {},
    {0x3A4A4, 0x3A4B0, 0x3A4BC}, {0x3A4C8, 0x3A4D4, 0x3A4E0}, {0x3A4EC, 0x3A4FA, 0x3A508},
    {0x3A516, 0x3A524, 0x3A532},
};

// The smallest image of each game the window accepts: one past its highest place.
constexpr std::int32_t RedSmallest = 0x75FA7, BlueSmallest = 0x75FA8, YellowSmallest = 0xFCDCA;

constexpr std::array<Slot, 6> MemberSlots = {Slot::Member1, Slot::Member2, Slot::Member3,
                                             Slot::Member4, Slot::Member5, Slot::Member6};
constexpr std::array<Slot, 6> MemberLevelSlots = {Slot::Member1Level, Slot::Member2Level, Slot::Member3Level,
                                                  Slot::Member4Level, Slot::Member5Level, Slot::Member6Level};

// Every species selector and every level field of the window.
constexpr std::array<Slot, 16> SpeciesSlots = {
    Slot::Starter1, Slot::Starter2,   Slot::Starter3,    Slot::RivalStart1,  Slot::RivalStart2, Slot::RivalStart3,
    Slot::OakCatch, Slot::Following,  Slot::HeroStarter, Slot::RivalStarter, Slot::Member1,     Slot::Member2,
    Slot::Member3,  Slot::Member4,    Slot::Member5,     Slot::Member6,
};
constexpr std::array<Slot, 12> LevelSlots = {
    Slot::RivalStart1Level, Slot::RivalStart2Level, Slot::RivalStart3Level, Slot::OakCatchLevel,
    Slot::HeroStarterLevel, Slot::RivalStarterLevel, Slot::Member1Level,    Slot::Member2Level,
    Slot::Member3Level,     Slot::Member4Level,      Slot::Member5Level,    Slot::Member6Level,
};
static_assert(SpeciesSlots.size() + LevelSlots.size() == rom::SlotCount);

// Every byte the game's values and parties occupy, and the header byte, sorted.
std::vector<std::int32_t> placesOf(Game game)
{
    std::vector<std::int32_t> places = {HeaderGameByte};
    const auto addParty = [&places](std::int32_t offset, int size) {
        for (int i = 0; i < 2 * size; ++i)
            places.push_back(offset + i);
    };
    if (game == Game::Yellow) {
        for (const Value &value : YellowLoadOrder)
            places.insert(places.end(), value.writeTo.begin(), value.writeTo.end());
        for (int location = 0; location < Locations; ++location) {
            for (int button = 0; button < 3; ++button)
                addParty(location < YellowSingleLocations ? YellowSingleParties[location]
                                                          : YellowCaseParties[location][button],
                         PartySizes[location]);
        }
    } else {
        for (const Value &value : game == Game::Blue ? BlueValues : RedValues)
            places.insert(places.end(), value.writeTo.begin(), value.writeTo.end());
        for (int location = 0; location < Locations; ++location) {
            for (const std::int32_t offset : RedBlueParties[location])
                addParty(offset, PartySizes[location]);
        }
    }
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    return places;
}

const std::array<std::vector<std::int32_t>, 3> Places = {placesOf(Game::Red), placesOf(Game::Blue),
                                                          placesOf(Game::Yellow)};

// The bytes an input fills in every image: the places of all three games and
// two bytes either side of each.
const std::vector<std::int32_t> Filled = [] {
    std::vector<std::int32_t> filled;
    for (const auto &places : Places) {
        for (const std::int32_t place : places) {
            for (std::int32_t offset = place - 2; offset <= place + 2; ++offset)
                filled.push_back(offset);
        }
    }
    std::sort(filled.begin(), filled.end());
    filled.erase(std::unique(filled.begin(), filled.end()), filled.end());
    return filled;
}();

// ---------------------------------------------------------------------------
// Checks.

std::string tempFolder;
std::string tempFile;

void removeTempFiles()
{
    if (!tempFile.empty())
        ::unlink(tempFile.c_str());
    if (!tempFolder.empty())
        ::rmdir(tempFolder.c_str());
}

const char *currentStep = "";

void check(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "rom_fuzzer: %s: %s\n", currentStep, what);
        removeTempFiles();
        std::abort();
    }
}

// The reads and writes of one operation, each as the offset it was made at,
// its kind, its count and the first byte written: the editor's as its image
// records them, and the model's as it makes them.
class Trace {
public:
    void clear() { count_ = 0; }
    void add(std::int32_t offset, bool write, std::int32_t count, std::uint8_t byte)
    {
        const std::uint64_t entry = std::uint64_t(std::uint32_t(offset)) << 32 | std::uint64_t(write) << 24
                                    | std::uint64_t(std::uint8_t(std::clamp(count, 0, 255))) << 16 | byte;
        if (count_ < entries_.size())
            entries_[count_] = entry;
        ++count_;
    }
    bool operator==(const Trace &other) const
    {
        return count_ == other.count_ && count_ <= entries_.size()
               && std::memcmp(entries_.data(), other.entries_.data(), count_ * sizeof(entries_[0])) == 0;
    }

private:
    std::array<std::uint64_t, 64> entries_{};
    std::size_t count_ = 0;
};

// The editor's image, with its reads and writes recorded while a trace is set.
class TracedStream : public platform::MemoryStream {
public:
    Trace *trace = nullptr;

    std::int32_t read(void *target, std::int32_t count) override
    {
        if (trace)
            trace->add(position(), false, count, 0);
        return MemoryStream::read(target, count);
    }
    std::int32_t write(const void *source, std::int32_t count) override
    {
        if (trace)
            trace->add(position(), true, count, count > 0 ? *static_cast<const std::uint8_t *>(source) : 0);
        return MemoryStream::write(source, count);
    }
};

// ---------------------------------------------------------------------------
// What the inputs reached: each entry is set as the model goes through it, so
// that a run over a whole corpus can tell which data the corpus never put to
// the test (unreachedByInputs). A few stores per operation, cheap beside the
// comparisons.

struct Reached {
    // By list position: a load showed the species (the table search), and a
    // selection of it was compared or stored as its byte (the table lookup).
    std::array<bool, SpeciesBytes.size()> searched{}, lookedUp{};
    // By game and slot: the starter value read from its place inside the
    // image, and written to all its places.
    std::array<std::array<bool, rom::SlotCount>, 3> starterRead{}, starterWritten{};
    // By Yellow or not, location and the case that decided (0 for Yellow's
    // single parties): the party chosen, loaded whole from inside the image
    // and saved.
    struct Battle {
        bool chosen = false, loaded = false, saved = false;
    };
    std::array<std::array<std::array<Battle, 3>, Locations>, 2> battles{};
    // By location: a choice gave its party size.
    std::array<bool, Locations> sizes{};
    // By Yellow or not, on the Rival Battles page (0) and the starter page
    // (1): a store would have ended a party with a 0x00 over another byte,
    // and one would have put a 0x00 back over a 0x00.
    std::array<std::array<bool, 2>, 2> partyEnded{}, zeroKept{};
};

Reached reached;

// ---------------------------------------------------------------------------
// The model: what the editor must do, from the data above.

// The image as the model holds it: its size, and the byte at each filled
// offset below it (Filled is sorted); every other byte is zero.
struct SparseImage {
    std::int32_t size = 0;
    static constexpr std::size_t Capacity = 4096;
    std::array<std::uint8_t, Capacity> filled{};

    static std::optional<std::size_t> indexOf(std::int32_t offset)
    {
        const auto found = std::lower_bound(Filled.begin(), Filled.end(), offset);
        if (found == Filled.end() || *found != offset)
            return std::nullopt;
        return static_cast<std::size_t>(found - Filled.begin());
    }
    std::uint8_t at(std::int32_t offset) const
    {
        const auto index = indexOf(offset);
        return index ? filled[*index] : 0;
    }
    // A write at or past the end grows the image with zeros up to it.
    void put(std::int32_t offset, std::uint8_t byte)
    {
        if (offset >= size) {
            const auto from = std::lower_bound(Filled.begin(), Filled.end(), size);
            const auto to = std::lower_bound(Filled.begin(), Filled.end(), offset);
            std::fill(filled.begin() + (from - Filled.begin()), filled.begin() + (to - Filled.begin()), 0);
            size = offset + 1;
        }
        if (const auto index = indexOf(offset))
            filled[*index] = byte;
        else
            check(false, "the model wrote off the filled bytes");
    }
};

struct Model {
    SparseImage image;
    std::array<int, rom::SlotCount> selection{};
    std::array<int, rom::SlotCount> level{};
    std::array<int, rom::SlotCount> kept{}; // the byte of no species a selector stands for, or -1
    std::uint8_t speciesScratch = 0;
    int levelScratch = 0;
    Trace trace;

    void reset(std::uint8_t species, std::uint8_t levelByte)
    {
        selection.fill(-1);
        level.fill(0);
        kept.fill(-1);
        speciesScratch = species;
        levelScratch = levelByte;
    }

    static std::size_t at(Slot slot) { return static_cast<std::size_t>(slot); }

    bool read(std::int32_t offset, std::uint8_t &target)
    {
        trace.add(offset, false, 1, 0);
        if (offset < 0 || offset >= image.size)
            return false;
        target = image.at(offset);
        return true;
    }
    void write(std::int32_t offset, std::uint8_t byte)
    {
        trace.add(offset, true, 1, byte);
        image.put(offset, byte);
    }

    // The table search: the species of the byte, or no selection and the byte kept.
    void showSpecies(Slot slot, std::uint8_t byte)
    {
        const int position = SpeciesPositions[byte];
        selection[at(slot)] = position;
        kept[at(slot)] = position < 0 ? byte : -1;
        if (position >= 0)
            reached.searched[position] = true;
    }
    void showLevel(Slot slot, int value) { level[at(slot)] = std::clamp(value, 0, 100); }
    void select(Slot slot, int position) { selection[at(slot)] = position; }

    // The table lookup: nothing for a kept byte, 0x00 without a selection.
    std::optional<std::uint8_t> selectedByte(Slot slot) const
    {
        const int position = selection[at(slot)];
        if (position < 0)
            return kept[at(slot)] >= 0 ? std::nullopt : std::optional<std::uint8_t>(0x00);
        reached.lookedUp[position] = true;
        return SpeciesBytes[position];
    }

    // Returns whether the read found a byte.
    bool load(const Value &value)
    {
        if (value.level) {
            std::uint8_t byte = 0;
            const bool found = read(value.readFrom, byte);
            if (found)
                levelScratch = byte;
            showLevel(value.slot, levelScratch);
            return found;
        }
        const bool found = read(value.readFrom, speciesScratch);
        if (value.plusOne)
            --speciesScratch;
        showSpecies(value.slot, speciesScratch);
        return found;
    }
    // The byte a store writes for a value (none for a kept byte).
    std::optional<std::uint8_t> storedByte(Slot slot, bool isLevel) const
    {
        if (isLevel)
            return static_cast<std::uint8_t>(level[at(slot)]);
        return selectedByte(slot);
    }
    // Returns whether the value was written (a kept byte is not).
    bool store(const Value &value)
    {
        const auto byte = storedByte(value.slot, value.level);
        if (!byte)
            return false;
        for (const std::int32_t offset : value.writeTo)
            write(offset, static_cast<std::uint8_t>(*byte + (value.plusOne ? 1 : 0)));
        return true;
    }

    // Returns whether every byte of the party was inside the image.
    bool loadParty(std::int32_t offset, int size)
    {
        bool whole = true;
        for (int member = 1; member <= size; ++member) {
            const bool speciesFound = read(offset + 2 * member - 1, speciesScratch);
            showSpecies(MemberSlots[member - 1], speciesScratch);
            std::uint8_t byte = 0;
            const bool levelFound = read(offset + 2 * member - 2, byte);
            if (levelFound)
                levelScratch = byte;
            showLevel(MemberLevelSlots[member - 1], levelScratch);
            whole = whole && speciesFound && levelFound;
        }
        return whole;
    }
    // The party bytes among the given ones that a store would turn from
    // another byte into 0x00, which ends a rival's party in the game. Notes
    // on the way whether it puts a 0x00 back over a 0x00.
    std::vector<rom::PartyByte> partyEnds(const std::vector<std::pair<rom::PartyByte, bool>> &bytes, bool &zeroKept) const
    {
        std::vector<rom::PartyByte> ends;
        for (const auto &[byte, isLevel] : bytes) {
            if (storedByte(byte.slot, isLevel) != std::uint8_t{0x00} || byte.offset >= image.size)
                continue;
            if (image.at(byte.offset) != 0x00)
                ends.push_back(byte);
            else
                zeroKept = true;
        }
        return ends;
    }
    void saveParty(std::int32_t offset, int size)
    {
        for (int member = 1; member <= size; ++member) {
            write(offset + 2 * member - 2, *storedByte(MemberLevelSlots[member - 1], true));
            if (const auto species = storedByte(MemberSlots[member - 1], false))
                write(offset + 2 * member - 1, *species);
        }
    }
};

rom::BattleChoice expectedChoice(bool yellow, int location, std::array<bool, 3> checked)
{
    rom::BattleChoice choice;
    if (location < 0 || location >= Locations)
        return choice;
    choice.locationSelected = true;
    choice.partySize = PartySizes[location];
    if (yellow && location < YellowSingleLocations) {
        choice.offset = YellowSingleParties[location];
        return choice;
    }
    choice.hasCases = true;
    for (int button = 0; button < 3; ++button) {
        if (checked[button])
            choice.offset = yellow ? YellowCaseParties[location][button] : RedBlueParties[location][button];
    }
    return choice;
}

std::string expectedOffsetText(std::int32_t offset)
{
    std::string digits;
    auto rest = static_cast<std::uint32_t>(offset);
    do {
        digits.insert(digits.begin(), "0123456789ABCDEF"[rest % 16]);
        rest /= 16;
    } while (rest != 0);
    return "Battle Data Offset: $" + digits;
}

// ---------------------------------------------------------------------------
// The input.

class Input {
public:
    Input(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}
    // Bytes past the end read as a fixed scatter of values rather than zeros,
    // so that a short input still loads, edits and saves in every region:
    // the fuzzer keeps the shortest input of equal coverage, and would
    // otherwise end up with inputs that do little.
    std::uint8_t at(std::size_t index) const
    {
        return index < size_ ? data_[index] : static_cast<std::uint8_t>((index * 2654435761u) >> 24);
    }
    std::size_t size() const { return size_; }

    // About one input in 128 goes through a file as well, chosen by a hash of
    // all its bytes: a flag byte would soon be set in half the corpus, as its
    // inputs are the only ones that reach the file code, and a save that
    // syncs to disk costs as much as a hundred inputs.
    bool takesFile() const
    {
        std::uint32_t hash = 2166136261u;
        for (std::size_t i = 0; i < size_; ++i)
            hash = (hash ^ data_[i]) * 16777619u;
        return (hash >> 24) % 128 == 0;
    }

private:
    const std::uint8_t *data_;
    std::size_t size_;
};

// The control bytes: see input_layout.h.
using namespace fuzzinput;

// An edit as the user makes it (see input_layout.h).
void applyEdit(rom::PlainView &view, Model &model, Slot slot, bool level, std::uint8_t edit)
{
    if (level && edit < LevelEditEnd) {
        view.showLevel(slot, edit);
        model.showLevel(slot, edit);
    } else if (!level && edit < SpeciesEditEnd) {
        view.select(slot, edit);
        model.select(slot, edit);
    }
}

// ---------------------------------------------------------------------------
// One input.

struct Run {
    const Input &input;
    rom::PlainView view;
    Model &model;
    TracedStream &image;
    std::uint8_t speciesScratch;
    int levelScratch;
    Trace trace;

    rom::Scratch scratch() { return {speciesScratch, levelScratch}; }

    void beginTrace()
    {
        trace.clear();
        model.trace.clear();
        image.trace = &trace;
    }
    void endTrace(const char *what)
    {
        image.trace = nullptr;
        check(trace == model.trace, what);
    }

    void compareView(const char *what)
    {
        for (const Slot slot : SpeciesSlots) {
            check(view.selection(slot) == model.selection[Model::at(slot)]
                      && view.selectedSpeciesByte(slot) == model.selectedByte(slot),
                  what);
        }
        for (const Slot slot : LevelSlots)
            check(view.level(slot) == model.level[Model::at(slot)], what);
        check(speciesScratch == model.speciesScratch && levelScratch == model.levelScratch, what);
    }

    // Builds the image of a step in both: zeros, and the filled bytes below its length.
    void buildImage(std::size_t step, std::int32_t length, std::uint8_t header)
    {
        const std::size_t fillFrom = ControlSize;
        const std::size_t fillSize = input.size() > fillFrom ? input.size() - fillFrom : 0;
        const std::size_t rotation = input.at(step + RotationByte);
        const std::uint8_t mask = input.at(step + MaskByte);
        const std::size_t below =
            static_cast<std::size_t>(std::lower_bound(Filled.begin(), Filled.end(), length) - Filled.begin());
        auto &filled = model.image.filled;
        for (std::size_t index = 0; index < below; ++index) {
            const std::uint8_t fill = input.at(fillFrom + (fillSize ? (index + rotation) % fillSize : index + rotation));
            filled[index] = Filled[index] == HeaderGameByte ? header : fill ^ mask;
        }
        model.image.size = length;

        // The editor's image: emptied (keeping the memory of earlier images),
        // grown by its last byte, then each run of filled bytes in one write.
        static const TracedStream empty;
        image = empty;
        if (length == 0)
            return;
        const std::uint8_t lastByte = model.image.at(length - 1);
        image.setPosition(length - 1);
        image.write(&lastByte, 1);
        for (std::size_t first = 0; first < below;) {
            std::size_t end = first + 1;
            while (end < below && Filled[end] == Filled[end - 1] + 1)
                ++end;
            image.setPosition(Filled[first]);
            image.write(&filled[first], static_cast<std::int32_t>(end - first));
            first = end;
        }
    }

    // The editor's image against the model's: the size, the filled bytes, and
    // zeros between them compared as blocks.
    void compareImage()
    {
        static const std::vector<std::uint8_t> zeros(std::size_t{1} << 20);
        const std::vector<std::uint8_t> &bytes = image.bytes();
        check(static_cast<std::int32_t>(bytes.size()) == model.image.size, "the image has another size");
        std::int32_t zerosFrom = 0;
        for (std::size_t index = 0; index < Filled.size() && Filled[index] < model.image.size; ++index) {
            const std::int32_t offset = Filled[index];
            check(bytes[offset] == model.image.filled[index], "the image holds other bytes at the places");
            if (offset > zerosFrom)
                check(std::memcmp(bytes.data() + zerosFrom, zeros.data(), offset - zerosFrom) == 0,
                      "the image holds other bytes between the places");
            zerosFrom = offset + 1;
        }
        if (model.image.size > zerosFrom)
            check(std::memcmp(bytes.data() + zerosFrom, zeros.data(), model.image.size - zerosFrom) == 0,
                  "the image holds other bytes after the places");
    }

    // The starter values of the game as recognised (Red for none).
    void loadStarters(Game game)
    {
        const bool yellow = game == Game::Yellow;
        beginTrace();
        if (yellow)
            rom::loadYellow(image, scratch(), view);
        else
            rom::loadRedBlue(image, scratch(), view);
        // Red and Blue read the same places.
        for (const Value &value : yellow ? YellowLoadOrder : RedValues) {
            if (model.load(value))
                reached.starterRead[static_cast<int>(game)][Model::at(value.slot)] = true;
        }
        endTrace("the starter load read other places");
        compareView("the starter load showed other values");
    }

    // The party bytes of a store (each with whether it is a level), checked
    // as the editor lists them and as it finds the ones that would end a party.
    void compareEnds(const std::vector<rom::PartyByte> &listed,
                     const std::vector<std::pair<rom::PartyByte, bool>> &expected, bool yellow, int page)
    {
        // A dozen bytes at the most, each at an offset of its own, compared
        // in any order without copies.
        const auto expects = [&expected](const rom::PartyByte &byte) {
            return std::any_of(expected.begin(), expected.end(), [&byte](const auto &e) { return e.first == byte; });
        };
        check(listed.size() == expected.size() && std::all_of(listed.begin(), listed.end(), expects),
              "the party bytes of the store differ");
        bool zeroKept = false;
        const std::vector<rom::PartyByte> ends = model.partyEnds(expected, zeroKept);
        const std::vector<rom::PartyByte> found = rom::partyEnds(image, view, listed);
        check(found.size() == ends.size() && std::is_permutation(found.begin(), found.end(), ends.begin()),
              "the bytes that end a party differ");
        reached.partyEnded[yellow][page] = reached.partyEnded[yellow][page] || !ends.empty();
        reached.zeroKept[yellow][page] = reached.zeroKept[yellow][page] || zeroKept;
    }

    void partyOp(std::size_t at, bool yellow)
    {
        const int location = input.at(at + LocationByte) % 9 - 1;
        const std::uint8_t buttons = input.at(at + ButtonsByte);
        const std::array<bool, 3> checked = {(buttons & 1) != 0, (buttons & 2) != 0, (buttons & 4) != 0};
        const rom::BattleChoice choice = rom::chooseBattle(yellow, location, checked);
        const rom::BattleChoice expected = expectedChoice(yellow, location, checked);
        check(choice.locationSelected == expected.locationSelected
                  && choice.hasCases == expected.hasCases && choice.offset == expected.offset
                  && choice.partySize == expected.partySize,
              "the battle choice differs");
        if (expected.locationSelected)
            reached.sizes[location] = true;
        if (!expected.offset)
            return;
        const std::int32_t offset = *expected.offset;
        check(rom::battleOffsetText(offset) == expectedOffsetText(offset), "the battle offset text differs");
        const int decidingCase = yellow && location < YellowSingleLocations ? 0 : checked[2] ? 2 : checked[1] ? 1 : 0;
        Reached::Battle &reachedBattle = reached.battles[yellow][location][decidingCase];
        reachedBattle.chosen = true;

        beginTrace();
        rom::loadParty(image, offset, expected.partySize, scratch(), view);
        const bool whole = model.loadParty(offset, expected.partySize);
        endTrace("the party load read other places");
        compareView("the party load showed other values");
        if (whole)
            reachedBattle.loaded = true;

        for (std::size_t member = 0; member < 6; ++member) {
            applyEdit(view, model, MemberSlots[member], false, input.at(at + SpeciesEdits + member));
            applyEdit(view, model, MemberLevelSlots[member], true, input.at(at + LevelEdits + member));
        }
        std::vector<std::pair<rom::PartyByte, bool>> partyBytes;
        partyBytes.reserve(12);
        for (int member = 1; member <= expected.partySize; ++member) {
            partyBytes.push_back({{MemberLevelSlots[member - 1], offset + 2 * member - 2}, true});
            partyBytes.push_back({{MemberSlots[member - 1], offset + 2 * member - 1}, false});
        }
        compareEnds(rom::partyBytes(offset, expected.partySize), partyBytes, yellow, 0);

        beginTrace();
        rom::saveParty(image, offset, expected.partySize, view);
        model.saveParty(offset, expected.partySize);
        endTrace("the party save wrote other bytes or places");
        reachedBattle.saved = true;
    }

    void step(std::size_t at)
    {
        // The game and the image.
        const std::uint8_t kind = input.at(at + GameByte) % 4;
        const Game game = kind == 1 ? Game::Blue : kind == 2 ? Game::Yellow : Game::Red;
        const std::uint8_t header = kind == 0 ? 'R' : kind == 1 ? 'B' : kind == 2 ? 'Y' : input.at(at + HeaderByte);
        const std::uint8_t lengthByte = input.at(at + LengthByte);
        const auto &places = Places[static_cast<int>(game)];
        const std::int32_t length =
            lengthByte < 0x40 ? std::max(0, places[input.at(at + CutByte) % places.size()] + lengthByte % 3 - 1)
                              : places.back() + 1 + lengthByte % 4;
        buildImage(at, length, header);

        // The game recognised from its header byte.
        currentStep = "recognition";
        const std::string &expectedName = length <= HeaderGameByte ? std::string()
                                          : header == 'R'          ? RedName
                                          : header == 'B'          ? BlueName
                                          : header == 'Y'          ? YellowName
                                                                   : std::string();
        beginTrace();
        const std::string name = rom::recogniseGame(image);
        model.trace.add(HeaderGameByte, false, 1, 0);
        endTrace("the recognition read other places");
        check(name == expectedName, "the recognised game differs");
        const bool yellow = expectedName == YellowName;
        check(rom::isYellow(name) == yellow, "the Yellow test differs");
        const Game recognised = yellow ? Game::Yellow : name == BlueName ? Game::Blue : Game::Red;
        if (!name.empty()) {
            const std::int32_t smallest = yellow ? YellowSmallest : name == BlueName ? BlueSmallest : RedSmallest;
            check(rom::smallestImageSize(name) == smallest, "the smallest image size differs");
        }

        // Open: the starter values, then the battles, each loaded, edited and
        // saved; then Save: the starter values stored and read back.
        currentStep = yellow ? "Yellow starters" : "Red/Blue starters";
        loadStarters(recognised);
        const std::vector<Value> &storeOrder = storeOrderOf(recognised);
        const std::vector<Value> &editOrder = yellow ? YellowLoadOrder : storeOrder;
        for (std::size_t i = 0; i < editOrder.size(); ++i)
            applyEdit(view, model, editOrder[i].slot, editOrder[i].level, input.at(at + StarterEdits + i));

        currentStep = yellow ? "Yellow parties" : "Red/Blue parties";
        for (std::size_t op = 0; op < PartyOpCount; ++op)
            partyOp(at + PartyOps + op * PartyOpSize, yellow);

        currentStep = yellow ? "Yellow starter store" : "Red/Blue starter store";
        std::vector<std::pair<rom::PartyByte, bool>> starterPartyBytes;
        for (const Value &value : storeOrder) {
            if (inParty(value))
                for (const std::int32_t offset : value.writeTo)
                    starterPartyBytes.push_back({{value.slot, offset}, value.level});
        }
        compareEnds(rom::starterPartyBytes(name), starterPartyBytes, yellow, 1);
        beginTrace();
        if (yellow)
            rom::saveYellow(image, view);
        else
            rom::saveRedBlue(image, view, name);
        for (const Value &value : storeOrder) {
            if (model.store(value))
                reached.starterWritten[static_cast<int>(recognised)][Model::at(value.slot)] = true;
        }
        endTrace("the starter store wrote other bytes or places");
        currentStep = yellow ? "Yellow starter reload" : "Red/Blue starter reload";
        loadStarters(recognised);

        currentStep = "image";
        compareImage();
    }

    // The image through a file: saved, and loaded back over a longer image.
    void roundTrip()
    {
        currentStep = "file";
        if (tempFolder.empty()) {
            char folder[] = "/tmp/rom_fuzzer.XXXXXX";
            check(::mkdtemp(folder) != nullptr, "no temporary folder");
            tempFolder = folder;
            tempFile = tempFolder + "/image.gb";
            std::atexit(removeTempFiles);
        }
        static TracedStream back;
        back = image;
        const std::uint8_t extra = 0xEE;
        back.setPosition(back.size() + 3);
        back.write(&extra, 1);
        back.setPosition(0x13C);
        try {
            image.saveToFile(tempFile);
            back.loadFromFile(tempFile);
        } catch (const platform::StreamError &error) {
            check(false, error.what());
        }
        check(back.position() == 0x13C, "a load moved the position");
        check(back.bytes() == image.bytes(), "the file does not hold the image");
    }
};

} // namespace

// The harness's own data must agree with itself: the smallest sizes are one
// past the highest place, and the model has room for every filled byte.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    check(Places[0].back() + 1 == RedSmallest && Places[1].back() + 1 == BlueSmallest
              && Places[2].back() + 1 == YellowSmallest,
          "the harness's places and smallest sizes disagree");
    check(Filled.size() <= SparseImage::Capacity, "the model holds too few filled bytes");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const Input input(data, size);
    static Model model;
    static TracedStream image;
    model.reset(input.at(SpeciesScratchByte), input.at(LevelScratchByte));
    Run run{input, {}, model, image, model.speciesScratch, model.levelScratch, {}};

    const int steps = 1 + input.at(StepsByte) % MaxSteps;
    for (int step = 0; step < steps; ++step)
        run.step(GlobalSize + step * StepSize);
    if (input.takesFile())
        run.roundTrip();

    // Any offset, also those of no battle, has a text that names it in hex.
    currentStep = "offset text";
    std::int32_t offset = 0;
    for (std::size_t i = 0; i < 4; ++i)
        offset = static_cast<std::int32_t>(static_cast<std::uint32_t>(offset) << 8 | input.at(TextOffsetBytes + i));
    check(rom::battleOffsetText(offset) == expectedOffsetText(offset), "the offset text differs");
    return 0;
}

std::vector<std::string> unreachedByInputs()
{
    std::vector<std::string> lines;
    const auto hex = [](std::int32_t offset) {
        char text[16];
        std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(offset));
        return std::string(text);
    };

    const auto listPositions = [&lines](const std::array<bool, SpeciesBytes.size()> &done, const char *what) {
        std::string list;
        for (std::size_t position = 0; position < done.size(); ++position) {
            if (!done[position])
                list += (list.empty() ? "" : " ") + std::to_string(position);
        }
        if (!list.empty())
            lines.push_back(std::string(what) + ": " + list);
    };
    listPositions(reached.searched, "species list positions no load showed");
    listPositions(reached.lookedUp, "species list positions whose byte no selection compared or stored");

    const char *const gameNames[] = {"Red", "Blue", "Yellow"};
    for (const Game game : {Game::Red, Game::Blue, Game::Yellow}) {
        const int index = static_cast<int>(game);
        for (const Value &value : storeOrderOf(game)) {
            const std::string what = std::string(gameNames[index]) + " starter value read at " + hex(value.readFrom);
            if (!reached.starterRead[index][Model::at(value.slot)])
                lines.push_back(what + ": never read");
            if (!reached.starterWritten[index][Model::at(value.slot)])
                lines.push_back(what + ": never written to its places");
        }
    }

    for (const bool yellow : {false, true}) {
        for (int location = 0; location < Locations; ++location) {
            const bool single = yellow && location < YellowSingleLocations;
            for (int button = 0; button < (single ? 1 : 3); ++button) {
                const Reached::Battle &battle = reached.battles[yellow][location][button];
                if (battle.chosen && battle.loaded && battle.saved)
                    continue;
                const std::int32_t offset = single ? YellowSingleParties[location]
                                            : yellow ? YellowCaseParties[location][button]
                                                     : RedBlueParties[location][button];
                std::vector<std::string> missed;
                for (const auto &[done, stage] : {std::pair{battle.chosen, "chosen"},
                                                  std::pair{battle.loaded, "loaded whole"},
                                                  std::pair{battle.saved, "saved"}}) {
                    if (!done)
                        missed.push_back(stage);
                }
                std::string what = std::string(yellow ? "Yellow" : "Red/Blue") + " battle at location "
                                   + std::to_string(location) + (single ? "" : " case " + std::to_string(button + 1))
                                   + " (" + hex(offset) + "): never " + missed.front();
                for (std::size_t i = 1; i < missed.size(); ++i)
                    what += (i + 1 < missed.size() ? ", " : " or ") + missed[i];
                lines.push_back(what);
            }
        }
    }

    for (const bool yellow : {false, true}) {
        for (const int page : {0, 1}) {
            const std::string where = std::string(yellow ? "Yellow" : "Red/Blue")
                                      + (page == 0 ? " party" : " starter page party record");
            if (!reached.partyEnded[yellow][page])
                lines.push_back(where + ": no store would have ended it with a 0x00");
            if (!reached.zeroKept[yellow][page])
                lines.push_back(where + ": no store would have put a 0x00 back over a 0x00");
        }
    }

    for (int location = 0; location < Locations; ++location) {
        if (!reached.sizes[location])
            lines.push_back("party size of location " + std::to_string(location) + ": never chosen");
    }
    return lines;
}

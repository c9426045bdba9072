// Timings of the ROM work on a 1 MiB synthetic image: loading and recognising
// it, reading and writing every starter value and every rival party, and
// saving it atomically. Files go to a temporary directory that is removed
// afterwards.

#include "editor/rom/battles.h"
#include "editor/rom/game.h"
#include "editor/rom/plainview.h"
#include "editor/rom/pokedex.h"
#include "editor/rom/starters.h"
#include "editor/rom/values.h"
#include "platform/memorystream.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t ImageSize = 1 << 20;

// A zero-filled 1 MiB image with a header byte and a byte pattern elsewhere,
// so that the species and level reads find a mix of known and unknown bytes.
platform::MemoryStream makeImage(char headerByte)
{
    std::vector<std::uint8_t> bytes(ImageSize);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 31);
    bytes[rom::HeaderGameByteOffset] = static_cast<std::uint8_t>(headerByte);
    platform::MemoryStream image;
    image.write(bytes.data(), ImageSize);
    return image;
}

using rom::PlainView;

constexpr std::array<std::array<bool, 3>, 3> Cases = {{{true, false, false}, {false, true, false}, {false, false, true}}};

void loadAndRecognise(benchmark::State &state)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("rom.gb").toStdString();
    makeImage('Y').saveToFile(path);
    platform::MemoryStream image;
    for (auto _ : state) {
        image.loadFromFile(path);
        benchmark::DoNotOptimize(rom::recogniseGame(image));
    }
    state.SetBytesProcessed(state.iterations() * ImageSize);
}
BENCHMARK(loadAndRecognise)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Both starter layouts and the party of every location and case of both games.
void readAllValues(benchmark::State &state)
{
    platform::MemoryStream image = makeImage('R');
    PlainView view;
    std::uint8_t speciesByte = 0;
    int levelByte = 0;
    const rom::Scratch scratch{speciesByte, levelByte};
    for (auto _ : state) {
        rom::loadRedBlue(image, scratch, view);
        rom::loadYellow(image, scratch, view);
        for (const bool yellow : {false, true}) {
            for (int location = 0; location < rom::LocationCount; ++location) {
                for (const auto &checked : Cases) {
                    const rom::BattleChoice choice = rom::chooseBattle(yellow, location, checked);
                    rom::loadParty(image, *choice.offset, choice.partySize, scratch, view);
                }
            }
        }
        benchmark::DoNotOptimize(speciesByte);
        benchmark::DoNotOptimize(levelByte);
    }
}
BENCHMARK(readAllValues)->Unit(benchmark::kMicrosecond);

void writeAllValues(benchmark::State &state)
{
    platform::MemoryStream image = makeImage('B');
    PlainView view;
    std::uint8_t speciesByte = 0;
    int levelByte = 0;
    rom::loadRedBlue(image, {speciesByte, levelByte}, view);
    rom::loadYellow(image, {speciesByte, levelByte}, view);
    for (auto _ : state) {
        rom::saveRedBlue(image, view, rom::GameBlue);
        rom::saveYellow(image, view);
        for (const bool yellow : {false, true}) {
            for (int location = 0; location < rom::LocationCount; ++location) {
                for (const auto &checked : Cases) {
                    const rom::BattleChoice choice = rom::chooseBattle(yellow, location, checked);
                    rom::saveParty(image, *choice.offset, choice.partySize, view);
                }
            }
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(writeAllValues)->Unit(benchmark::kMicrosecond);

void saveAtomically(benchmark::State &state)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("rom.gb").toStdString();
    const platform::MemoryStream image = makeImage('Y');
    for (auto _ : state)
        image.saveToFile(path);
    state.SetBytesProcessed(state.iterations() * ImageSize);
}
BENCHMARK(saveAtomically)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();

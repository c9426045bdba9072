/*
 * Checks how the starter records of Red, Blue and Yellow move between an image and the view. The
 * load tests poke bytes into a recording stream and look at what was read and shown. The order of
 * reads counts, because one pair of scratch values is carried from read to read and fills in where
 * the image has ended. The save tests list the expected writes as offset and byte, then hold them
 * against the stream's log and a copy of the image taken before.
 */
#include "editor/rom/starters.h"

#include "editor/rom/game.h"
#include "tests/rom/fakes.h"
#include "tests/support/gamedata.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using fakes::Access;
using fakes::expectedLog;
using fakes::FakeView;
using fakes::RecordingStream;
using fakes::ViewCall;
using rom::Slot;

// Both sizes reach past the highest places the tests store to, 0x75FA7 and Yellow's 0xFCDC9, so a
// save does not grow such an image and it can be compared whole with the earlier copy.
constexpr std::int32_t RedBlueSize = 0x80000;
constexpr std::int32_t YellowSize = 0x100000;

using namespace gamedata;

// The game's bytes next to the starter records, which nothing may touch.
constexpr std::int32_t RecordThirdBytes[] = {FirstRivalThirdBytes[0], FirstRivalThirdBytes[1], FirstRivalThirdBytes[2],
                                             RivalStarterThirdByte};

// Holds the values a load carries from one read to the next. The tests read the members after the
// load to see what it left in them, so the object has to outlive the call that gets values().
struct Scratch {
    std::uint8_t species = 0;
    int level = 0;
    rom::Scratch values() { return {species, level}; }
};

using Writes = std::vector<std::pair<std::int32_t, std::uint8_t>>;

// The stream logs where a write starts, not what it stores, so the bytes are dropped here and
// checked through applied().
std::vector<Access> writeLog(const Writes &writes)
{
    std::vector<Access> log;
    for (const auto &[offset, byte] : writes)
        log.push_back({Access::Write, offset});
    return log;
}

// The image a store should leave: the one before with the writes applied.
std::vector<std::uint8_t> applied(std::vector<std::uint8_t> image, const Writes &writes)
{
    // at() throws for an offset past the end, so a save that grows the image can't be described
    // this way.
    for (const auto &[offset, byte] : writes)
        image.at(static_cast<std::size_t>(offset)) = byte;
    return image;
}

// 0xEE differs from the zero fill and from the values the tests store, so a write that runs one
// byte too far shows when the bytes are compared. poke keeps the marks out of the log.
void markThirdBytes(RecordingStream &image)
{
    for (const std::int32_t offset : RecordThirdBytes)
        image.poke(offset, 0xEE);
}

// ---- Red and Blue ----

TEST(RedBlueStarters, LoadReadsTheNineValuesTopToBottom)
{
    RecordingStream image(RedBlueSize);
    // The three levels differ, and the rival's species come in another order than the starters, so
    // values shown in the wrong slot are noticed.
    const std::pair<std::int32_t, std::uint8_t> stored[] = {
        {0x1D10E, Bulbasaur}, {0x1D11F, Charmander}, {0x1D130, Squirtle}, {0x3A1E4, 5},         {0x3A1E5, Squirtle},
        {0x3A1E7, 6},         {0x3A1E8, Bulbasaur},  {0x3A1EA, 7},        {0x3A1EB, Charmander},
    };
    for (const auto &[offset, byte] : stored)
        image.poke(offset, byte);
    Scratch scratch;
    FakeView view;

    rom::loadRedBlue(image, scratch.values(), view);

    EXPECT_EQ(image.log, expectedLog(Access::Read, {0x1D10E, 0x1D11F, 0x1D130, 0x3A1E4, 0x3A1E5, 0x3A1E7, 0x3A1E8,
                                                 0x3A1EA, 0x3A1EB}));
    const std::vector<ViewCall> calls = {
        {ViewCall::Species, Slot::Starter1, Bulbasaur},      {ViewCall::Species, Slot::Starter2, Charmander},
        {ViewCall::Species, Slot::Starter3, Squirtle},       {ViewCall::Level, Slot::RivalStart1Level, 5},
        {ViewCall::Species, Slot::RivalStart1, Squirtle},    {ViewCall::Level, Slot::RivalStart2Level, 6},
        {ViewCall::Species, Slot::RivalStart2, Bulbasaur},   {ViewCall::Level, Slot::RivalStart3Level, 7},
        {ViewCall::Species, Slot::RivalStart3, Charmander},
    };
    EXPECT_EQ(view.calls, calls);
    EXPECT_EQ(view.selection(Slot::Starter1), BulbasaurAt);
    EXPECT_EQ(view.selection(Slot::Starter2), CharmanderAt);
    EXPECT_EQ(view.selection(Slot::RivalStart1), SquirtleAt);
    EXPECT_EQ(view.level(Slot::RivalStart3Level), 7);
    EXPECT_EQ(scratch.species, Charmander);
    EXPECT_EQ(scratch.level, 7);
}

// label becomes part of the test's name, which gtest wants non-empty and plain; name is what the
// save is given and may be empty. room picks the expected script places.
struct RedBlueGame {
    const char *label;
    std::string name;
    ChampionsRoom room;
};

std::ostream &operator<<(std::ostream &out, const RedBlueGame &game)
{
    return out << game.label;
}

class RedBlueSave : public testing::TestWithParam<RedBlueGame> {};

// Blue keeps its Champion's Room script one byte later than Red: Blue's store
// must leave the script's compare opcodes (0xFE) one byte before the places alone.
TEST_P(RedBlueSave, WritesEveryPlaceInOrderAndNothingElse)
{
    const RedBlueGame &game = GetParam();
    RecordingStream image(RedBlueSize);
    markThirdBytes(image);
    // Red writes 0x75FA6 and has to leave 0x75FA7 at 0xFE; for Blue it is the other way round.
    for (const std::int32_t offset : {0x75F9E, 0x75F9F, 0x75FA6, 0x75FA7})
        image.poke(offset, 0xFE);
    const auto before = image.bytes();
    FakeView view;
    view.select(Slot::Starter1, PikachuAt);
    view.select(Slot::Starter2, MewAt);
    view.select(Slot::Starter3, EeveeAt);
    view.setLevel(Slot::RivalStart1Level, 5);
    view.select(Slot::RivalStart1, BulbasaurAt);
    view.setLevel(Slot::RivalStart2Level, 100);
    view.select(Slot::RivalStart2, -1); // no selection stores Missingno.
    view.setLevel(Slot::RivalStart3Level, 0);
    view.select(Slot::RivalStart3, SquirtleAt);

    rom::saveRedBlue(image, view, game.name);

    Writes writes;
    for (const std::int32_t offset : Starter1Places)
        writes.emplace_back(offset, Pikachu);
    for (const std::int32_t offset : starter2Places(game.room))
        writes.emplace_back(offset, Mew);
    for (const std::int32_t offset : starter3Places(game.room))
        writes.emplace_back(offset, Eevee);
    writes.insert(writes.end(), {{0x3A1E4, 5}, {0x3A1E5, Bulbasaur}, {0x3A1E7, 100}, {0x3A1E8, Missingno},
                                 {0x3A1EA, 0}, {0x3A1EB, Squirtle}});
    // Six places for starter 1, eleven each for starters 2 and 3 and six rival bytes make 34. A
    // place lost from the expected tables stops the test here.
    ASSERT_EQ(writes.size(), 6u + 11u + 11u + 6u);
    // Missingno. at 0x3A1E8 and the level 0 at 0x3A1EA are stored over zeros, so the bytes would
    // look the same without them; the log is what proves these two writes.
    EXPECT_EQ(image.log, writeLog(writes));
    EXPECT_EQ(image.bytes(), applied(before, writes));
}

INSTANTIATE_TEST_SUITE_P(Games, RedBlueSave,
                         testing::Values(RedBlueGame{"Red", rom::GameRed, RedChampionsRoom},
                                         RedBlueGame{"Blue", rom::GameBlue, BlueChampionsRoom},
                                         RedBlueGame{"NoGame", "", RedChampionsRoom}),
                         [](const auto &info) { return std::string(info.param.label); });

TEST(RedBlueStarters, PlacesDifferBetweenRedAndBlueOnlyInTheScript)
{
    const auto &red = rom::redBluePlaces(rom::GameRed);
    const auto &blue = rom::redBluePlaces(rom::GameBlue);
    // The loops below index both tables by Red's sizes, so unequal sizes have to stop the test
    // first.
    ASSERT_EQ(red.size(), blue.size());
    int differences = 0;
    for (std::size_t row = 0; row < red.size(); ++row) {
        EXPECT_EQ(red[row].slot, blue[row].slot);
        EXPECT_EQ(red[row].readFrom, blue[row].readFrom);
        ASSERT_EQ(red[row].writeTo.size(), blue[row].writeTo.size());
        for (std::size_t place = 0; place < red[row].writeTo.size(); ++place)
            differences += red[row].writeTo[place] != blue[row].writeTo[place];
    }
    EXPECT_EQ(differences, 2);
}

TEST(RedBlueStarters, ChoosingPikachuAsStarter1ChangesExactlyItsSixPlaces)
{
    RecordingStream image(RedBlueSize);
    // The save rewrites a starter's places from the one place the load reads. A place left at zero
    // here would change too, and more than the six would differ.
    for (const auto &[offset, byte] : starterBytes(RedChampionsRoom, Bulbasaur, Charmander, Squirtle))
        image.poke(offset, byte);
    // The rival holds the same species as starter 1, so a save that replaced Bulbasaur by value
    // and not by place would be caught.
    for (const std::int32_t offset : {0x3A1E5, 0x3A1E8, 0x3A1EB})
        image.poke(offset, Bulbasaur);
    for (const std::int32_t offset : {0x3A1E4, 0x3A1E7, 0x3A1EA})
        image.poke(offset, 5);
    markThirdBytes(image);
    const auto before = image.bytes();
    Scratch scratch;
    FakeView view;
    rom::loadRedBlue(image, scratch.values(), view);

    view.select(Slot::Starter1, PikachuAt);
    rom::saveRedBlue(image, view, rom::GameRed);

    Writes changed;
    for (const std::int32_t offset : Starter1Places)
        changed.emplace_back(offset, Pikachu);
    EXPECT_EQ(image.bytes(), applied(before, changed));
}

TEST(RedBlueStarters, LevelsAreShownClampedAndStoredAsShown)
{
    struct Case {
        std::uint8_t stored;
        int shown;
        std::uint8_t written;
    };
    // Shown levels stop at 100. 0xC8 (200) is shown as 100 and goes back as 0x64, so loading and
    // saving alone changes a stored level above 100.
    const Case cases[] = {{0x00, 0, 0x00}, {0x05, 5, 0x05}, {0x64, 100, 0x64}, {0x65, 100, 0x64},
                          {0xC8, 100, 0x64}, {0xFF, 100, 0x64}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << int(c.stored));
        RecordingStream image(RedBlueSize);
        image.poke(0x3A1E4, c.stored);
        Scratch scratch;
        FakeView view;
        rom::loadRedBlue(image, scratch.values(), view);
        EXPECT_EQ(view.level(Slot::RivalStart1Level), c.shown);
        rom::saveRedBlue(image, view, rom::GameRed);
        EXPECT_EQ(image.peek(0x3A1E4), c.written);
    }
}

TEST(RedBlueStarters, ShortImageKeepsTheScratchValuesAndGrowsWhenStored)
{
    // The image ends just before starter 2's read place.
    RecordingStream image(0x1D11F);
    image.poke(0x1D10E, Charmander);
    // Mew gives way to the Charmander read at 0x1D10E; the eight reads after it find nothing. The
    // species repeat Charmander, and the levels stay 42 because no level was read before them.
    Scratch scratch{Mew, 42};
    FakeView view;

    rom::loadRedBlue(image, scratch.values(), view);

    const std::vector<ViewCall> calls = {
        {ViewCall::Species, Slot::Starter1, Charmander},    {ViewCall::Species, Slot::Starter2, Charmander},
        {ViewCall::Species, Slot::Starter3, Charmander},    {ViewCall::Level, Slot::RivalStart1Level, 42},
        {ViewCall::Species, Slot::RivalStart1, Charmander}, {ViewCall::Level, Slot::RivalStart2Level, 42},
        {ViewCall::Species, Slot::RivalStart2, Charmander}, {ViewCall::Level, Slot::RivalStart3Level, 42},
        {ViewCall::Species, Slot::RivalStart3, Charmander},
    };
    EXPECT_EQ(view.calls, calls);
    EXPECT_EQ(scratch.species, Charmander);
    EXPECT_EQ(scratch.level, 42);

    rom::saveRedBlue(image, view, rom::GameRed);
    EXPECT_EQ(image.size(), 0x75FA7); // just past the highest place
    EXPECT_EQ(image.peek(0x75FA6), Charmander);
    EXPECT_EQ(image.peek(0x75FA5), 0x00);
}

// ---- Yellow ----

TEST(YellowStarters, LoadReadsTheSevenValuesInTheLoaderOrder)
{
    RecordingStream image(YellowSize);
    // The byte at 0xFCDC9 is one above its species, so Pikachu + 1 has to be shown as Pikachu.
    // 0x1CB66 holds another species than 0x1CB41, so a load from the wrong one would show.
    const std::pair<std::int32_t, std::uint8_t> stored[] = {
        {0x18F19, Pikachu}, {0x18F1E, 5}, {0xFCDC9, Pikachu + 1}, {0x1CB41, Pikachu},
        {0x1CB66, Bulbasaur}, // the second place of the hero's starter is never read
        {0x1CB61, 6},       {0x3A289, 7}, {0x3A28A, Eevee},
    };
    for (const auto &[offset, byte] : stored)
        image.poke(offset, static_cast<std::uint8_t>(byte));
    Scratch scratch;
    FakeView view;

    rom::loadYellow(image, scratch.values(), view);

    // This order decides which value is repeated when a read finds no byte, as the short image
    // below relies on.
    EXPECT_EQ(image.log, expectedLog(Access::Read, {0x18F19, 0xFCDC9, 0x1CB41, 0x18F1E, 0x1CB61, 0x3A289, 0x3A28A}));
    const std::vector<ViewCall> calls = {
        {ViewCall::Species, Slot::OakCatch, Pikachu},     {ViewCall::Species, Slot::Following, Pikachu},
        {ViewCall::Species, Slot::HeroStarter, Pikachu},  {ViewCall::Level, Slot::OakCatchLevel, 5},
        {ViewCall::Level, Slot::HeroStarterLevel, 6},     {ViewCall::Level, Slot::RivalStarterLevel, 7},
        {ViewCall::Species, Slot::RivalStarter, Eevee},
    };
    EXPECT_EQ(view.calls, calls);
    EXPECT_EQ(view.selection(Slot::Following), PikachuAt);
    EXPECT_EQ(view.selection(Slot::HeroStarter), PikachuAt);
    EXPECT_EQ(view.selection(Slot::RivalStarter), EeveeAt);
}

TEST(YellowStarters, SaveWritesInTheStoreOrderAndNothingElse)
{
    RecordingStream image(YellowSize);
    markThirdBytes(image);
    // Squirtle is there to be replaced: both places of the hero's starter must end up with the one
    // selected species.
    image.poke(0x1CB66, Squirtle);
    const auto before = image.bytes();
    FakeView view;
    view.select(Slot::OakCatch, PikachuAt);
    view.select(Slot::Following, MissingnoAt);
    view.select(Slot::HeroStarter, BulbasaurAt);
    view.select(Slot::RivalStarter, EeveeAt);
    view.setLevel(Slot::OakCatchLevel, 5);
    view.setLevel(Slot::HeroStarterLevel, 6);
    view.setLevel(Slot::RivalStarterLevel, 100);

    rom::saveYellow(image, view);

    // Species go first, then levels. Missingno. is 0x00, so the following Pokemon is written as
    // 0x01.
    const Writes writes = {{0x18F19, Pikachu},   {0xFCDC9, 0x01},    {0x1CB41, Bulbasaur},
                           {0x1CB66, Bulbasaur}, {0x3A28A, Eevee},   {0x18F1E, 5},
                           {0x1CB61, 6},         {0x3A289, 0x64}};
    EXPECT_EQ(image.log, writeLog(writes));
    EXPECT_EQ(image.bytes(), applied(before, writes));
}

// The load takes 1 off in eight bits and the save adds it back: 0x55 is searched as 0x54 and
// stored as 0x55, while 0x00 wraps to 0xFF. If the searched byte names no species, the image's
// byte stays as it is.
TEST(YellowStarters, FollowingPokemonIsStoredOneHigher)
{
    struct Case {
        int selectedBefore;
        std::uint8_t stored;
        std::uint8_t searched;
        int selectedAfter;
        std::uint8_t storedBack;
    };
    const Case cases[] = {
        {-1, 0x55, Pikachu, PikachuAt, 0x55},
        {MewAt, 0x01, Missingno, MissingnoAt, 0x01},
        {MewAt, 0x00, 0xFF, -1, 0x00},             // searched as 0xFF: no species, kept as it was
        {-1, 0x00, 0xFF, -1, 0x00},
        {PikachuAt, 0xC0, 0xBF, -1, 0xC0},         // 0xBF names no species either
        {-1, Mew + 1, Mew, MewAt, Mew + 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << int(c.stored) << " over " << c.selectedBefore);
        RecordingStream image(YellowSize);
        image.poke(0xFCDC9, c.stored);
        Scratch scratch;
        FakeView view;
        view.select(Slot::Following, c.selectedBefore);

        rom::loadYellow(image, scratch.values(), view);
        // The following Pokemon is the second value shown; stopping here keeps calls[1] within the
        // vector.
        ASSERT_GE(view.calls.size(), 2u);
        EXPECT_EQ(view.calls[1], (ViewCall{ViewCall::Species, Slot::Following, c.searched}));
        EXPECT_EQ(view.selection(Slot::Following), c.selectedAfter);

        rom::saveYellow(image, view);
        EXPECT_EQ(image.peek(0xFCDC9), c.storedBack);
    }
}

TEST(YellowStarters, ShortImageStillDecrementsTheFollowerAndGrowsWhenStored)
{
    // Everything up to the hero's starter is there; the rival's starter and
    // the following Pokemon lie past the end.
    RecordingStream image(0x20000);
    image.poke(0x18F19, 0x55);
    image.poke(0x18F1E, 5);
    image.poke(0x1CB41, Bulbasaur);
    image.poke(0x1CB61, 6);
    Scratch scratch{Mew, 42};
    FakeView view;

    rom::loadYellow(image, scratch.values(), view);

    // The rival's level and species lie past the end and repeat the last ones read, the hero's 6
    // and Bulbasaur.
    const std::vector<ViewCall> calls = {
        {ViewCall::Species, Slot::OakCatch, 0x55},         // Raichu
        {ViewCall::Species, Slot::Following, Pikachu},     // no byte: 0x55 less one
        {ViewCall::Species, Slot::HeroStarter, Bulbasaur}, {ViewCall::Level, Slot::OakCatchLevel, 5},
        {ViewCall::Level, Slot::HeroStarterLevel, 6},      {ViewCall::Level, Slot::RivalStarterLevel, 6},
        {ViewCall::Species, Slot::RivalStarter, Bulbasaur},
    };
    EXPECT_EQ(view.calls, calls);

    rom::saveYellow(image, view);
    EXPECT_EQ(image.size(), 0xFCDCA);
    EXPECT_EQ(image.peek(0xFCDC9), Pikachu + 1);
    // Repeated values are stored like ones that were read, so the save puts them in places the
    // image did not have.
    EXPECT_EQ(image.peek(0x3A28A), Bulbasaur);
    EXPECT_EQ(image.peek(0x3A28B), 0x00);
}

TEST(YellowStarters, EmptyImageShowsTheScratchValues)
{
    RecordingStream image;
    // No read finds a byte, so the 0 from here is shown first. The step down for the following
    // Pokemon turns it into 0xFF, which is still there at the end. Loading must not grow the
    // image.
    Scratch scratch; // as at program start
    FakeView view;
    view.select(Slot::Following, PikachuAt);

    rom::loadYellow(image, scratch.values(), view);

    EXPECT_EQ(view.selection(Slot::OakCatch), MissingnoAt);
    EXPECT_EQ(view.selection(Slot::Following), -1);   // 0x00 less one names no species
    EXPECT_EQ(view.selection(Slot::HeroStarter), -1); // ...and 0xFF is passed on
    EXPECT_EQ(scratch.species, 0xFF);
    EXPECT_EQ(image.size(), 0);
}

} // namespace

#include "editor/rom/battles.h"
#include "editor/rom/starters.h"

#include "tests/rom/fakes.h"
#include "tests/support/gamedata.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using fakes::Access;
using fakes::expectedLog;
using fakes::FakeView;
using fakes::RecordingStream;
using fakes::ViewCall;
using namespace gamedata;

const char *const Names[LocationCount] = {"Route 22 (1)", "Cerulean City", "SS Anne",       "Pokémon Tower",
                                          "Silph Co.",    "Route 22 (2)",  "Indigo Plateau"};

std::array<bool, 3> onlyCase(int button)
{
    std::array<bool, 3> checked{};
    checked[static_cast<std::size_t>(button)] = true;
    return checked;
}

TEST(BattleLocations, NamesAndPartySizes)
{
    for (int location = 0; location < LocationCount; ++location) {
        EXPECT_STREQ(rom::LocationNames[location], Names[location]);
        EXPECT_EQ(rom::PartySizes[location], PartySizes[location]) << Names[location];
    }
}

TEST(BattleLocations, EveryLocationAndCaseGivesItsOffset)
{
    for (const bool yellow : {false, true}) {
        const auto &table = yellow ? YellowParties : RedBlueParties;
        for (int location = 0; location < LocationCount; ++location) {
            for (int button = 0; button < 3; ++button) {
                SCOPED_TRACE(testing::Message() << (yellow ? "Yellow " : "Red/Blue ") << Names[location] << " case "
                                                << button + 1);
                const rom::BattleChoice choice = rom::chooseBattle(yellow, location, onlyCase(button));
                EXPECT_TRUE(choice.locationSelected);
                EXPECT_EQ(choice.offset, table[location][button]);
                EXPECT_EQ(choice.partySize, PartySizes[location]);
                EXPECT_EQ(choice.hasCases, !yellow || location >= 3);
            }
        }
    }
}

// The parties follow one another with two bytes of the game between them, so
// each starts 2n + 2 bytes after the one before, except at one jump between
// "Cerulean City" and "SS Anne". This catches a mistyped entry in either table.
TEST(BattleLocations, PartiesFollowOneAnotherExceptAtTheJump)
{
    for (const bool yellow : {false, true}) {
        const auto &table = yellow ? YellowParties : RedBlueParties;
        std::int32_t expected = table[0][0];
        for (int location = 0; location < LocationCount; ++location) {
            const int cases = yellow && location < 3 ? 1 : 3;
            for (int c = 0; c < cases; ++c) {
                if (location == 2 && c == 0)
                    expected = yellow ? 0x3A49A : 0x3A402;
                EXPECT_EQ(table[location][c], expected) << Names[location] << " case " << c + 1;
                expected = table[location][c] + 2 * PartySizes[location] + 2;
            }
        }
    }
}

TEST(BattleChoice, CaseRuleAndCases)
{
    struct Case {
        bool yellow;
        int location;
        std::array<bool, 3> checked;
        bool selected;
        std::optional<std::int32_t> offset;
        int partySize;
        bool hasCases;
    };
    constexpr bool T = true, F = false;
    const Case cases[] = {
        // Every button is tested: the last checked one decides.
        {F, 0, {T, F, T}, T, 0x3A1FA, 2, T},
        {F, 6, {T, T, F}, T, 0x3A4A0, 6, T},
        {F, 6, {T, T, T}, T, 0x3A4AE, 6, T},
        {T, 5, {F, T, T}, T, 0x3A508, 6, T},
        // No checked button: no offset.
        {F, 3, {F, F, F}, T, std::nullopt, 5, T},
        {T, 4, {F, F, F}, T, std::nullopt, 5, T},
        // Yellow's single parties ignore the buttons.
        {T, 0, {F, F, F}, T, 0x3A28D, 2, F},
        {T, 1, {F, F, T}, T, 0x3A293, 4, F},
        {T, 2, {F, T, F}, T, 0x3A49A, 4, F},
        // No location selected.
        {F, -1, {T, F, F}, F, std::nullopt, 0, F},
        {T, -1, {T, F, F}, F, std::nullopt, 0, F},
        {F, LocationCount, {T, F, F}, F, std::nullopt, 0, F},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.yellow ? "Yellow" : "Red/Blue") << " location " << c.location
                                        << " buttons " << c.checked[0] << c.checked[1] << c.checked[2]);
        const rom::BattleChoice choice = rom::chooseBattle(c.yellow, c.location, c.checked);
        EXPECT_EQ(choice.locationSelected, c.selected);
        EXPECT_EQ(choice.offset, c.offset);
        EXPECT_EQ(choice.partySize, c.partySize);
        EXPECT_EQ(choice.hasCases, c.hasCases);
    }
}

TEST(BattleOffsetText, UpperCaseHexWithoutLeadingZeros)
{
    EXPECT_EQ(rom::battleOffsetText(0x3A1EE), "Battle Data Offset: $3A1EE");
    EXPECT_EQ(rom::battleOffsetText(0x3A4AE), "Battle Data Offset: $3A4AE");
    EXPECT_EQ(rom::battleOffsetText(0x0F), "Battle Data Offset: $F");
    EXPECT_EQ(rom::battleOffsetText(0), "Battle Data Offset: $0");
    EXPECT_EQ(rom::battleOffsetText(0x100000), "Battle Data Offset: $100000");
}

// ---- Party records ----

struct Party {
    int size;
    std::int32_t offset;
    std::vector<Access> reads, writes;
};

std::ostream &operator<<(std::ostream &out, const Party &party)
{
    return out << party.size << " at 0x" << std::hex << party.offset;
}

class PartyRecord : public testing::TestWithParam<Party> {};

// Species bytes for members 1 to 6 and their list positions.
constexpr std::uint8_t MemberSpecies[] = {0x24, 0xB1, 0x54, 0x15, 0x99, 0x66};
constexpr int MemberPositions[] = {16, 7, 25, 151, 1, 133};

TEST_P(PartyRecord, ReadsAndWritesExactlyItsBytes)
{
    const Party &party = GetParam();
    RecordingStream image(0x80000);
    image.poke(party.offset - 1, 0xEE); // the game's bytes on either side
    image.poke(party.offset + 2 * party.size, 0xEE);
    for (int k = 1; k <= party.size; ++k) {
        image.poke(party.offset + 2 * k - 2, static_cast<std::uint8_t>(k == 1 ? 0xC8 : 10 * k));
        image.poke(party.offset + 2 * k - 1, MemberSpecies[k - 1]);
    }
    std::uint8_t speciesByte = 0;
    int levelByte = 0;
    FakeView view;

    rom::loadParty(image, party.offset, party.size, {speciesByte, levelByte}, view);

    EXPECT_EQ(image.log, party.reads);
    std::vector<ViewCall> calls;
    for (int k = 1; k <= party.size; ++k) {
        calls.push_back({ViewCall::Species, rom::memberSlot(k), MemberSpecies[k - 1]});
        calls.push_back({ViewCall::Level, rom::memberLevelSlot(k), k == 1 ? 0xC8 : 10 * k});
        EXPECT_EQ(view.selection(rom::memberSlot(k)), MemberPositions[k - 1]);
    }
    EXPECT_EQ(view.calls, calls);
    EXPECT_EQ(view.level(rom::memberLevelSlot(1)), 100);
    EXPECT_EQ(speciesByte, MemberSpecies[party.size - 1]);
    EXPECT_EQ(levelByte, 10 * party.size);

    // Store the party back with member 2 changed; member 1's level is stored as shown.
    auto expected = image.bytes();
    view.setLevel(rom::memberLevelSlot(2), 99);
    view.select(rom::memberSlot(2), 0);
    expected[static_cast<std::size_t>(party.offset)] = 0x64;
    expected[static_cast<std::size_t>(party.offset + 2)] = 99;
    expected[static_cast<std::size_t>(party.offset + 3)] = 0x00;
    image.log.clear();

    rom::saveParty(image, party.offset, party.size, view);

    EXPECT_EQ(image.log, party.writes);
    EXPECT_EQ(image.bytes(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, PartyRecord,
    testing::Values(
        Party{2, 0x3A1EE, expectedLog(Access::Read, {0x3A1EF, 0x3A1EE, 0x3A1F1, 0x3A1F0}),
              expectedLog(Access::Write, {0x3A1EE, 0x3A1EF, 0x3A1F0, 0x3A1F1})},
        Party{4, 0x3A200,
              expectedLog(Access::Read, {0x3A201, 0x3A200, 0x3A203, 0x3A202, 0x3A205, 0x3A204, 0x3A207, 0x3A206}),
              expectedLog(Access::Write, {0x3A200, 0x3A201, 0x3A202, 0x3A203, 0x3A204, 0x3A205, 0x3A206, 0x3A207})},
        Party{5, 0x3A4A4,
              expectedLog(Access::Read, {0x3A4A5, 0x3A4A4, 0x3A4A7, 0x3A4A6, 0x3A4A9, 0x3A4A8, 0x3A4AB, 0x3A4AA,
                                      0x3A4AD, 0x3A4AC}),
              expectedLog(Access::Write, {0x3A4A4, 0x3A4A5, 0x3A4A6, 0x3A4A7, 0x3A4A8, 0x3A4A9, 0x3A4AA, 0x3A4AB,
                                       0x3A4AC, 0x3A4AD})},
        Party{6, 0x3A468,
              expectedLog(Access::Read, {0x3A469, 0x3A468, 0x3A46B, 0x3A46A, 0x3A46D, 0x3A46C, 0x3A46F, 0x3A46E,
                                      0x3A471, 0x3A470, 0x3A473, 0x3A472}),
              expectedLog(Access::Write, {0x3A468, 0x3A469, 0x3A46A, 0x3A46B, 0x3A46C, 0x3A46D, 0x3A46E, 0x3A46F,
                                       0x3A470, 0x3A471, 0x3A472, 0x3A473})}));

TEST(PartyRecord, BytesOfNoSpeciesAreKeptAndMissingBytesRepeatTheScratchValues)
{
    // Member 1's species names nothing; the image ends after member 1's level
    // byte, so member 2 is read from nowhere and shows the scratch values.
    RecordingStream image(0x3A1F0);
    image.poke(0x3A1EE, 12);
    image.poke(0x3A1EF, 0xFF);
    std::uint8_t speciesByte = 0x54;
    int levelByte = 77;
    FakeView view;
    view.select(rom::memberSlot(1), 151);
    view.select(rom::memberSlot(2), 25);

    rom::loadParty(image, 0x3A1EE, 2, {speciesByte, levelByte}, view);

    const std::vector<ViewCall> calls = {
        {ViewCall::Species, rom::memberSlot(1), 0xFF},   {ViewCall::Level, rom::memberLevelSlot(1), 12},
        {ViewCall::Species, rom::memberSlot(2), 0xFF},   {ViewCall::Level, rom::memberLevelSlot(2), 12},
    };
    EXPECT_EQ(view.calls, calls);
    EXPECT_EQ(view.selection(rom::memberSlot(1)), -1); // nothing of the earlier party stays
    EXPECT_EQ(view.selection(rom::memberSlot(2)), -1);
    EXPECT_EQ(speciesByte, 0xFF);
    EXPECT_EQ(levelByte, 12);

    // The levels are written; the species bytes of no species are not.
    view.setLevel(rom::memberLevelSlot(1), 13);
    rom::saveParty(image, 0x3A1EE, 2, view);
    EXPECT_EQ(image.accesses(Access::Write), expectedLog(Access::Write, {0x3A1EE, 0x3A1F0}));
    EXPECT_EQ(image.size(), 0x3A1F1);
    EXPECT_EQ(image.peek(0x3A1EE), 13);
    EXPECT_EQ(image.peek(0x3A1EF), 0xFF);
    EXPECT_EQ(image.peek(0x3A1F0), 12);
}

} // namespace

namespace {

using rom::PartyByte;

std::vector<PartyByte> memberBytes(std::int32_t offset, std::initializer_list<int> members)
{
    std::vector<PartyByte> bytes;
    for (const int member : members)
        bytes.insert(bytes.end(), {{rom::memberLevelSlot(member), offset + 2 * member - 2},
                                   {rom::memberSlot(member), offset + 2 * member - 1}});
    return bytes;
}

// The bytes a save writes into a party record are the ones it checks, and
// the first rival battle's records (Red, Blue) or the rival's starter record
// (Yellow) are the starter page's only party bytes.
TEST(PartyBytes, AreThePartyRecordsAndNothingElse)
{
    EXPECT_EQ(rom::partyBytes(0x3A200, 4), memberBytes(0x3A200, {1, 2, 3, 4}));
    EXPECT_EQ(rom::partyBytes(0x3A532, 6), memberBytes(0x3A532, {1, 2, 3, 4, 5, 6}));

    std::vector<PartyByte> firstRivalBattle;
    const rom::Slot levels[] = {rom::Slot::RivalStart1Level, rom::Slot::RivalStart2Level, rom::Slot::RivalStart3Level};
    const rom::Slot species[] = {rom::Slot::RivalStart1, rom::Slot::RivalStart2, rom::Slot::RivalStart3};
    for (int i = 0; i < 3; ++i)
        firstRivalBattle.insert(firstRivalBattle.end(), {{levels[i], FirstRivalLevels[i]}, {species[i], FirstRivalSpecies[i]}});
    EXPECT_EQ(rom::starterPartyBytes("Pokémon Red"), firstRivalBattle);
    EXPECT_EQ(rom::starterPartyBytes("Pokémon Blue"), firstRivalBattle);
    EXPECT_EQ(rom::starterPartyBytes("Pokémon Yellow"),
              (std::vector<PartyByte>{{rom::Slot::RivalStarterLevel, RivalStarterLevel},
                                      {rom::Slot::RivalStarter, RivalStarterSpecies}}));
}

// Only a 0x00 stored over a byte that is not 0x00 ends a party: a level of 0,
// Missingno. picked, or a list without a selection (whose lookup gives 0x00).
// A 0x00 the image already holds, and a byte of no species kept as it was,
// end nothing new.
TEST(PartyEnds, AreTheZerosASaveWouldWriteOverOtherBytes)
{
    RecordingStream image(0x3A210);
    const std::uint8_t party[] = {30, 0x54, 31, 0x15, 0, 0x00, 33, 0xFF, 34, 0x99, 35, 0x66};
    for (int i = 0; i < 12; ++i)
        image.poke(0x3A200 + i, party[i]);
    FakeView view;
    std::uint8_t speciesByte = 0;
    int levelByte = 0;
    rom::loadParty(image, 0x3A200, 6, {speciesByte, levelByte}, view);
    const std::vector<PartyByte> bytes = rom::partyBytes(0x3A200, 6);
    EXPECT_EQ(rom::partyEnds(image, view, bytes), std::vector<PartyByte>{}) << "as loaded";

    view.setLevel(rom::memberLevelSlot(1), 0);      // 30 -> 0
    view.select(rom::memberSlot(2), 0);             // Mew -> Missingno.
    view.select(rom::memberSlot(3), 0);             // Missingno. over 0x00: unchanged
    view.setLevel(rom::memberLevelSlot(3), 0);      // 0 over 0: unchanged
    view.setLevel(rom::memberLevelSlot(4), 1);      // a level of 1 is a level; 0xFF stays kept
    view.select(rom::memberSlot(6), -1);            // no selection: stored as 0x00
    EXPECT_EQ(rom::partyEnds(image, view, bytes),
              (std::vector<PartyByte>{{rom::memberLevelSlot(1), 0x3A200},
                                      {rom::memberSlot(2), 0x3A203},
                                      {rom::memberSlot(6), 0x3A20B}}));
    EXPECT_TRUE(image.accesses(Access::Write).empty()); // looking stores nothing
}

} // namespace

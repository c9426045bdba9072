/*
 * Checks the conversion between a species' byte in the game and its position in the name list,
 * then how selectors and the view use it. The table tests go from ten known entries to a sweep
 * over the 256 byte values, held against a separate list of unused bytes. The selector tests build
 * on that: a byte that names no species empties the selector, and the view keeps it, giving no
 * byte to store.
 */
#include "editor/rom/pokedex.h"

#include "tests/rom/fakes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <stdexcept>
#include <string>

namespace {

using rom::SpeciesByteOf;
using rom::SpeciesCount;
using rom::SpeciesNames;
using rom::SpeciesPositionOf;

struct KnownSpecies {
    std::uint8_t byte;
    int position;
    const char *name;
};

// Both ends of the list, the largest entry, the byte 0x01 and every name
// with punctuation.
constexpr KnownSpecies Known[] = {
    {0x00, 0, "Missingno."},   {0x99, 1, "Bulbasaur"},    {0x54, 25, "Pikachu"},
    {0x0F, 29, "Nidoran (f)"}, {0x03, 32, "Nidoran (m)"}, {0xBE, 71, "Victreebel"},
    {0x40, 83, "Farfetch'd"},  {0x01, 112, "Rhydon"},     {0x2A, 122, "Mr. Mime"},
    {0x15, 151, "Mew"},
};

TEST(SpeciesTable, KnownSpeciesConvertBothWays)
{
    for (const KnownSpecies &species : Known) {
        SCOPED_TRACE(species.name);
        EXPECT_STREQ(SpeciesNames[species.position], species.name);
        EXPECT_EQ(SpeciesByteOf(species.position), species.byte);
        // The lookup gives an optional, and an empty one is unequal to a position, so a missing
        // entry fails here as well as a wrong one.
        EXPECT_EQ(SpeciesPositionOf(species.byte), species.position);
    }
}

// A byte is looked up to one position at most, so if two positions shared a byte, one of them
// would fail here.
TEST(SpeciesTable, EveryPositionRoundTrips)
{
    for (int position = 0; position < SpeciesCount; ++position)
        EXPECT_EQ(SpeciesPositionOf(SpeciesByteOf(position)), position) << "position " << position;
}

// The bytes that name no species: all from 0xBF up, and 39 below.
std::set<int> unusedBytes()
{
    // These are spelled out, not taken from the table under test: 39 here and 65 from the loop
    // (0xBF to 0xFF) make the 104 the caller asserts.
    std::set<int> unused = {0x1F, 0x20, 0x32, 0x34, 0x38, 0x3D, 0x3E, 0x3F, 0x43, 0x44, 0x45, 0x4F, 0x50,
                            0x51, 0x56, 0x57, 0x5E, 0x5F, 0x73, 0x79, 0x7A, 0x7F, 0x86, 0x87, 0x89, 0x8C,
                            0x92, 0x9C, 0x9F, 0xA0, 0xA1, 0xA2, 0xAC, 0xAE, 0xAF, 0xB5, 0xB6, 0xB7, 0xB8};
    for (int byte = 0xBF; byte <= 0xFF; ++byte)
        unused.insert(byte);
    return unused;
}

// 256 byte values less 104 unused ones leave 152, the number of positions from 0 to 151.
TEST(SpeciesTable, EntriesAreDistinctAndTheUnusedBytesCompleteAllValues)
{
    const std::set<int> unused = unusedBytes();
    ASSERT_EQ(unused.size(), 104u);
    int found = 0;
    // The counter is an int because a std::uint8_t would wrap from 0xFF to 0 and the loop would
    // not end.
    for (int byte = 0; byte <= 0xFF; ++byte) {
        const auto position = SpeciesPositionOf(static_cast<std::uint8_t>(byte));
        EXPECT_EQ(position.has_value(), unused.count(byte) == 0) << "byte " << byte;
        if (position) {
            ++found;
            EXPECT_EQ(SpeciesByteOf(*position), byte);
        }
    }
    EXPECT_EQ(found, SpeciesCount); // so no two positions share an entry
}

TEST(SpeciesTable, NamesArePlainAsciiAndDistinct)
{
    std::set<std::string> names;
    for (const char *name : SpeciesNames) {
        ASSERT_NE(name, nullptr);
        EXPECT_GT(std::strlen(name), 0u);
        // A byte of an accented letter in UTF-8 fails whether char is signed or not: it is below
        // 0x20 if negative, above 0x7F otherwise.
        for (const char *c = name; *c; ++c)
            EXPECT_TRUE(*c >= 0x20 && *c < 0x7F) << name;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(SpeciesCount));
}

// -1 is also what an empty selector reports, so SelectedSpeciesByte has to give 0x00 for it and
// not pass the exception on.
TEST(SpeciesTable, LookupOutsideTheListThrows)
{
    EXPECT_THROW(SpeciesByteOf(-1), std::out_of_range);
    EXPECT_THROW(SpeciesByteOf(SpeciesCount), std::out_of_range);
}

TEST(SpeciesSelector, SearchSelectsKnownBytesAndEmptiesTheSelectorForOthers)
{
    struct Case {
        int before;
        std::uint8_t byte;
        int after;
    };
    const Case cases[] = {
        {-1, 0x00, 0},    // Missingno.
        {-1, 0x99, 1},    // Bulbasaur
        {25, 0x15, 151},  // Pikachu replaced by Mew
        {25, 0xFF, -1},   // no species: nothing of Pikachu stays
        {25, 0x1F, -1},
        {-1, 0xFF, -1},
        {-1, 0x20, -1},
        {151, 0xBF, -1},
    };
    for (const Case &c : cases) {
        fakes::Selector selector{c.before};
        const bool found = rom::ShowSpeciesByte(selector, c.byte);
        EXPECT_EQ(selector.currentIndex(), c.after) << "byte " << int(c.byte) << " over " << c.before;
        // Position 0 counts as found, since Missingno. is an entry like the others.
        EXPECT_EQ(found, c.after >= 0) << "byte " << int(c.byte);
    }
}

// A byte of no species is kept by the view and stored back unchanged (no
// byte to store), until a species is selected there.
TEST(SpeciesSelector, ViewKeepsBytesOfNoSpeciesUntilASpeciesIsSelected)
{
    fakes::FakeView view;
    EXPECT_EQ(view.selectedSpeciesByte(rom::Slot::Starter1), std::optional<std::uint8_t>(0x00)); // never loaded

    view.showSpeciesByte(rom::Slot::Starter1, 0xC0);
    EXPECT_EQ(view.selection(rom::Slot::Starter1), -1);
    EXPECT_EQ(view.selectedSpeciesByte(rom::Slot::Starter1), std::nullopt);

    view.select(rom::Slot::Starter1, 25); // the user picks Pikachu
    EXPECT_EQ(view.selectedSpeciesByte(rom::Slot::Starter1), std::optional<std::uint8_t>(0x54));

    view.showSpeciesByte(rom::Slot::Starter1, 0xFF);
    view.showSpeciesByte(rom::Slot::Starter1, 0x15); // a later load that finds Mew forgets the kept byte
    EXPECT_EQ(view.selectedSpeciesByte(rom::Slot::Starter1), std::optional<std::uint8_t>(0x15));
    // Were 0xFF still kept, this empty selection would give no byte; 0x00 shows it is gone.
    view.select(rom::Slot::Starter1, -1);
    EXPECT_EQ(view.selectedSpeciesByte(rom::Slot::Starter1), std::optional<std::uint8_t>(0x00));
    EXPECT_EQ(view.selectedSpeciesByte(rom::Slot::Starter2), std::optional<std::uint8_t>(0x00)); // slots apart
}

TEST(SpeciesSelector, LookupGivesTheEntryOrZeroWithoutSelection)
{
    EXPECT_EQ(rom::SelectedSpeciesByte(fakes::Selector{-1}), 0x00);
    EXPECT_EQ(rom::SelectedSpeciesByte(fakes::Selector{0}), 0x00);
    EXPECT_EQ(rom::SelectedSpeciesByte(fakes::Selector{25}), 0x54);
    EXPECT_EQ(rom::SelectedSpeciesByte(fakes::Selector{151}), 0x15);
}

} // namespace

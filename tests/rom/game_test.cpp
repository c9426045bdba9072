#include "editor/rom/game.h"

#include "tests/rom/fakes.h"
#include "tests/support/gamedata.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Recognition {
    std::int32_t size;       // of a zero-filled image
    int headerByte;          // put at 0x13C when the image reaches it; -1 for none
    const char *game;
};

std::ostream &operator<<(std::ostream &out, const Recognition &r)
{
    return out << "size 0x" << std::hex << r.size << " byte 0x" << r.headerByte;
}

class GameRecognition : public testing::TestWithParam<Recognition> {};

TEST_P(GameRecognition, NamesTheGameOfTheHeaderByte)
{
    const Recognition &c = GetParam();
    fakes::RecordingStream image(c.size);
    if (c.headerByte >= 0)
        image.poke(rom::HeaderGameByteOffset, static_cast<std::uint8_t>(c.headerByte));
    const auto before = image.bytes();

    EXPECT_EQ(rom::recogniseGame(image), c.game);
    EXPECT_EQ(image.log, fakes::expectedLog(fakes::Access::Read, {0x13C}));
    EXPECT_EQ(image.bytes(), before);
}

INSTANTIATE_TEST_SUITE_P(
    HeaderByte, GameRecognition,
    testing::Values(Recognition{0x13D, 'B', "Pokémon Blue"}, Recognition{0x13D, 'R', "Pokémon Red"},
                    Recognition{0x13D, 'Y', "Pokémon Yellow"}, // the file ends at the header byte
                    Recognition{0x100000, 'Y', "Pokémon Yellow"}, Recognition{0x100000, 'r', ""},
                    Recognition{0x100000, 'b', ""}, Recognition{0x100000, 'y', ""},
                    Recognition{0x100000, 0x00, ""}, Recognition{0x100000, 0xFF, ""},
                    Recognition{0x100000, 'G', ""}));

INSTANTIATE_TEST_SUITE_P(TooShort, GameRecognition,
                         testing::Values(Recognition{0, -1, ""}, Recognition{0x13C, -1, ""}));

TEST(GameRecognition, IgnoresTheBytesAroundTheHeaderByte)
{
    fakes::RecordingStream image(0x13C);
    for (std::int32_t offset = 0; offset < 0x13C; ++offset)
        image.poke(offset, 'Y');
    EXPECT_EQ(rom::recogniseGame(image), "");
    image.poke(0x13D, 'Y');
    EXPECT_EQ(rom::recogniseGame(image), ""); // 0x13C is now a zero byte
}

TEST(YellowTest, OnlyTheExactYellowNameIsYellow)
{
    EXPECT_TRUE(rom::isYellow("Pokémon Yellow"));
    for (const char *name : {"Pokémon Red", "Pokémon Blue", "", "Pokémon yellow", "Pokemon Yellow",
                             "Pokémon Yellow ", "Yellow"})
        EXPECT_FALSE(rom::isYellow(name)) << name;
}

// The smallest file of each game reaches its highest place: Red's and Blue's
// in the Champion's Room script (one byte later in Blue), Yellow's at its
// following Pokemon.
TEST(SmallestImageSize, ReachesTheGamesHighestPlace)
{
    EXPECT_EQ(rom::smallestImageSize(rom::GameRed), gamedata::RedMinimumSize);
    EXPECT_EQ(rom::smallestImageSize(rom::GameBlue), gamedata::BlueMinimumSize);
    EXPECT_EQ(rom::smallestImageSize(rom::GameYellow), gamedata::YellowMinimumSize);
}

} // namespace

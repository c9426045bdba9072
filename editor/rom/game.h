#pragma once

#include <cstdint>
#include <string>

namespace platform { class MemoryStream; }

namespace rom {

inline constexpr int HeaderGameByteOffset = 0x13C;

inline const std::string GameRed = "Pokémon Red";
inline const std::string GameBlue = "Pokémon Blue";
inline const std::string GameYellow = "Pokémon Yellow";

// The game named by the byte at 0x13C ('R', 'B' or 'Y'), or the empty text
// when the image has no such byte or it names none of the three games.
std::string recogniseGame(platform::MemoryStream &image);

// The smallest image that holds every place the editor reads or writes for
// the game: one byte past the highest of them. A shorter file of the game
// would show and save values that are not in it.
std::int32_t smallestImageSize(const std::string &gameName);

// The one question every game-dependent step asks.
bool isYellow(const std::string &gameName);

} // namespace rom

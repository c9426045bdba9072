#include "game.h"

#include "values.h"

namespace rom {

std::string RecogniseGame(platform::MemoryStream &image)
{
    std::uint8_t byte = 0;
    if (!ReadByteAt(image, HeaderGameByteOffset, byte))
        return {};
    switch (byte) {
    case 'B': return GameBlue;
    case 'R': return GameRed;
    case 'Y': return GameYellow;
    default: return {};
    }
}

bool IsYellow(const std::string &gameName)
{
    return gameName == GameYellow;
}

} // namespace rom

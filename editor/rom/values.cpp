#include "values.h"

#include "platform/memorystream.h"

namespace rom {

bool ReadByteAt(platform::MemoryStream &image, std::int32_t offset, std::uint8_t &target)
{
    image.setPosition(offset);
    std::uint8_t byte = 0;
    if (image.read(&byte, 1) != 1)
        return false;
    target = byte;
    return true;
}

void WriteByteAt(platform::MemoryStream &image, std::int32_t offset, std::uint8_t byte)
{
    image.setPosition(offset);
    image.write(&byte, 1);
}

} // namespace rom

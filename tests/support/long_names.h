#pragma once

#include <cstddef>
#include <string>

namespace testing_support {

// A file name of exactly the given number of bytes, ending in ".gb": the
// filler as often as it fits, then as many x as the bytes still need.
inline std::string nameOf(std::size_t bytes, const std::string &filler)
{
    std::string name;
    while (name.size() + filler.size() + 3 <= bytes)
        name += filler;
    name.append(bytes - 3 - name.size(), 'x');
    return name + ".gb";
}

} // namespace testing_support

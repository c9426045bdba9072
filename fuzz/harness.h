#pragma once

// The fuzz harness's entry points, for a program that runs it without libFuzzer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

// What the inputs run so far never put to the test: a line for the species
// list positions never shown by a load, one for those never looked up, and one
// for each starter value, battle party and party size never reached. Empty
// once they reached everything.
std::vector<std::string> unreachedByInputs();

// Runs the fuzz harness over files without libFuzzer, so that any compiler
// builds it and the tests run the seed corpus: each file once, in name order,
// then a list of what the files together never reached. A difference stops
// the run in the harness, after the name of the file has been printed.
//
// Usage: rom_fuzzer_corpus FILE_OR_FOLDER...

#include "fuzz/harness.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE_OR_FOLDER...\n", argv[0]);
        return 2;
    }
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        const fs::path path = argv[i];
        if (!fs::is_directory(path)) {
            files.push_back(path);
            continue;
        }
        std::vector<fs::path> inFolder;
        for (const fs::directory_entry &entry : fs::directory_iterator(path)) {
            if (entry.is_regular_file())
                inFolder.push_back(entry.path());
        }
        std::sort(inFolder.begin(), inFolder.end());
        files.insert(files.end(), inFolder.begin(), inFolder.end());
    }

    LLVMFuzzerInitialize(&argc, &argv);
    for (const fs::path &file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "rom_fuzzer_corpus: cannot read %s\n", file.c_str());
            return 1;
        }
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::fprintf(stderr, "rom_fuzzer_corpus: %s (%zu bytes)\n", file.c_str(), bytes.size());
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }

    const std::vector<std::string> unreached = unreachedByInputs();
    if (!unreached.empty()) {
        std::fprintf(stderr, "rom_fuzzer_corpus: the %zu files never reached:\n", files.size());
        for (const std::string &line : unreached)
            std::fprintf(stderr, "  %s\n", line.c_str());
        return 1;
    }
    std::fprintf(stderr,
                 "rom_fuzzer_corpus: %zu files reached every species, starter value, battle party and party size\n",
                 files.size());
    return 0;
}

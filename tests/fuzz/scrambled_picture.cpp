// The scrambled-picture restore: any bytes are refused or restored, never
// read past their end; and whatever is scrambled restores to itself, the
// file path included.

#include "FuzzSupport.hpp"

#include "Scrambler.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace
{
[[noreturn]] void fault(const char* what)
{
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const Scrambler::Bytes input(data, data + size);
    fuzz::expectStops({}, [&] {
        Scrambler::Bytes plain;
        if (!Scrambler::restore(input, plain) && !plain.empty())
            fault("a refused file left restored bytes");

        Scrambler::Bytes again;
        if (!Scrambler::restore(Scrambler::scramble(input), again) || again != input)
            fault("scrambled bytes did not restore to themselves");

        // The file path: what restoreFile writes is what restore gives.
        const std::string scrambledPath = fuzz::writeFile("picture.jpg.vqy", data, size);
        const std::string plainPath = Scrambler::plainPath(scrambledPath);
        std::remove(plainPath.c_str());
        const bool restored = Scrambler::restoreFile(scrambledPath);
        std::ifstream file(plainPath, std::ios::binary);
        if (restored != file.is_open())
            fault("restoreFile's answer does not match the file it left");
        if (restored)
        {
            const Scrambler::Bytes written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            if (written != plain)
                fault("restoreFile wrote other bytes than restore gives");
        }
    });
    return 0;
}

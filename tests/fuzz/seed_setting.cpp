// The fixed castle seed of SettingsApp.ini: whatever the value holds, a seed
// that is taken is the number written at its start, and the program goes on.

#include "FuzzSupport.hpp"

#include "SeedSetting.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzz::expectStops({}, [&] {
        const std::uint32_t seed = SeedSetting::parse(text);
        // Leading zeros are no part of the number.
        const std::size_t first = text.find_first_not_of(" \t0");
        const std::string digits = std::to_string(seed);
        if (seed != 0 && (first == std::string::npos || text.compare(first, digits.size(), digits) != 0))
        {
            std::fprintf(stderr, "fuzz: seed %u is not the value's leading number\n", seed);
            std::abort();
        }
    });
    return 0;
}

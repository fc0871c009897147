// The numbers of the settings commands: volumes and integers from the start
// of a word. A volume that is taken must lie in 0 to 100, and an integer
// must read back as the same digits.

#include "FuzzSupport.hpp"

#include "SettingsParsing.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const std::string word(reinterpret_cast<const char*>(data), size);
    fuzz::expectStops({}, [&] {
        float volume = -1.f;
        if (SettingsParsing::parseVolume(word, volume))
        {
            if (!(volume >= 0.f && volume <= 100.f))
            {
                std::fprintf(stderr, "fuzz: volume %f taken\n", static_cast<double>(volume));
                std::abort();
            }
            SettingsParsing::sixDecimals(volume);
        }
        int value = 0;
        if (SettingsParsing::parseInteger(word, value)
            && word.find(std::to_string(value < 0 ? -static_cast<long long>(value) : value)) == std::string::npos)
        {
            std::fprintf(stderr, "fuzz: integer %d is not in the word\n", value);
            std::abort();
        }
    });
    return 0;
}

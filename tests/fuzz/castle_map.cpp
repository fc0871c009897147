// GameMap.ini: whatever the text, the objective and grid readers either
// take it or refuse it with a message naming what they could not read.
// (That what they take writes back unchanged is the unit tests' business:
// a whole castle written per input would leave the fuzzer a few runs a
// second.)

#include "FuzzSupport.hpp"

#include "CastleLoader.hpp"
#include "IniFile.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzz::expectStops({}, [&] {
        const IniFile file = IniFile::parse(text);
        std::vector<HeaderDataRecord> records;
        CastleLoader::GridRead read;
        std::string message;
        if (!CastleLoader::readHeaderData(file, records, message) && message.find("GameMap.ini") == std::string::npos)
            fail("objectives refused without naming the file");
        message.clear();
        if (!CastleLoader::readGameMap(file, read, message) && message.find("GameMap.ini") == std::string::npos)
            fail("a grid refused without naming the file");
        if (read.rooms > static_cast<std::uint32_t>((CastleGrid::Width - 2) * (CastleGrid::Height - 2)))
            fail("more rooms than cells");
    });
    return 0;
}

// GameMap.ini: the castle grid and the objectives, read from the ini text.

#include "FuzzSupport.hpp"

#include "CastleLoader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const IniFile file = IniFile::parse(std::string(reinterpret_cast<const char*>(data), size));
    fuzz::expectStops({}, [&] {
        CastleLoader::GridRead read;
        std::string message;
        CastleLoader::readGameMap(file, read, message);
        std::vector<HeaderDataRecord> records;
        CastleLoader::readHeaderData(file, records, message);
    });
    return 0;
}

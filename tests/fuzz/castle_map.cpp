// GameMap.ini as it comes: the objectives and the grid are read or refused
// with a message naming the key, or stopped by the grid's integrity check.

#include "FuzzSupport.hpp"

#include "CastleLoader.hpp"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    fuzz::writeFile(CastleLoader::MapFile, data, size);
    fuzz::expectStops({"Checksum_loaded == checksum_gameMap"}, [&] {
        if (CastleLoader::loadHeaderData(fuzz::folder()))
            CastleLoader::loadGameMap(fuzz::folder());
    });
    return 0;
}

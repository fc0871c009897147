// SettingsMap.ini, the castle's JSON settings: start room, difficulty and
// the start's integrity value.

#include "FuzzSupport.hpp"

#include "CastleLoader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const std::string json(reinterpret_cast<const char*>(data), size);
    fuzz::expectStops({}, [&] {
        CastleLoader::MapSettings settings;
        std::string message;
        if (CastleLoader::parseMapSettings(json, settings, message) && settings.hasStart)
            CastleLoader::startChecksum(settings.difficulty, settings.start);
    });
    return 0;
}

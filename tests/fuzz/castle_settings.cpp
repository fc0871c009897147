// SettingsMap.ini as it comes: read, refused with a message, or stopped by
// its integrity check (a hand-edited castle).

#include "FuzzSupport.hpp"

#include "CastleLoader.hpp"
#include "GameData.hpp"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    fuzz::writeFile(CastleLoader::SettingsFile, data, size);
    fuzz::expectStops({QW_FUZZ_FILE_STOPS, "checksum_RoomStart == file_checksum_RoomStart"}, [&] {
        GameData game;
        game.roomFiles = {"room_12_7.vqm", "Room_3_3.VQM"};
        CastleLoader::loadMapSettings(fuzz::folder(), game);
    });
    return 0;
}

// The room file as it comes: mostly it fails the integrity check, which is
// the stop the game means for a file that was edited by hand.

#include "FuzzSupport.hpp"
#include "RoomInput.hpp"

#include "Map.hpp"
#include "RoomProgress.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    fuzz::prepareRoom(size);
    const std::string path = fuzz::writeFile(fuzz::roomFileName, data, size);
    fuzz::expectStops({QW_FUZZ_FILE_STOPS, "checksum_Room == checksum_Room_file"}, [&] {
        Map map(path);
        RoomProgress::apply(map);
    });
    return 0;
}

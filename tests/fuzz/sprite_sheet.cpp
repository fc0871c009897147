// The sprite-sheet file, and the quads handed out for its frames and for a
// name it does not hold.

#include "FuzzSupport.hpp"

#include "SpriteSheet.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const std::string path = fuzz::writeFile("sheet.json", data, size);
    fuzz::expectStops({QW_FUZZ_FILE_STOPS}, [&] {
        const SpriteSheet sheet(path);
        for (const SpriteSheet::Frame& frame : sheet.getFrames())
            sheet.getFrame(frame.filename, {100.f, 200.f});
        sheet.getFrame("no such frame", {0.f, 0.f});
    });
    return 0;
}

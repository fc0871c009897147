// The rear-detail lists that room templates index, read from the sprite
// sheets' JSON (as the ground sheet, whose entries get offsets).

#include "FuzzSupport.hpp"

#include "RearDetails.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const std::string json(reinterpret_cast<const char*>(data), size);
    fuzz::expectStops({}, [&] {
        RearDetails details;
        details.parse(RearDetails::GroundFile, json);
        details.parse(RearDetails::RoofFile, json);
    });
    return 0;
}

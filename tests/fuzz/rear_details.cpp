// The rear-detail lists the generator reads: whatever the text, a list
// is read alike for the ground and the roof or refused for both, and a
// roof detail always hangs from the top of its cell.

#include "FuzzSupport.hpp"

#include "RearDetails.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzz::expectStops({}, [&] {
        RearDetails details;
        const bool ground = details.parse(RearDetails::GroundFile, text);
        const bool roof = details.parse(RearDetails::RoofFile, text);
        if (ground != roof || details.ground().size() != details.roof().size() ||
            (!ground && !details.ground().empty()))
        {
            std::fprintf(stderr, "fuzz: the two lists read one text differently\n");
            std::abort();
        }
        for (const RearDetails::Entry& entry : details.roof())
            if (entry.yOffset != 0)
            {
                std::fprintf(stderr, "fuzz: a roof detail is moved down\n");
                std::abort();
            }
    });
    return 0;
}

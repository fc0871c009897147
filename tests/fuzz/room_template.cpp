// A room template (the CSV grid of tile codes), with the repository's own
// rear-detail lists for its detail codes. A template that parses must give
// nodes inside the room.

#include "FuzzSupport.hpp"

#include "RearDetails.hpp"
#include "RoomTemplate.hpp"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    static const RearDetails details = [] {
        RearDetails d;
        d.load(QW_SOURCE_DIR "/Data/textures/map/rear_detail/");
        return d;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzz::expectStops({}, [&] {
        const RoomTemplate::Result room = RoomTemplate::parse(text, "fuzz.CSV", details);
        if (!room.ok && !room.nodes.empty())
        {
            std::fprintf(stderr, "fuzz: a refused template gave %zu nodes\n", room.nodes.size());
            std::abort();
        }
    });
    return 0;
}

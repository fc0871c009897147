// A room template as it comes: read or refused with a message, never a
// node outside the room or a detail past its list.

#include "FuzzSupport.hpp"

#include "RearDetails.hpp"
#include "RoomTemplate.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
const RearDetails& details()
{
    static const RearDetails lists = [] {
        RearDetails d;
        d.parse(RearDetails::GroundFile, R"({"frames": [{"filename": "a", "frame": {"h": 30}},
                                                       {"filename": "b", "frame": {"h": 60}}]})");
        d.parse(RearDetails::RoofFile, R"({"frames": [{"filename": "c", "frame": {"h": 40}}]})");
        return d;
    }();
    return lists;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzz::expectStops({}, [&] {
        const RoomTemplate::Result room = RoomTemplate::parse(text, "fuzz.CSV", details());
        if (!room.ok && (room.error.empty() || !room.nodes.empty()))
        {
            std::fprintf(stderr, "fuzz: a refused template gave nodes or no message\n");
            std::abort();
        }
        for (const RoomNode& node : room.nodes)
        {
            if (node.position.x < 40 || node.position.x + node.size.x > 1880 || node.position.y < 40 - 30 ||
                node.position.y > 1040 || node.size.x <= 0)
            {
                std::fprintf(stderr, "fuzz: a node at %d,%d lies outside the room\n", node.position.x,
                             node.position.y);
                std::abort();
            }
        }
    });
    return 0;
}

// A room template: whatever the text, the reader either gives nodes that lie
// inside the room, or no nodes and a message naming the file; it never
// throws or reads beyond a detail list.

#include "FuzzSupport.hpp"

#include "RearDetails.hpp"
#include "RoomTemplate.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
// Lists as long as the shipped templates need, with frames of every height
// up to a whole cell.
const RearDetails& details()
{
    static const RearDetails lists = [] {
        RearDetails made;
        for (const char* name : {RearDetails::GroundFile, RearDetails::RoofFile})
        {
            std::string json = "{\"frames\": [";
            for (int i = 0; i < 80; ++i)
                json += std::string(i ? "," : "") + "{\"filename\": \"f" + std::to_string(i) +
                        "\", \"frame\": {\"x\": 0, \"y\": 0, \"w\": 40, \"h\": " + std::to_string(i % 41) + "}}";
            made.parse(name, json + "]}");
        }
        return made;
    }();
    return lists;
}

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzz::expectStops({}, [&] {
        const RoomTemplate::Result result = RoomTemplate::parse(text, "fuzz_room.CSV", details());
        if (!result.ok)
        {
            if (!result.nodes.empty() || result.error.find("fuzz_room.CSV") == std::string::npos)
                fail("a failed template kept nodes or its message names no file");
            return;
        }
        const int tile = RoomTemplate::TileSize;
        for (const RoomNode& node : result.nodes)
        {
            const bool inside = node.position.x >= tile && node.size.x >= tile &&
                                node.position.x + node.size.x <= tile * (RoomTemplate::Columns + 1) &&
                                node.position.y >= tile && node.position.y <= tile * RoomTemplate::Rows + tile;
            if (!inside || node.size.y != tile)
                fail("a template node lies outside the room");
        }
    });
    return 0;
}

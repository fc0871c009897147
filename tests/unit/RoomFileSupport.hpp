#ifndef QUARROWIND_ROOMFILESUPPORT_HPP
#define QUARROWIND_ROOMFILESUPPORT_HPP

// A room file written by a test, with the integrity value summed from the
// same inputs the castle writer sums.

#include "Integrity.hpp"

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test
{
struct RoomFileText
{
    struct Node
    {
        sf::Vector2f position;
        sf::Vector2f size{64.f, 64.f};
        std::string type;
        std::string subType;
        std::string layer = "Dynamic";
        std::string colour = "0"; // as JSON text
        std::string spriteSheet;
        std::string frameName;
        std::string more;    // further keys as JSON text, led by ", "
        bool counted = true; // false for a node the reader skips
    };

    int x = 3, y = 4;
    int npcCount = 0, npcTotal = 0, npcMutant = 0, npcImmortal = 0, npcCode = 1;
    std::vector<std::string> keys; // extra top-level "key": value texts
    std::vector<Node> nodes;
    bool writeDataRoom = true;
    // Added to the right check value; anything but 0 gives a file whose value does not match its
    // content.
    int dataRoomOffset = 0;

    // The reference points into the vector, so finish changing the node before the next add, which
    // may move it.
    Node& add(const std::string& type, sf::Vector2f position, const std::string& subType = "")
    {
        Node node;
        node.type = type;
        node.position = position;
        node.subType = subType;
        nodes.push_back(node);
        return nodes.back();
    }

    std::uint32_t sum() const
    {
        std::uint32_t total = static_cast<std::uint32_t>(x + y + npcCount + npcTotal + npcMutant + npcImmortal);
        for (const Node& n : nodes)
            if (n.counted)
                total += static_cast<std::uint32_t>(static_cast<int>(n.position.x) + static_cast<int>(n.position.y))
                         + Integrity::textSum(n.subType);
        return total;
    }

    std::string text() const
    {
        std::ostringstream out;
        out << "{\n  \"NpcCount\": " << npcCount << ",\n  \"NpcTotal\": " << npcTotal
            << ",\n  \"NpcMutant\": " << npcMutant << ",\n  \"NpcInmortal\": " << npcImmortal
            << ",\n  \"NpcCode\": " << npcCode << ",\n";
        if (writeDataRoom)
            out << "  \"DataRoom\": " << Integrity::checkValue(sum()) + dataRoomOffset << ",\n";
        for (const std::string& key : keys)
            out << "  " << key << ",\n";
        out << "  \"Nodes\": [\n";
        for (std::size_t i = 0; i < nodes.size(); ++i)
        {
            const Node& n = nodes[i];
            out << "    {\"Position\": \"" << n.position.x << ", " << n.position.y << "\", \"Size\": \"" << n.size.x
                << ", " << n.size.y << "\", \"Type\": \"" << n.type << "\", \"Layer\": \"" << n.layer
                << "\", \"Colour\": " << n.colour;
            if (!n.subType.empty())
                out << ", \"SubType\": \"" << n.subType << "\"";
            if (!n.spriteSheet.empty())
                out << ", \"SpriteSheet\": \"" << n.spriteSheet << "\", \"FrameName\": \"" << n.frameName << "\"";
            out << n.more << "}" << (i + 1 < nodes.size() ? ",\n" : "\n");
        }
        out << "  ]\n}\n";
        return out.str();
    }

    // Written as room_<x>_<y>.vqm, the name the reader takes the room's place from.
    std::string write(const std::filesystem::path& folder) const
    {
        const std::filesystem::path path = folder / ("room_" + std::to_string(x) + "_" + std::to_string(y) + ".vqm");
        std::ofstream(path) << text();
        return path.string();
    }
};
} // namespace test

#endif

/*
 * Reads the ground and roof sprite sheets and appends one entry per frame to m_ground or m_roof.
 * load checks each file and hands its text to parse, which picks the list by comparing the name
 * with GroundFile. Entries keep the order of the frames array, because RoomTemplate turns a tile
 * code into an index into these lists.
 */
#include "RearDetails.hpp"

#include "Assert.hpp"
#include "Util.hpp"

#include <SFML/Graphics/Rect.hpp>

#include <picojson.h>

#include <fstream>
#include <iostream>

namespace
{
const int CellHeight = 40;
}

void RearDetails::load(const std::string& folder)
{
    for (const char* name : {GroundFile, RoofFile})
    {
        std::ifstream file(folder + name);
        GAME_ASSERT(file.good());
        GAME_ASSERT(Util::File::validLength(file));
        const std::string jsonString = Util::File::joinLines(file);
        GAME_ASSERT(!jsonString.empty());
        parse(name, jsonString);
    }
}

bool RearDetails::parse(const std::string& name, const std::string& json)
{
    picojson::value root;
    const std::string error = Util::Json::parse(root, json);
    if (!error.empty())
    {
        std::cerr << "Sprite Sheet: " << name << "  Error: " << error << std::endl;
        return false;
    }
    if (!root.is<picojson::object>() || !root.contains("frames") || !root.get("frames").is<picojson::array>())
    {
        std::cerr << "Sprite Sheet: " << name << ", missing frames array." << std::endl;
        return false;
    }
    const bool ground = name == GroundFile;
    for (const picojson::value& frame : root.get("frames").get<picojson::array>())
    {
        // A frame that isn't an object still gets an entry, since dropping it would shift the
        // index of those after it.
        Entry entry;
        entry.spriteSheet = ground ? "rear_detail_ground.png" : "rear_detail_roof.png";
        if (frame.is<picojson::object>())
        {
            if (frame.contains("filename") && frame.get("filename").is<std::string>())
                entry.frameName = frame.get("filename").get<std::string>();
            sf::FloatRect rect;
            if (frame.contains("frame") && frame.get("frame").is<picojson::object>())
                Util::Json::readRect(frame.get("frame").get<picojson::object>(), rect);
            // A 24 high frame gives 40 - 24 = 16, so its bottom edge ends up 40 below the top of
            // the node.
            if (ground)
                entry.yOffset = Util::String::truncateInto<std::int32_t>(CellHeight - rect.height);
        }
        else if (ground)
        {
            entry.yOffset = CellHeight;
        }
        (ground ? m_ground : m_roof).push_back(entry);
    }
    return true;
}

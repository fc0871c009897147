#include "RearDetails.hpp"

#include "Assert.hpp"
#include "Util.hpp"

#include <SFML/Graphics/Rect.hpp>

#include <picojson.h>

#include <fstream>
#include <iostream>
#include <utility>

namespace
{
const int CellHeight = 40;
}

std::string RearDetails::load(const std::string& folder)
{
    for (const char* name : {GroundFile, RoofFile})
    {
        std::ifstream file(folder + name);
        GAME_ASSERT(file.good());
        GAME_ASSERT(Util::File::validLength(file));
        const std::string jsonString = Util::File::joinLines(file);
        GAME_ASSERT(!jsonString.empty());
        if (!parse(name, jsonString))
            return folder + name;
    }
    return std::string();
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
    const picojson::array& frames = root.get("frames").get<picojson::array>();
    std::vector<Entry> entries;
    for (const picojson::value& frame : frames)
    {
        Entry entry;
        entry.spriteSheet = ground ? "rear_detail_ground.png" : "rear_detail_roof.png";
        if (frame.is<picojson::object>() && frame.contains("filename") && frame.get("filename").is<std::string>())
            entry.frameName = frame.get("filename").get<std::string>();
        // A room file leaves out the sheet of a detail without a frame name,
        // and the game cannot draw such a detail.
        if (entry.frameName.empty())
        {
            std::cerr << "Sprite Sheet: " << name << ", frame " << entries.size() + 1 << " has no filename."
                      << std::endl;
            return false;
        }
        sf::FloatRect rect;
        if (frame.contains("frame") && frame.get("frame").is<picojson::object>())
            Util::Json::readRect(frame.get("frame").get<picojson::object>(), rect);
        if (ground)
            entry.yOffset = Util::String::truncateInto<std::int32_t>(CellHeight - rect.height);
        entries.push_back(std::move(entry));
    }
    std::vector<Entry>& list = ground ? m_ground : m_roof;
    list.insert(list.end(), entries.begin(), entries.end());
    return true;
}

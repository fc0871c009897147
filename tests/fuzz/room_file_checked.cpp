// The room file with its integrity value made right before it is read, the
// way the castle writer makes it, so the reader's own paths are reached
// rather than its check. For a JSON object the reader must then accept the
// file: a failed check here means writer and reader sum different things.
// Anything else is no room: it is read as the defaults, with no check.

#include "FuzzSupport.hpp"
#include "RoomInput.hpp"

#include "Integrity.hpp"
#include "Map.hpp"
#include "RoomProgress.hpp"
#include "Util.hpp"

#include <picojson.h>

#include <sstream>

namespace
{
using Object = picojson::object;

const picojson::value* member(const Object& object, const char* key)
{
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &found->second;
}

template <typename T>
bool has(const Object& object, const char* key)
{
    const picojson::value* value = member(object, key);
    return value && value->is<T>();
}

// The sum the writer makes: the room's place, the four enemy numbers as
// written, and per node that the reader keeps its position and sub-type.
std::uint32_t writerSum(const Object& room)
{
    std::uint32_t sum = static_cast<std::uint32_t>(fuzz::roomX + fuzz::roomY);
    for (const char* key : {"NpcCount", "NpcTotal", "NpcMutant", "NpcInmortal"})
        if (has<double>(room, key))
            sum += RoomFile::toUInt8(member(room, key)->get<double>());

    const picojson::value* nodes = member(room, "Nodes");
    if (!nodes || !nodes->is<picojson::array>())
        return sum;
    for (const picojson::value& element : nodes->get<picojson::array>())
    {
        if (!element.is<Object>())
            continue;
        const Object& node = element.get<Object>();
        if (!has<std::string>(node, "Position") || !has<std::string>(node, "Size") || !has<std::string>(node, "Type")
            || !has<double>(node, "Colour") || !has<std::string>(node, "Layer"))
            continue;
        const sf::Vector2f position = RoomFile::readPoint(member(node, "Position")->get<std::string>());
        sum += static_cast<std::uint32_t>(RoomFile::toInt32(position.x))
               + static_cast<std::uint32_t>(RoomFile::toInt32(position.y));
        if (has<std::string>(node, "SubType"))
            sum += Integrity::textSum(member(node, "SubType")->get<std::string>());
    }
    return sum;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    fuzz::prepareRoom(size);
    // Lines are joined before parsing, as the reader joins them.
    std::istringstream text(std::string(reinterpret_cast<const char*>(data), size));
    const std::string joined = Util::File::joinLines(text);
    picojson::value root;
    const bool isRoom = Util::Json::parse(root, joined).empty() && root.is<Object>();
    if (!isRoom)
    {
        const std::string path = fuzz::writeFile(fuzz::roomFileName, data, size);
        fuzz::expectStops({QW_FUZZ_FILE_STOPS}, [&] {
            Map map(path);
            RoomProgress::apply(map);
        });
        return 0;
    }
    Object& room = root.get<Object>();
    room["DataRoom"] = picojson::value(static_cast<double>(Integrity::checkValue(writerSum(room))));
    const std::string path = fuzz::writeFile(fuzz::roomFileName, root.serialize());
    fuzz::expectStops({}, [&] {
        Map map(path);
        RoomProgress::apply(map);
    });
    return 0;
}

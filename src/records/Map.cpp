#include "Map.hpp"

#include "Assert.hpp"
#include "Category.hpp"
#include "Integrity.hpp"
#include "ItemType.hpp"
#include "Number.hpp"
#include "Util.hpp"

#include <picojson.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <string_view>

namespace RoomFile
{
namespace
{
// A coordinate read from a file name beyond this is no room's.
constexpr int FarthestCoordinate = 100000;
} // namespace

// One number gives x with y at 0. An empty list, or one with three or more numbers, gives the
// origin rather than a partial point.
sf::Vector2f readPoint(const std::string& text)
{
    const std::vector<float> values = Util::String::toFloatList(text);
    if (values.size() == 2)
        return {values[0], values[1]};
    if (values.size() == 1)
        return {values[0], 0.f};
    return {0.f, 0.f};
}

// Drops the fraction and keeps the low 32 bits, so large values wrap instead of stopping at the
// limit: 4278190080 (0xFF000000) becomes -16777216. Colours written as unsigned numbers rely on
// this.
std::int32_t toInt32(double number)
{
    // Casting NaN, an infinity or a value beyond 64 bits to an integer is undefined, so these
    // become 0 first. The limit lies just under 2^63, about 9.223e18.
    if (!std::isfinite(number) || std::fabs(number) >= 9.2e18)
        return 0;
    const auto wide = static_cast<std::int64_t>(number);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide)));
}

// Keeps the low byte of the whole part: 300 becomes 44 and -1 becomes 255.
std::uint8_t toUInt8(double number)
{
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(toInt32(number)) & 0xFFu);
}

// The number packs alpha, red, green and blue from the highest byte to the lowest. 4294901760
// (0xFFFF0000) gives opaque red, and so does its signed form -65536. The narrowing casts cut each
// shifted value down to its own byte.
sf::Color readColour(double number)
{
    const auto bits = static_cast<std::uint32_t>(toInt32(number));
    return sf::Color(static_cast<sf::Uint8>(bits >> 16), static_cast<sf::Uint8>(bits >> 8),
                     static_cast<sf::Uint8>(bits), static_cast<sf::Uint8>(bits >> 24));
}

std::int32_t readSubType(const std::string& text)
{
    if (text.size() == 8 && text.compare(0, 5, "Block") == 0)
        return Util::Number::readInteger<std::int32_t>(std::string_view(text).substr(5), Util::Number::WholeText).value;
    return ItemType::fromRoomFileName(text);
}

sf::Vector2i roomCoordinates(const std::string& fullPath)
{
    // Only the file name counts: a folder name with "_" must not move the room.
    const std::size_t slash = fullPath.find_last_of("/\\");
    const std::string path = slash == std::string::npos ? fullPath : fullPath.substr(slash + 1);
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true)
    {
        std::size_t cut = path.find('_', start);
        if (cut == std::string::npos)
        {
            cut = path.find('.', start);
            pieces.push_back(path.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
            break;
        }
        pieces.push_back(path.substr(start, cut - start));
        start = cut + 1;
    }
    if (pieces.size() < 3)
        return {0, 0};
    auto number = [](const std::string& piece) {
        const auto reading = Util::Number::readInteger<int>(piece, Util::Number::Signed | Util::Number::LeadingBlanks);
        return reading.value < -FarthestCoordinate || reading.value > FarthestCoordinate ? 0 : reading.value;
    };
    return {number(pieces[1]), number(pieces[2])};
}

bool isPlainFileName(const std::string& name)
{
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos
           && name.find("..") == std::string::npos;
}
} // namespace RoomFile

namespace
{
using Object = picojson::object;

// The pointer leads into the parsed tree and is valid only while that tree lives unchanged. Null
// means the key is absent; a wrong type still returns a pointer, so callers test the type
// themselves.
const picojson::value* member(const Object& object, const char* key)
{
    auto found = object.find(key);
    return found == object.end() ? nullptr : &found->second;
}

// A wrong type counts as missing. On failure out keeps its value, which lets callers set a default
// beforehand, and a null message makes the failure silent.
bool readNumber(const Object& object, const char* key, double& out, const char* message)
{
    const picojson::value* value = member(object, key);
    if (value && value->is<double>())
    {
        out = value->get<double>();
        return true;
    }
    if (message)
        std::cerr << message << std::endl;
    return false;
}

// The field is written only when a number was found, so a missing key leaves its earlier value.
// Larger numbers wrap to one byte.
void readByte(const Object& object, const char* key, std::uint8_t& field, const char* message)
{
    double number = 0.0;
    if (readNumber(object, key, number, message))
        field = RoomFile::toUInt8(number);
}

// Unlike in readNumber, message must not be null, as it is streamed without a test.
void readString(const Object& object, const char* key, std::string& field, const char* message)
{
    const picojson::value* value = member(object, key);
    if (value && value->is<std::string>())
        field = value->get<std::string>();
    else
        std::cerr << message << std::endl;
}

// Names that become paths under the data folder: room-file text must never
// reach outside its folder. Without a message a missing name is no fault.
void readFileName(const Object& object, const char* key, std::string& field, const char* message)
{
    const picojson::value* value = member(object, key);
    if (!value || !value->is<std::string>())
    {
        if (message)
            std::cerr << message << std::endl;
        return;
    }
    const std::string& name = value->get<std::string>();
    // A refused name leaves the field as it was, just as a missing one does, but is reported even
    // when the caller passed no message.
    if (!RoomFile::isPlainFileName(name))
    {
        std::cerr << "Map Parse: refusing file name " << name << std::endl;
        return;
    }
    field = name;
}

// Matching is exact and case-sensitive. An unknown name gives 0, and the node is still kept with
// that layer.
std::uint32_t layerOf(const std::string& name)
{
    if (name == "RearDetail")
        return Map::RearDetail;
    if (name == "Dynamic")
        return Map::Dynamic;
    if (name == "Water")
        return Map::Water;
    if (name == "Solid")
        return Map::Solid;
    if (name == "FrontDetail")
        return Map::FrontDetail;
    return 0;
}

// An unknown type name gives 0 in the same way, without dropping the node.
std::uint32_t typeOf(const std::string& name)
{
    if (name == "PlayerOne")
        return Category::PlayerOne;
    if (name == "PlayerTwo")
        return Category::PlayerTwo;
    if (name == "Block")
        return Category::Block;
    if (name == "Solid")
        return Category::Solid;
    if (name == "Item")
        return Category::Item;
    if (name == "Water")
        return Category::Water;
    if (name == "Light")
        return Category::Light;
    if (name == "Detail")
        return Category::Detail;
    return 0;
}

// The room file's text, its lines joined. A room must have one: without it
// the program stops.
std::string readRoomText(const std::string& path)
{
    std::ifstream file(path);
    GAME_ASSERT(file.good());
    GAME_ASSERT(Util::File::validLength(file));
    const std::string jsonString = Util::File::joinLines(file);
    GAME_ASSERT(!jsonString.empty());
    return jsonString;
}

// False, reported, for a text that is no room at all: there are no values to
// check, and the room is built from the defaults.
bool parseRoomObject(const std::string& jsonString, picojson::value& root)
{
    const std::string error = Util::Json::parse(root, jsonString);
    if (error.empty() && root.is<Object>())
        return true;
    std::cerr << "Map Parse: " << (error.empty() ? std::string("the file holds no JSON object") : error) << std::endl;
    return false;
}

void readEnemies(const Object& object, Map& map)
{
    readByte(object, "NpcCount", map.npcCount, "Map Parse: missing NpcCount value.");
    readByte(object, "NpcTotal", map.npcTotal, "Map Parse: missing NpcTotal value.");
    readByte(object, "NpcMutant", map.npcMutant, "Map Parse: missing NpcMutant value.");
    readByte(object, "NpcInmortal", map.npcInmortal, "Map Parse: missing NpcInmortal value.");
    readByte(object, "NpcCode", map.npcCode, "Map Parse: missing NpcCode value.");
}

// The room's integrity value as written; 0, which no room has, when absent.
std::int32_t readDataRoom(const Object& object)
{
    double dataRoom = 0.0;
    if (readNumber(object, "DataRoom", dataRoom, nullptr))
        return RoomFile::toInt32(dataRoom);
    return 0;
}

void readTextureNames(const Object& object, Map& map)
{
    const struct
    {
        const char* key;
        std::string* field;
        const char* message;
    } names[] = {
        {"BackgroundTexture", &map.backgroundTexture, "Map Parse: missing BackgroundTexture value"},
        {"PlatformTexture", &map.platformTexture, "Map Parse: missing platform texture 1 value"},
        {"PlatformTexture2", &map.platformTexture2, "Map Parse: missing platform texture 2 value"},
        {"PlatformTexture3", &map.platformTexture3, "Map Parse: missing platform texture 3 value"},
        {"PlatformTexture4", &map.platformTexture4, "Map Parse: missing platform texture 4 value"},
        {"PlatformImageNameCeiling1", &map.platformImageNameCeiling1,
         "Map Parse: missing platform texture Ceiling1 value"},
        {"PlatformImageNameCeiling2", &map.platformImageNameCeiling2,
         "Map Parse: missing platform texture Ceiling2 value"},
        {"PlatformImageNameCeiling3", &map.platformImageNameCeiling3,
         "Map Parse: missing platform texture Ceiling3 value"},
        {"PlatformImageNameFloor1", &map.platformImageNameFloor1, "Map Parse: missing platform texture Floor1 value"},
        {"PlatformImageNameFloor2", &map.platformImageNameFloor2, "Map Parse: missing platform texture Floor2 value"},
        {"PlatformImageNameFloor3", &map.platformImageNameFloor3, "Map Parse: missing platform texture Floor3 value"},
        {"PlatformImageNameColumn1", &map.platformImageNameColumn1,
         "Map Parse: missing platform texture Column1 value"},
        {"PlatformImageNameColumn2", &map.platformImageNameColumn2,
         "Map Parse: missing platform texture Column2 value"},
        {"PlatformImageNameColumn3", &map.platformImageNameColumn3,
         "Map Parse: missing platform texture Column3 value"},
        {"PlatformImageNameCaveTop", &map.platformImageNameCaveTop,
         "Map Parse: missing platform texture PlatformImageNameCaveTop value"},
        {"PlatformImageNameCaveDown", &map.platformImageNameCaveDown,
         "Map Parse: missing platform texture PlatformImageNameCaveDown value"},
        {"PlatformImageNameCaveLeft", &map.platformImageNameCaveLeft,
         "Map Parse: missing platform texture PlatformImageNameCaveLeft value"},
        {"PlatformImageNameCaveRight", &map.platformImageNameCaveRight,
         "Map Parse: missing platform texture PlatformImageNameCaveRight value"},
    };
    for (const auto& name : names)
        readFileName(object, name.key, *name.field, name.message);
}

// The player's entry, the light and the music.
void readSpawnLightAndTheme(const Object& object, Map& map)
{
    const picojson::value* spawnValue = member(object, "PlayerOneSpawn");
    if (spawnValue && spawnValue->is<std::string>())
        map.playerOneSpawn = RoomFile::readPoint(spawnValue->get<std::string>());
    else
        std::cerr << "Map Parse: missing Player One spawn position." << std::endl;
    map.playerTwoSpawn = {100.f, 100.f};

    double colour = 0.0;
    if (readNumber(object, "AmbientColour", colour, "Map Parse: missing ambient lighting colour."))
        map.ambientColour = RoomFile::readColour(colour);
    if (readNumber(object, "SunColour", colour, "Map Parse: missing sun light colour."))
        map.sunColour = RoomFile::readColour(colour);
    readFileName(object, "AudioTheme", map.audioTheme, "Map Parse: missing audio theme");
}

bool isString(const picojson::value* value)
{
    return value && value->is<std::string>();
}

bool isNumber(const picojson::value* value)
{
    return value && value->is<double>();
}

// A node without one of these, or with one of another type, is left out.
bool hasRequiredNodeKeys(const Object& entry)
{
    return isString(member(entry, "Position")) && isString(member(entry, "Size")) && isString(member(entry, "Type"))
           && isNumber(member(entry, "Colour")) && isString(member(entry, "Layer"));
}

// A node from its required keys and the optional keys of its picture.
Map::Node readNode(const Object& entry)
{
    Map::Node node;
    node.position = RoomFile::readPoint(member(entry, "Position")->get<std::string>());
    node.size = RoomFile::readPoint(member(entry, "Size")->get<std::string>());
    node.type = typeOf(member(entry, "Type")->get<std::string>());
    node.colour = RoomFile::readColour(member(entry, "Colour")->get<double>());
    node.layer = static_cast<std::int32_t>(layerOf(member(entry, "Layer")->get<std::string>()));

    readFileName(entry, "SpriteSheet", node.spriteSheet, nullptr);
    const picojson::value* frame = member(entry, "FrameName");
    if (isString(frame))
        node.frameName = frame->get<std::string>();
    const picojson::value* anchor = member(entry, "AnchorOffset");
    if (isNumber(anchor))
        node.anchorOffset = static_cast<float>(anchor->get<double>());
    return node;
}

// A later node's target replaces an earlier one's; a missing row is row 1.
void readTeleportTarget(const Object& entry, Map& map)
{
    const picojson::value* gotoX = member(entry, "GotoRoomX");
    if (!isNumber(gotoX))
        return;
    const picojson::value* gotoY = member(entry, "GotoRoomY");
    const double y = isNumber(gotoY) ? gotoY->get<double>() : 1.0;
    map.hasTeleportTarget = true;
    map.teleportTarget = sf::Vector2u(static_cast<std::uint32_t>(RoomFile::toInt32(gotoX->get<double>())),
                                      static_cast<std::uint32_t>(RoomFile::toInt32(y)));
}

// The sub-type, when the node names one; returns what it adds to the sum.
std::uint32_t readNodeSubType(const Object& entry, Map::Node& node)
{
    const picojson::value* subType = member(entry, "SubType");
    if (!isString(subType))
        return 0;
    node.subType = RoomFile::readSubType(subType->get<std::string>());
    return Integrity::textSum(subType->get<std::string>());
}

// The nodes of the room; returns what they add to the integrity sum (their
// positions and sub-types, those left out adding nothing).
std::uint32_t readNodes(const Object& object, Map& map)
{
    const picojson::value* list = member(object, "Nodes");
    if (!list || !list->is<picojson::array>())
    {
        std::cerr << "Map Parse: missing or corrupt node data array." << std::endl;
        return 0;
    }
    std::uint32_t sum = 0;
    for (const picojson::value& element : list->get<picojson::array>())
    {
        const Object empty;
        const Object& entry = element.is<Object>() ? element.get<Object>() : empty;
        if (!hasRequiredNodeKeys(entry))
        {
            std::cerr << "Map Parse: ignoring data node ..." << std::endl;
            continue;
        }
        Map::Node node = readNode(entry);
        sum += static_cast<std::uint32_t>(RoomFile::toInt32(node.position.x))
               + static_cast<std::uint32_t>(RoomFile::toInt32(node.position.y));
        readTeleportTarget(entry, map);
        sum += readNodeSubType(entry, node);
        map.nodes.push_back(node);
    }
    return sum;
}

// The room's value as the writer computed it: ends the program when the
// file does not match it.
void checkIntegrity(std::uint32_t sum, std::int32_t checksum_Room_file)
{
    const std::int32_t checksum_Room = Integrity::checkValue(sum);
    GAME_ASSERT(checksum_Room == checksum_Room_file);
}

} // namespace

Map::Map(const std::string& path)
{
    picojson::value root;
    if (!parseRoomObject(readRoomText(path), root))
        return;
    parsed = true;
    const Object& object = root.get<Object>();
    room = RoomFile::roomCoordinates(path);
    std::cout << "Loading room " << room.x << ":" << room.y << std::endl;

    readEnemies(object, *this);
    // The enemies as written, before the game takes the room's kills off.
    std::uint32_t sum = static_cast<std::uint32_t>(room.x) + static_cast<std::uint32_t>(room.y) + npcCount + npcTotal
                        + npcMutant + npcInmortal;
    const std::int32_t checksum_Room_file = readDataRoom(object);
    readTextureNames(object, *this);
    readString(object, "RoomVariant", roomVariant, "Map Parse: missing RoomVariant value");
    readSpawnLightAndTheme(object, *this);
    sum += readNodes(object, *this);
    checkIntegrity(sum, checksum_Room_file);
}

// Kinds without a case, such as 0, 1, 12, 16 and 20, fall back to platformTexture. The result
// refers to a member, so it must not outlive the map.
const std::string& Map::getPlatformTexture(unsigned kind) const
{
    switch (kind)
    {
    case 2: return platformTexture2;
    case 3: return platformTexture3;
    case 4: return platformTexture4;
    case 9: return platformImageNameCeiling1;
    case 10: return platformImageNameCeiling2;
    case 11: return platformImageNameCeiling3;
    case 13: return platformImageNameFloor1;
    case 14: return platformImageNameFloor2;
    case 15: return platformImageNameFloor3;
    case 17: return platformImageNameColumn1;
    case 18: return platformImageNameColumn2;
    case 19: return platformImageNameColumn3;
    case 21: return platformImageNameCaveTop;
    case 22: return platformImageNameCaveDown;
    case 23: return platformImageNameCaveLeft;
    case 24: return platformImageNameCaveRight;
    default: return platformTexture;
    }
}

/*
 * Reads a sprite sheet description in JSON and turns named frames into textured quads. The
 * constructor loads the file and parse fills the image name and the frame list; problems in the
 * JSON are printed and leave the sheet partly or wholly empty. getFrame then looks a frame up by
 * name and returns four vertices, undoing the quarter turn of frames stored rotated in the sheet.
 */
#include "SpriteSheet.hpp"

#include "Util.hpp"

#include <fstream>
#include <iostream>

namespace
{
// Null unless value is an object holding key; never throws.
const picojson::value* field(const picojson::value* value, const char* key)
{
    if (!value || !value->is<picojson::object>())
        return nullptr;
    const picojson::object& object = value->get<picojson::object>();
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &found->second;
}

// "x" or "w" set the first component, "y" or "h" the second; a present key
// that is not a number gives 0.
sf::Vector2f readSize(const picojson::object& object)
{
    sf::Vector2f size;
    // picojson keeps members sorted by key, so if an object holds both spellings, "x" overrides
    // "w" and "y" overrides "h".
    for (const auto& member : object)
    {
        const float number = member.second.is<double>() ? static_cast<float>(member.second.get<double>()) : 0.f;
        if (member.first == "x" || member.first == "w")
            size.x = number;
        else if (member.first == "y" || member.first == "h")
            size.y = number;
    }
    return size;
}

// Starts from a default frame and overwrites what is present with the expected JSON type. A wrong
// type or unknown key is skipped, and an element that is not an object still yields a default
// frame.
SpriteSheet::Frame readFrame(const picojson::value& value)
{
    SpriteSheet::Frame frame;
    if (!value.is<picojson::object>())
        return frame;
    for (const auto& member : value.get<picojson::object>())
    {
        const std::string& key = member.first;
        const picojson::value& field = member.second;
        if (key == "filename" && field.is<std::string>())
            frame.filename = field.get<std::string>();
        else if (key == "frame" && field.is<picojson::object>())
            Util::Json::readRect(field.get<picojson::object>(), frame.frame);
        else if (key == "rotated" && field.is<bool>())
            frame.rotated = field.get<bool>();
        else if (key == "trimmed" && field.is<bool>())
            frame.trimmed = field.get<bool>();
        else if (key == "spriteSourceSize" && field.is<picojson::object>())
            Util::Json::readRect(field.get<picojson::object>(), frame.spriteSourceSize);
        else if (key == "sourceSize" && field.is<picojson::object>())
            frame.sourceSize = readSize(field.get<picojson::object>());
        else if (key == "pivot" && field.is<picojson::object>())
            frame.pivot = readSize(field.get<picojson::object>());
    }
    return frame;
}
} // namespace

SpriteSheet::SpriteSheet(const std::string& path)
{
    std::ifstream file(path);
    GAME_ASSERT(file.good());
    GAME_ASSERT(Util::File::validLength(file));
    const std::string jsonString = Util::File::joinLines(file);
    GAME_ASSERT(!jsonString.empty());
    parse(jsonString);
}

void SpriteSheet::parse(const std::string& jsonString)
{
    // The pointers returned by field point into root, so it has to outlive their use below.
    picojson::value root;
    const std::string error = Util::Json::parse(root, jsonString);
    if (!error.empty())
    {
        std::cerr << "Sprite Sheet: " << error << std::endl;
        return;
    }

    // The inner call may give null, which the outer one accepts, so a missing "meta" and a missing
    // "image" end in the same message. Frames are still read after it.
    const picojson::value* image = field(field(&root, "meta"), "image");
    if (image && image->is<std::string>())
        m_imageName = image->get<std::string>();
    else
        std::cerr << "Sprite Sheet: Missing image name." << std::endl;

    const picojson::value* frames = field(&root, "frames");
    if (!frames || !frames->is<picojson::array>())
    {
        std::cerr << "Sprite Sheet: " << m_imageName << ", missing frames array." << std::endl;
        return;
    }
    for (const picojson::value& element : frames->get<picojson::array>())
        m_frames.push_back(readFrame(element));
}

std::array<sf::Vertex, 4> SpriteSheet::getFrame(const std::string& name, sf::Vector2f position) const
{
    std::array<sf::Vertex, 4> quad;
    const Frame* found = nullptr;
    // Names are compared in list order and the first match wins, so a later duplicate cannot be
    // reached.
    for (const Frame& frame : m_frames)
    {
        if (frame.filename == name)
        {
            found = &frame;
            break;
        }
    }
    if (!found)
    {
        std::cerr << "Sprite Sheet: " << m_imageName << ", " << name << " frame not found." << std::endl;
        // These are default vertices, all at the origin: the quad has no area and position is not
        // applied.
        return quad;
    }

    const sf::FloatRect& rect = found->frame;
    // A rotated frame lies on its side in the sheet, so the area it covers there has width and
    // height swapped.
    const float qw = found->rotated ? rect.height : rect.width;
    const float qh = found->rotated ? rect.width : rect.height;
    sf::Vector2f offsets[4] = {{0.f, 0.f}, {qw, 0.f}, {qw, qh}, {0.f, qh}};
    if (found->rotated)
    {
        // A quarter turn back about the pivot, then down by the quad's width.
        const sf::Vector2f c(qw * found->pivot.x, qh * found->pivot.y);
        // For a 40 by 20 frame stored rotated, qw is 20 and qh is 40. With a pivot of (0, 0) the
        // corner (0, 0) goes to (0, 20) and (20, 40) goes to (40, 0), giving an upright quad 40
        // wide and 20 high.
        for (sf::Vector2f& p : offsets)
            p = sf::Vector2f(c.x + (p.y - c.y), c.y - (p.x - c.x) + qw);
    }
    // In pixels, as SFML expects by default, and in the same corner order as offsets. Only the
    // positions are turned, which is what rights the picture.
    const sf::Vector2f texCoords[4] = {
        {rect.left, rect.top}, {rect.left + qw, rect.top}, {rect.left + qw, rect.top + qh}, {rect.left, rect.top + qh}};
    for (std::size_t i = 0; i < 4; ++i)
    {
        quad[i].position = position + offsets[i];
        quad[i].texCoords = texCoords[i];
    }
    return quad;
}

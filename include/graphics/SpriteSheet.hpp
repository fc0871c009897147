#ifndef QUARROWIND_SPRITESHEET_HPP
#define QUARROWIND_SPRITESHEET_HPP

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <SFML/System/Vector2.hpp>

#include <array>
#include <string>
#include <vector>

// One texture atlas of named pictures, read from its JSON description; hands
// out the textured quad of a picture placed at a position.
class SpriteSheet
{
public:
    struct Frame
    {
        std::string filename;
        sf::FloatRect frame;
        bool rotated = false;
        bool trimmed = false;
        sf::FloatRect spriteSourceSize;
        sf::Vector2f sourceSize;
        sf::Vector2f pivot;
    };

    // A missing or empty file stops the program; a broken one is reported on
    // standard error and leaves the sheet partly or wholly empty.
    explicit SpriteSheet(const std::string& path);

    // Corners top-left, top-right, bottom-right, bottom-left of the upright
    // picture; four default vertices when the name is not in the sheet.
    std::array<sf::Vertex, 4> getFrame(const std::string& name, sf::Vector2f position) const;

    // The atlas picture's file name, as the description gives it.
    const std::string& getImageName() const { return m_imageName; }
    // Every picture of the sheet, in the description's order.
    const std::vector<Frame>& getFrames() const { return m_frames; }

private:
    void parse(const std::string& jsonString);

    std::string m_imageName;
    std::vector<Frame> m_frames;
};

#endif

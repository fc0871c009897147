#ifndef QUARROWIND_PICTUREHEADER_HPP
#define QUARROWIND_PICTUREHEADER_HPP

#include <SFML/System/Vector2.hpp>

#include <string>

// The width and height a PNG or JPEG file declares, read from its first
// bytes without decoding it.
class PictureHeader
{
public:
    // No picture of the game comes near this; a larger one is damage.
    static constexpr unsigned MaxSide = 8192;

    // False for any other format, a truncated header or a zero side.
    static bool readSize(const std::string& bytes, sf::Vector2u& size);

    // Why these bytes must not reach the graphics library's decoder, or ""
    // when they may: that takes a header's size on trust and allocates it
    // before it looks at the data, and ends the program on some bit depths
    // that PNG does not allow. A picture passes when its PNG or JPEG header
    // reads whole, names only what its format allows and has no side above
    // maxSide; size then holds what it declares.
    static std::string refusal(const std::string& bytes, unsigned maxSide, sf::Vector2u& size);

private:
    static bool readPngSize(const std::string& bytes, sf::Vector2u& size);
    static bool readJpegSize(const std::string& bytes, sf::Vector2u& size);
    static std::string pngRefusal(const std::string& bytes);
};

#endif

#ifndef QUARROWIND_PICTUREHEADER_HPP
#define QUARROWIND_PICTUREHEADER_HPP

#include <SFML/System/Vector2.hpp>

#include <string>

// The width and height a PNG or JPEG file declares, read from its first
// bytes without decoding it.
class PictureHeader
{
public:
    // False for any other format, a truncated header or a zero side.
    static bool readSize(const std::string& bytes, sf::Vector2u& size);

private:
    static bool readPngSize(const std::string& bytes, sf::Vector2u& size);
    static bool readJpegSize(const std::string& bytes, sf::Vector2u& size);
};

#endif

#ifndef QUARROWIND_PICTUREFILE_HPP
#define QUARROWIND_PICTUREFILE_HPP

#include <SFML/System/Vector2.hpp>

#include <string>

namespace sf
{
class Image;
}

// Picture files on their way to the decoder. Every picture the game loads
// passes its header check first (PictureHeader::refusal): players' data may
// be damaged, and a damaged header can end the program inside the decoder or
// make it allocate gigabytes.
namespace PictureFile
{
// The whole file; false for a folder or a file that cannot be read whole.
bool read(const std::string& path, std::string& bytes);
// Whether the bytes may be decoded; a refusal names the file and the reason
// on standard error.
bool admit(const std::string& path, const std::string& bytes, unsigned maxSide, sf::Vector2u& size);
// The picture decoded into an image, when the file reads and passes. A file
// that cannot be read is reported by the graphics library.
bool loadImage(const std::string& path, sf::Image& image);
// The longest side a texture may have: what the driver can hold, and never
// more than a picture's header may give.
unsigned largestTextureSide();
} // namespace PictureFile

#endif

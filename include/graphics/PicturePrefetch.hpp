#ifndef QUARROWIND_PICTUREPREFETCH_HPP
#define QUARROWIND_PICTUREPREFETCH_HPP

#include <SFML/Graphics/Image.hpp>

#include <memory>
#include <string>

// Pictures decoded on threads of their own before anything asks for them:
// the first screen's picture decodes while the window opens. The texture
// cache takes a picture from here the first time it loads that path.
namespace PicturePrefetch
{
void start(const std::string& path);
// Waits for the picture started for the path and hands it over once; null
// when none was started or it could not be decoded (the caller then loads
// the file itself, with the usual messages).
std::unique_ptr<sf::Image> take(const std::string& path);
} // namespace PicturePrefetch

#endif

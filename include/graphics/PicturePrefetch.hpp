#ifndef QUARROWIND_PICTUREPREFETCH_HPP
#define QUARROWIND_PICTUREPREFETCH_HPP

#include <SFML/Graphics/Texture.hpp>

#include <memory>
#include <string>

// Pictures made textures on threads of their own before anything asks for
// them: the first screen's picture decodes and uploads while the window
// opens. Without a context of its own the thread borrows the graphics
// library's shared one, whose textures every window's context sees. The
// texture cache takes a picture from here the first time it loads that path.
namespace PicturePrefetch
{
void start(const std::string& path);

struct Taken
{
    bool started = false;                 // start() was called for the path
    std::unique_ptr<sf::Texture> texture; // null when it did not load (already said why)
};
// Waits for the picture started for the path and hands it over once.
Taken take(const std::string& path);
} // namespace PicturePrefetch

#endif

#include "PicturePrefetch.hpp"

#include "PictureFile.hpp"
#include "PictureHeader.hpp"

#include <SFML/Graphics/Image.hpp>

#include <future>
#include <map>
#include <mutex>

namespace
{
using Pending = std::future<std::unique_ptr<sf::Texture>>;

std::mutex& registryMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::map<std::string, Pending>& registry()
{
    static std::map<std::string, Pending> started;
    return started;
}
// The graphics library comes in only once the picture is decoded: until
// then the opening window may hold its lock undisturbed.
std::unique_ptr<sf::Texture> load(const std::string& path)
{
    std::string bytes;
    sf::Vector2u size;
    sf::Image image;
    if (!PictureFile::read(path, bytes))
    {
        // Only for the library's word on why the file cannot be opened.
        image.loadFromFile(path);
        return nullptr;
    }
    if (!PictureFile::admit(path, bytes, PictureHeader::MaxSide, size)
        || !image.loadFromMemory(bytes.data(), bytes.size()))
        return nullptr;
    if (!PictureFile::admit(path, bytes, PictureFile::largestTextureSide(), size))
        return nullptr;
    std::unique_ptr<sf::Texture> texture(new sf::Texture());
    if (!texture->loadFromImage(image))
        return nullptr;
    return texture;
}
} // namespace

void PicturePrefetch::start(const std::string& path)
{
    std::lock_guard<std::mutex> lock(registryMutex());
    if (registry().count(path))
        return;
    registry().emplace(path, std::async(std::launch::async, [path] { return load(path); }));
}

PicturePrefetch::Taken PicturePrefetch::take(const std::string& path)
{
    Pending pending;
    {
        std::lock_guard<std::mutex> lock(registryMutex());
        const auto found = registry().find(path);
        if (found == registry().end())
            return {};
        pending = std::move(found->second);
        registry().erase(found);
    }
    Taken taken;
    taken.started = true;
    taken.texture = pending.get();
    return taken;
}

#include "PicturePrefetch.hpp"

#include "PictureFile.hpp"

#include <future>
#include <map>
#include <mutex>

namespace
{
using Pending = std::future<std::unique_ptr<sf::Image>>;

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
} // namespace

void PicturePrefetch::start(const std::string& path)
{
    std::lock_guard<std::mutex> lock(registryMutex());
    if (registry().count(path))
        return;
    registry().emplace(path, std::async(std::launch::async, [path] {
                           std::unique_ptr<sf::Image> image(new sf::Image());
                           if (!PictureFile::loadImage(path, *image))
                               image.reset();
                           return image;
                       }));
}

std::unique_ptr<sf::Image> PicturePrefetch::take(const std::string& path)
{
    Pending pending;
    {
        std::lock_guard<std::mutex> lock(registryMutex());
        const auto found = registry().find(path);
        if (found == registry().end())
            return nullptr;
        pending = std::move(found->second);
        registry().erase(found);
    }
    return pending.get();
}

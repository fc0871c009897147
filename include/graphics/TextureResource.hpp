#ifndef QUARROWIND_TEXTURERESOURCE_HPP
#define QUARROWIND_TEXTURERESOURCE_HPP

#include "BaseResource.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Textures by path. A missing picture becomes a 20 x 20 square of the flat
// normal colour: as a normal map it lights the sprite as if flat, as a
// diffuse picture it shows as a pale blue square.
class TextureResource : public BaseResource<sf::Texture>
{
public:
    static const sf::Color DefaultColour;

    TextureResource() = default;
    ~TextureResource() override;

    // From here on, a PNG or JPEG picture decodes on other threads: get()
    // hands out a texture of the picture's size at once, and its pixels
    // arrive with finishDecoding(), which must run before it is drawn. A
    // picture whose data turns out broken shows the default colour at the
    // size its header gave. A picture whose header is refused (see
    // PictureFile) is the default texture, decoding or not.
    void startDecoding();
    void finishDecoding();
    // The cached texture with its pixels in it even while decoding, for a
    // caller that copies it at once.
    const sf::Texture& getFilled(const std::string& path);

protected:
    std::unique_ptr<sf::Texture> makeDefault() override;
    bool load(sf::Texture& texture, const std::string& path) override;

private:
    static constexpr unsigned DecodeThreads = 4;

    struct Decode
    {
        sf::Texture* texture = nullptr;
        std::string bytes;
        sf::Image image;
        bool decoded = false;
        bool done = false;   // the decoding thread is through with it
        bool filled = false; // the texture holds the result
    };

    void decodeWaiting();
    void decodeOne(Decode& decode);
    // Waits for the picture's decoding and puts the result in its texture.
    void fill(Decode& decode);

    bool m_deferring = false;
    std::vector<std::unique_ptr<Decode>> m_decodes; // in the order asked for
    std::size_t m_nextDecode = 0;                   // the first no thread has taken
    bool m_closing = false;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_decoded;
    std::vector<std::thread> m_threads;
};

#endif

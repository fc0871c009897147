#include "TextureResource.hpp"

#include "PictureFile.hpp"
#include "PicturePrefetch.hpp"

// Read as a normal map, this colour is very nearly (0, 0, 1), a flat surface.
const sf::Color TextureResource::DefaultColour(127, 127, 255, 255);

TextureResource::~TextureResource()
{
    finishDecoding();
}

std::unique_ptr<sf::Texture> TextureResource::makeDefault()
{
    sf::Image image;
    image.create(20, 20, DefaultColour);
    std::unique_ptr<sf::Texture> texture(new sf::Texture());
    texture->loadFromImage(image);
    return texture;
}

void TextureResource::startDecoding()
{
    m_deferring = true;
}

bool TextureResource::load(sf::Texture& texture, const std::string& path)
{
    // A picture loaded ahead is not loaded again, nor its failure said twice.
    PicturePrefetch::Taken early = PicturePrefetch::take(path);
    if (early.started)
    {
        if (early.texture)
            texture.swap(*early.texture);
        return early.texture != nullptr;
    }
    std::string bytes;
    // Nothing of it reaches the decoder: the library only says why it
    // cannot open the file.
    if (!PictureFile::read(path, bytes))
        return texture.loadFromFile(path);
    sf::Vector2u size;
    if (!PictureFile::admit(path, bytes, PictureFile::largestTextureSide(), size))
        return false;
    if (!m_deferring)
        return texture.loadFromMemory(bytes.data(), bytes.size());
    if (!texture.create(size.x, size.y))
        return false;

    std::unique_ptr<Decode> decode(new Decode());
    decode->texture = &texture;
    decode->bytes = std::move(bytes);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_decodes.push_back(std::move(decode));
    }
    if (m_threads.size() < DecodeThreads)
        m_threads.emplace_back(&TextureResource::decodeWaiting, this);
    m_wake.notify_one();
    return true;
}

void TextureResource::decodeWaiting()
{
    for (;;)
    {
        Decode* decode = nullptr;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_closing || m_nextDecode < m_decodes.size(); });
            if (m_nextDecode == m_decodes.size())
                return;
            decode = m_decodes[m_nextDecode++].get();
        }
        decodeOne(*decode);
    }
}

void TextureResource::decodeOne(Decode& decode)
{
    const bool decoded = decode.image.loadFromMemory(decode.bytes.data(), decode.bytes.size());
    std::string().swap(decode.bytes);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        decode.decoded = decoded;
        decode.done = true;
    }
    m_decoded.notify_all();
}

void TextureResource::fill(Decode& decode)
{
    if (decode.filled)
        return;
    for (;;)
    {
        // Rather than wait, this thread decodes a picture no other has taken.
        Decode* waiting = nullptr;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (decode.done)
                break;
            if (m_nextDecode < m_decodes.size())
                waiting = m_decodes[m_nextDecode++].get();
            else
            {
                m_decoded.wait(lock, [&decode] { return decode.done; });
                break;
            }
        }
        decodeOne(*waiting);
    }
    sf::Texture& texture = *decode.texture;
    if (decode.decoded && decode.image.getSize() == texture.getSize())
        texture.update(decode.image);
    else
    {
        sf::Image flat;
        flat.create(texture.getSize().x, texture.getSize().y, DefaultColour);
        texture.update(flat);
    }
    decode.image = sf::Image();
    decode.filled = true;
}

const sf::Texture& TextureResource::getFilled(const std::string& path)
{
    sf::Texture& texture = get(path);
    // Waits just for the pictures belonging to this texture; the rest go on decoding.
    for (const std::unique_ptr<Decode>& decode : m_decodes)
        if (decode->texture == &texture)
            fill(*decode);
    return texture;
}

void TextureResource::finishDecoding()
{
    if (!m_deferring)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closing = true;
    }
    m_wake.notify_all();
    // Textures are filled here, on the thread that asked for them, each as
    // soon as its picture is ready, while the others still decode.
    for (const std::unique_ptr<Decode>& decode : m_decodes)
        fill(*decode);
    for (std::thread& thread : m_threads)
        thread.join();
    m_threads.clear();
    m_decodes.clear();
    m_nextDecode = 0;
    m_closing = false;
    m_deferring = false;
}

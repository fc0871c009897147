#include "PictureFile.hpp"

#include "PictureHeader.hpp"
#include "Util.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace PictureFile
{
bool read(const std::string& path, std::string& bytes)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    try
    {
        std::ifstream file(path, std::ios::binary);
        return file && Util::File::readWhole(file, bytes);
    }
    catch (const std::exception&)
    {
        return false;
    }
}

bool admit(const std::string& path, const std::string& bytes, unsigned maxSide, sf::Vector2u& size)
{
    const std::string refusal = PictureHeader::refusal(bytes, maxSide, size);
    if (refusal.empty())
        return true;
    std::cerr << "Picture " << path << " refused: " << refusal << std::endl;
    return false;
}

bool loadImage(const std::string& path, sf::Image& image)
{
    std::string bytes;
    // Nothing of it reaches the decoder: the library only says why it
    // cannot open the file.
    if (!read(path, bytes))
        return image.loadFromFile(path);
    sf::Vector2u size;
    return admit(path, bytes, PictureHeader::MaxSide, size) && image.loadFromMemory(bytes.data(), bytes.size());
}

unsigned largestTextureSide()
{
    return std::min(sf::Texture::getMaximumSize(), PictureHeader::MaxSide);
}
} // namespace PictureFile

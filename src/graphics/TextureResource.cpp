#include "TextureResource.hpp"

#include <SFML/Graphics/Image.hpp>

std::unique_ptr<sf::Texture> TextureResource::makeDefault()
{
    sf::Image image;
    image.create(20, 20, sf::Color(127, 127, 255, 255));
    std::unique_ptr<sf::Texture> texture(new sf::Texture());
    texture->loadFromImage(image);
    return texture;
}

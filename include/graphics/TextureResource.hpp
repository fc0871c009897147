#ifndef QUARROWIND_TEXTURERESOURCE_HPP
#define QUARROWIND_TEXTURERESOURCE_HPP

#include "BaseResource.hpp"

#include <SFML/Graphics/Texture.hpp>

// Textures by path. A missing picture becomes a 20 x 20 square of the flat
// normal colour: as a normal map it lights the sprite as if flat, as a
// diffuse picture it shows as a pale blue square.
class TextureResource : public BaseResource<sf::Texture>
{
protected:
    std::unique_ptr<sf::Texture> makeDefault() override;
};

#endif

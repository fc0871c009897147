#ifndef QUARROWIND_FONTRESOURCE_HPP
#define QUARROWIND_FONTRESOURCE_HPP

#include "BaseResource.hpp"
#include "DataFolder.hpp"

#include <SFML/Graphics/Font.hpp>

#include <string>
#include <vector>

// Fonts by path; a font file that cannot be read gives the built-in font.
class FontResource : public BaseResource<sf::Font>
{
public:
    // The monospace face of the console, the screens and the loading text.
    static inline const std::string MonoFontFile = DataFolder::path("fonts/VeraMono.ttf");

    FontResource();

    // The built-in font's TrueType bytes, decoded once for the whole program
    // (an sf::Font reads from this memory for as long as it lives).
    static const std::vector<unsigned char>& defaultFontData();

protected:
    std::unique_ptr<sf::Font> makeDefault() override;

private:
    sf::Font m_defaultFont;
};

// Standard base64 to bytes; stops at padding or at the first byte outside the
// alphabet.
std::vector<unsigned char> decodeBase64(const char* text, std::size_t length);

#endif

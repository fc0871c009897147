#ifndef QUARROWIND_TESTS_TESTFONT_HPP
#define QUARROWIND_TESTS_TESTFONT_HPP

#include <gtest/gtest.h>

#include <SFML/Graphics/Font.hpp>

// A font for consoles and texts in tests; loading one needs no display.
inline const sf::Font& testFont()
{
    static sf::Font font;
    static const bool loaded = font.loadFromFile("/usr/share/fonts/truetype/ttf-bitstream-vera/VeraMono.ttf");
    EXPECT_TRUE(loaded);
    return font;
}

#endif

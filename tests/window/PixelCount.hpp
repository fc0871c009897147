#ifndef QUARROWIND_TESTS_PIXELCOUNT_HPP
#define QUARROWIND_TESTS_PIXELCOUNT_HPP

// Counting pixels of a picture read back from a window.

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <gtest/gtest.h>

// What the window holds now, drawn but not yet shown.
inline sf::Image readWindow(const sf::RenderWindow& window)
{
    sf::Texture copy;
    EXPECT_TRUE(copy.create(window.getSize().x, window.getSize().y));
    copy.update(window);
    return copy.copyToImage();
}

// The whole picture as an area.
inline sf::IntRect wholeImage(const sf::Image& image)
{
    return {0, 0, static_cast<int>(image.getSize().x), static_cast<int>(image.getSize().y)};
}

// How many pixels in the area pass the test; what lies outside the picture
// counts as none.
template <typename Test>
int countPixels(const sf::Image& image, const sf::IntRect& area, Test test)
{
    sf::IntRect inside;
    if (!area.intersects(wholeImage(image), inside))
        return 0;
    int found = 0;
    for (int y = inside.top; y < inside.top + inside.height; ++y)
        for (int x = inside.left; x < inside.left + inside.width; ++x)
            found += test(image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y))) ? 1 : 0;
    return found;
}

// How many pixels of the area differ between two pictures.
inline int differingPixels(const sf::Image& a, const sf::Image& b, const sf::IntRect& area)
{
    int found = 0;
    for (int y = area.top; y < area.top + area.height; ++y)
        for (int x = area.left; x < area.left + area.width; ++x)
            found += a.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y))
                     != b.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
    return found;
}

#endif

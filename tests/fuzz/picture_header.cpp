// The header check that stands before every picture decode: any bytes give
// a size with no zero side, or none; and whatever the check lets through,
// the graphics library's decoder takes without stopping the program.

#include "FuzzSupport.hpp"

#include "PictureHeader.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
// Small, so that every admitted input is decoded quickly; the side limit
// itself is the same comparison at any size.
constexpr unsigned LargestSide = 512;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    // The decoder's complaints about broken data are expected.
    sf::err().rdbuf(nullptr);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    fuzz::expectStops({}, [&] {
        sf::Vector2u read;
        if (PictureHeader::readSize(bytes, read) && (read.x == 0 || read.y == 0))
        {
            std::fprintf(stderr, "fuzz: size %u x %u taken\n", read.x, read.y);
            std::abort();
        }
        sf::Vector2u admitted;
        if (!PictureHeader::refusal(bytes, LargestSide, admitted).empty())
            return;
        if (admitted.x == 0 || admitted.y == 0 || admitted.x > LargestSide || admitted.y > LargestSide)
        {
            std::fprintf(stderr, "fuzz: size %u x %u admitted\n", admitted.x, admitted.y);
            std::abort();
        }
        sf::Image image;
        image.loadFromMemory(bytes.data(), bytes.size());
    });
    return 0;
}

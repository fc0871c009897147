// The size a picture file declares, read before it is decoded: any bytes
// give a size with no zero side, or none.

#include "FuzzSupport.hpp"

#include "PictureHeader.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    fuzz::expectStops({}, [&] {
        sf::Vector2u read;
        if (PictureHeader::readSize(bytes, read) && (read.x == 0 || read.y == 0))
        {
            std::fprintf(stderr, "fuzz: size %u x %u taken\n", read.x, read.y);
            std::abort();
        }
    });
    return 0;
}

// Picture sizes read from the first bytes of PNG and JPEG files, and the
// check that keeps damaged pictures from the decoder.

#include "PictureHeader.hpp"
#include "TestFiles.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <filesystem>
#include <string>

namespace
{
namespace fs = std::filesystem;

// The lengths are given because both literals hold zero bytes, at which a plain C string would
// end. Together they are 16 bytes, so the width starts at offset 16 and the height at offset 20.
const std::string pngStart = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\x0dIHDR", 8);

// Appends the highest byte first: bigEndian(1920, 4) gives 00 07 80 after a leading 00. Asking for
// fewer bytes than the value needs drops its high part.
std::string bigEndian(unsigned value, int bytes)
{
    std::string out;
    for (int i = bytes - 1; i >= 0; --i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

// A JPEG segment: marker and length-prefixed body.
std::string segment(unsigned char marker, const std::string& body)
{
    return std::string("\xFF", 1) + static_cast<char>(marker) + bigEndian(static_cast<unsigned>(body.size() + 2), 2)
           + body;
}

// JPEG stores the height before the width, so the arguments are written in swapped order.
std::string frame(unsigned width, unsigned height)
{
    return std::string("\x08", 1) + bigEndian(height, 2) + bigEndian(width, 2) + std::string("\x03\x01\x22\x00", 4);
}

const std::string jpegStart("\xFF\xD8", 2);

TEST(PictureHeader, FilesTheGraphicsLibraryWritesGiveTheirSize)
{
    const TempFolder scratch("qw_header");
    const fs::path& folder = scratch.path();
    sf::Image image;
    image.create(37, 11, sf::Color(10, 200, 30, 128));
    for (const char* name : {"picture.png", "picture.jpg"})
    {
        ASSERT_TRUE(image.saveToFile((folder / name).string()));
        sf::Vector2u size;
        EXPECT_TRUE(PictureHeader::readSize(readFile(folder / name), size)) << name;
        EXPECT_EQ(size, sf::Vector2u(37, 11)) << name;
    }
}

TEST(PictureHeader, SizesFromHandMadeHeaders)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        bool read;
        sf::Vector2u size;
    };
    const Case cases[] = {
        {"png", pngStart + bigEndian(1920, 4) + bigEndian(1080, 4), true, {1920, 1080}},
        {"png cut in its height", pngStart + bigEndian(1920, 4) + bigEndian(1080, 2), false, {}},
        {"png of no width", pngStart + bigEndian(0, 4) + bigEndian(5, 4), false, {}},
        {"png whose first chunk is not its header",
         std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIDAT", 16) + bigEndian(4, 4) + bigEndian(4, 4),
         false,
         {}},
        {"baseline jpeg", jpegStart + segment(0xC0, frame(640, 480)), true, {640, 480}},
        {"progressive jpeg after other segments",
         jpegStart + segment(0xE0, "JFIF") + segment(0xDB, std::string(65, '\1')) + segment(0xC2, frame(3, 7)),
         true,
         {3, 7}},
        {"fill bytes before a marker", jpegStart + "\xFF\xFF" + segment(0xC1, frame(9, 2)), true, {9, 2}},
        {"a table marker is no frame", jpegStart + segment(0xC4, frame(5, 5)), false, {}},
        {"data before any frame", jpegStart + segment(0xDA, "x") + segment(0xC0, frame(5, 5)), false, {}},
        {"jpeg of no height", jpegStart + segment(0xC0, frame(5, 0)), false, {}},
        {"segment longer than the file", jpegStart + std::string("\xFF\xE0\x40\x00", 4) + "abc", false, {}},
        {"frame cut short", jpegStart + std::string("\xFF\xC0\x00\x11\x08\x01", 6), false, {}},
        {"a segment length below its own two bytes", jpegStart + std::string("\xFF\xE0\x00\x01", 4), false, {}},
        {"bytes between segments", jpegStart + "x" + segment(0xC0, frame(5, 5)), false, {}},
        {"empty", "", false, {}},
        {"another format", std::string("BM\x36\x00\x0c\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00", 16), false, {}},
    };
    for (const Case& c : cases)
    {
        sf::Vector2u size(99, 99);
        EXPECT_EQ(PictureHeader::readSize(c.bytes, size), c.read) << c.what;
        if (c.read)
        {
            EXPECT_EQ(size, c.size) << c.what;
        }
    }
}

// The whole PNG header: width, height, bit depth, colour type, then the
// compression, filter and interlace methods.
std::string pngHeader(unsigned width, unsigned height, unsigned depth, unsigned colourType, unsigned interlace = 0)
{
    return pngStart + bigEndian(width, 4) + bigEndian(height, 4) + static_cast<char>(depth)
           + static_cast<char>(colourType) + std::string("\0\0", 2) + static_cast<char>(interlace)
           + std::string(4, '\0'); // the chunk's CRC, which the check does not read
}

TEST(PictureHeader, RefusesWhatMustNotReachTheDecoder)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        unsigned largestSide;
        const char* refusal; // "" for a picture that may be decoded
    };
    const Case cases[] = {
        {"colour with alpha, 8 bits", pngHeader(1920, 1080, 8, 6), 8192, ""},
        {"grey, 1 bit", pngHeader(7, 3, 1, 0), 8192, ""},
        {"palette, 4 bits, interlaced", pngHeader(7, 3, 4, 3, 1), 8192, ""},
        {"grey with alpha, 16 bits", pngHeader(7, 3, 16, 4), 8192, ""},
        {"colour with alpha, 4 bits", pngHeader(16, 16, 4, 6), 8192, "PNG allows no bit depth 4 with colour type 6"},
        {"colour, 4 bits", pngHeader(16, 16, 4, 2), 8192, "PNG allows no bit depth 4 with colour type 2"},
        {"palette, 16 bits", pngHeader(16, 16, 16, 3), 8192, "PNG allows no bit depth 16 with colour type 3"},
        {"grey, 3 bits", pngHeader(16, 16, 3, 0), 8192, "PNG allows no bit depth 3 with colour type 0"},
        {"colour type 5", pngHeader(16, 16, 8, 5), 8192, "PNG allows no bit depth 8 with colour type 5"},
        {"interlace method 2", pngHeader(16, 16, 8, 6, 2), 8192, "unknown compression, filter or interlace"},
        {"header cut before its bit depth", pngStart + bigEndian(16, 4) + bigEndian(16, 4), 8192,
         "its PNG header cannot be read"},
        {"header chunk of the wrong length",
         std::string("\x89PNG\r\n\x1a\n\0\0\0\x0cIHDR", 16) + pngHeader(16, 16, 8, 6).substr(16), 8192,
         "its PNG header cannot be read"},
        {"png of no width", pngHeader(0, 16, 8, 6), 8192, "its PNG header declares no size"},
        {"the signature alone", pngStart.substr(0, 8), 8192, "its PNG header cannot be read"},
        {"16384 on a side", pngHeader(16384, 16384, 8, 6), 8192,
         "it declares 16384 x 16384, above the largest side 8192"},
        {"one side too long", pngHeader(8193, 2, 8, 6), 8192, "above the largest side 8192"},
        {"exactly the largest side", pngHeader(8192, 8192, 8, 6), 8192, ""},
        {"beyond what the driver holds", pngHeader(4097, 16, 8, 6), 4096, "above the largest side 4096"},
        {"jpeg", jpegStart + segment(0xC0, frame(640, 480)), 8192, ""},
        {"jpeg beyond the largest side", jpegStart + segment(0xC0, frame(9000, 480)), 8192,
         "above the largest side 8192"},
        {"jpeg without a frame", jpegStart + segment(0xE0, "JFIF"), 8192, "its JPEG header cannot be read"},
        {"another format", std::string("BM\x36\x00\x0c\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00", 16), 8192,
         "it is no PNG or JPEG picture"},
        {"empty", "", 8192, "it is no PNG or JPEG picture"},
    };
    for (const Case& c : cases)
    {
        sf::Vector2u size;
        const std::string refusal = PictureHeader::refusal(c.bytes, c.largestSide, size);
        if (*c.refusal == '\0')
            EXPECT_EQ(refusal, "") << c.what;
        else
            EXPECT_NE(refusal.find(c.refusal), std::string::npos) << c.what << ": " << refusal;
    }
}
} // namespace

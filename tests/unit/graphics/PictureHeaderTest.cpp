// Picture sizes read from the first bytes of PNG and JPEG files.

#include "PictureHeader.hpp"
#include "TestFiles.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <filesystem>
#include <string>
#include <unistd.h>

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
    // The length counts its own two bytes as well as the body, hence the + 2: a nine-byte frame
    // body is announced as 11.
    return std::string("\xFF", 1) + static_cast<char>(marker) + bigEndian(static_cast<unsigned>(body.size() + 2), 2) + body;
}

// JPEG stores the height before the width, so the arguments are written in swapped order.
std::string frame(unsigned width, unsigned height)
{
    return std::string("\x08", 1) + bigEndian(height, 2) + bigEndian(width, 2) + std::string("\x03\x01\x22\x00", 4);
}

const std::string jpegStart("\xFF\xD8", 2);

TEST(PictureHeader, FilesTheGraphicsLibraryWritesGiveTheirSize)
{
    const fs::path folder = fs::temp_directory_path() / ("qw_header_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    sf::Image image;
    // Width and height differ so that a reader swapping them fails.
    image.create(37, 11, sf::Color(10, 200, 30, 128));
    for (const char* name : {"picture.png", "picture.jpg"})
    {
        ASSERT_TRUE(image.saveToFile((folder / name).string()));
        sf::Vector2u size;
        EXPECT_TRUE(PictureHeader::readSize(readFile(folder / name), size)) << name;
        EXPECT_EQ(size, sf::Vector2u(37, 11)) << name;
    }
    fs::remove_all(folder);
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
    // Several rows differ from a good file in one detail. The oversized segment announces 0x4000
    // bytes and brings three; the short frame announces 17 and ends inside its height. A length of
    // 1 is less than the length field itself, so subtracting 2 from it without a check would go
    // below zero.
    const Case cases[] = {
        {"png", pngStart + bigEndian(1920, 4) + bigEndian(1080, 4), true, {1920, 1080}},
        {"png cut in its height", pngStart + bigEndian(1920, 4) + bigEndian(1080, 2), false, {}},
        {"png of no width", pngStart + bigEndian(0, 4) + bigEndian(5, 4), false, {}},
        {"png whose first chunk is not its header",
         std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIDAT", 16) + bigEndian(4, 4) + bigEndian(4, 4), false, {}},
        {"baseline jpeg", jpegStart + segment(0xC0, frame(640, 480)), true, {640, 480}},
        {"progressive jpeg after other segments",
         jpegStart + segment(0xE0, "JFIF") + segment(0xDB, std::string(65, '\1')) + segment(0xC2, frame(3, 7)), true,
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
        // No row expects 99 by 99, so a reader that returns true without setting the size is
        // caught. After a false return the size is left unchecked.
        sf::Vector2u size(99, 99);
        EXPECT_EQ(PictureHeader::readSize(c.bytes, size), c.read) << c.what;
        if (c.read)
        {
            EXPECT_EQ(size, c.size) << c.what;
        }
    }
}
} // namespace

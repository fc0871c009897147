#include "PictureHeader.hpp"

#include <cstdint>

namespace
{
const char pngSignature[] = "\x89PNG\r\n\x1a\n";
constexpr std::size_t PngSignatureLength = 8;
// Signature, chunk length, "IHDR", width and height.
constexpr std::size_t PngSizeEnd = PngSignatureLength + 4 + 4 + 8;
constexpr std::size_t PngHeaderLength = 13;
// Then bit depth, colour type, compression, filter and interlace methods.
constexpr std::size_t PngDepthAt = PngSizeEnd;
constexpr std::size_t PngHeaderEnd = PngSignatureLength + 4 + 4 + PngHeaderLength;

// The bit depths PNG allows for each colour type: grey 0, colour 2,
// palette 3, grey with alpha 4, colour with alpha 6.
bool pngAllows(unsigned colourType, unsigned depth)
{
    switch (colourType)
    {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6: return depth == 8 || depth == 16;
    default: return false;
    }
}

std::uint32_t bigEndian(const std::string& bytes, std::size_t at, std::size_t count)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

unsigned char byteAt(const std::string& bytes, std::size_t at)
{
    return static_cast<unsigned char>(bytes[at]);
}

// The start-of-frame markers that carry the picture's size; 0xC4, 0xC8
// and 0xCC share their range but are tables and a reserved code.
bool isFrameStart(unsigned char marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Markers without a length: the restart markers, start of image, and TEM.
bool standsAlone(unsigned char marker)
{
    return (marker >= 0xD0 && marker <= 0xD8) || marker == 0x01;
}
} // namespace

bool PictureHeader::readSize(const std::string& bytes, sf::Vector2u& size)
{
    return readPngSize(bytes, size) || readJpegSize(bytes, size);
}

std::string PictureHeader::refusal(const std::string& bytes, unsigned maxSide, sf::Vector2u& size)
{
    if (bytes.compare(0, PngSignatureLength, pngSignature, PngSignatureLength) == 0)
    {
        const std::string png = pngRefusal(bytes);
        if (!png.empty())
            return png;
        readPngSize(bytes, size);
    }
    else if (bytes.size() >= 2 && byteAt(bytes, 0) == 0xFF && byteAt(bytes, 1) == 0xD8)
    {
        if (!readJpegSize(bytes, size))
            return "its JPEG header cannot be read";
    }
    else
        return "it is no PNG or JPEG picture";
    if (size.x > maxSide || size.y > maxSide)
        return "it declares " + std::to_string(size.x) + " x " + std::to_string(size.y) + ", above the largest side "
               + std::to_string(maxSide);
    return {};
}

std::string PictureHeader::pngRefusal(const std::string& bytes)
{
    if (bytes.size() < PngHeaderEnd || bytes.compare(PngSignatureLength + 4, 4, "IHDR") != 0
        || bigEndian(bytes, PngSignatureLength, 4) != PngHeaderLength)
        return "its PNG header cannot be read";
    sf::Vector2u size;
    if (!readPngSize(bytes, size))
        return "its PNG header declares no size";
    const unsigned depth = byteAt(bytes, PngDepthAt);
    const unsigned colourType = byteAt(bytes, PngDepthAt + 1);
    if (!pngAllows(colourType, depth))
        return "PNG allows no bit depth " + std::to_string(depth) + " with colour type " + std::to_string(colourType);
    if (byteAt(bytes, PngDepthAt + 2) != 0 || byteAt(bytes, PngDepthAt + 3) != 0 || byteAt(bytes, PngDepthAt + 4) > 1)
        return "its PNG header names an unknown compression, filter or interlace method";
    return {};
}

bool PictureHeader::readPngSize(const std::string& bytes, sf::Vector2u& size)
{
    if (bytes.size() < PngSizeEnd || bytes.compare(0, PngSignatureLength, pngSignature, PngSignatureLength) != 0
        || bytes.compare(PngSignatureLength + 4, 4, "IHDR") != 0)
        return false;
    const std::uint32_t width = bigEndian(bytes, PngSignatureLength + 8, 4);
    const std::uint32_t height = bigEndian(bytes, PngSignatureLength + 12, 4);
    if (width == 0 || height == 0)
        return false;
    size = {width, height};
    return true;
}

bool PictureHeader::readJpegSize(const std::string& bytes, sf::Vector2u& size)
{
    if (bytes.size() < 2 || byteAt(bytes, 0) != 0xFF || byteAt(bytes, 1) != 0xD8)
        return false;
    std::size_t at = 2;
    while (at < bytes.size())
    {
        if (byteAt(bytes, at) != 0xFF)
            return false;
        // Any number of fill bytes may stand before a marker.
        while (at < bytes.size() && byteAt(bytes, at) == 0xFF)
            ++at;
        if (at >= bytes.size())
            return false;
        const unsigned char marker = byteAt(bytes, at++);
        if (standsAlone(marker))
            continue;
        // The picture's data begins, or the file ends, before any frame.
        if (marker == 0xDA || marker == 0xD9 || at + 2 > bytes.size())
            return false;
        const std::size_t length = bigEndian(bytes, at, 2);
        if (length < 2)
            return false;
        if (isFrameStart(marker))
        {
            // Length, sample precision, height, width.
            if (length < 7 || at + 7 > bytes.size())
                return false;
            const std::uint32_t height = bigEndian(bytes, at + 3, 2);
            const std::uint32_t width = bigEndian(bytes, at + 5, 2);
            if (width == 0 || height == 0)
                return false;
            size = {width, height};
            return true;
        }
        at += length;
    }
    return false;
}

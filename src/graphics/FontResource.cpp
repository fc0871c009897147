#include "FontResource.hpp"

#include "Assert.hpp"

#include <cstddef>

namespace DefaultFontData
{
extern const char base64[];
extern const std::size_t base64Length;
}

namespace
{
int base64Digit(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}
} // namespace

std::vector<unsigned char> decodeBase64(const char* text, std::size_t length)
{
    std::vector<unsigned char> bytes;
    bytes.reserve(length / 4 * 3);
    unsigned accumulator = 0;
    int bits = 0;
    for (std::size_t i = 0; i < length; ++i)
    {
        const int digit = base64Digit(static_cast<unsigned char>(text[i]));
        // The padding sign = has no digit value, so decoding ends there.
        if (digit < 0)
            break;
        // TWFu has the digits 19, 22, 5 and 46 and gives Man: after two digits 12 bits are held, 8
        // go out and 4 wait for the next digit.
        accumulator = (accumulator << 6) | static_cast<unsigned>(digit);
        bits += 6;
        if (bits >= 8)
        {
            bits -= 8;
            bytes.push_back(static_cast<unsigned char>((accumulator >> bits) & 0xFF));
        }
    }
    return bytes;
}

const std::vector<unsigned char>& FontResource::defaultFontData()
{
    static const std::vector<unsigned char> data = decodeBase64(DefaultFontData::base64, DefaultFontData::base64Length);
    return data;
}

FontResource::FontResource()
{
    const std::vector<unsigned char>& data = defaultFontData();
    GAME_ASSERT(m_defaultFont.loadFromMemory(data.data(), data.size()));
}

std::unique_ptr<sf::Font> FontResource::makeDefault()
{
    return std::unique_ptr<sf::Font>(new sf::Font(m_defaultFont));
}

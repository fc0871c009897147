#include "Scrambler.hpp"

#include "Util.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>

namespace
{
const std::uint8_t tag[4] = {'Q', 'W', 'Y', '1'};
const std::string extension = ".vqy";

// Writes the lowest byte first, so the format does not depend on the machine's byte order.
void putU32(Scrambler::Bytes& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Reads without a bounds check: the caller must ensure that four bytes exist from at.
std::uint32_t getU32(const Scrambler::Bytes& in, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(in[at + i]) << (8 * i);
    return value;
}

// This is 32-bit FNV-1a, which needs the xor before the multiplication.
std::uint32_t checksum(const Scrambler::Bytes& bytes)
{
    std::uint32_t hash = 2166136261u;
    for (std::uint8_t b : bytes)
    {
        hash ^= b;
        hash *= 16777619u;
    }
    return hash;
}

// The key stream depends on the length, so equal pictures of different
// sizes do not share a pattern; the running sum ties every byte to the
// ones before it.
void mix(Scrambler::Bytes& bytes, std::size_t begin, std::uint32_t length, bool forward)
{
    std::uint32_t state = 0x51A7C0DEu ^ (length * 2654435761u);
    // Shifts and xors can never leave a zero state, so every key byte would be 0.
    if (state == 0)
        state = 1;
    std::uint8_t previous = 0x5A;
    for (std::size_t i = begin; i < bytes.size(); ++i)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const auto key = static_cast<std::uint8_t>(state >> 24);
        // Undoes the steps in reverse order. With plain 200, previous 90 and key 16, forward gives
        // 290, wrapped to 34, then 50; backward, 50 xor 16 is 34, and 34 - 90 wraps to 200.
        const std::uint8_t plain = forward ? bytes[i] : static_cast<std::uint8_t>((bytes[i] ^ key) - previous);
        if (forward)
            bytes[i] = static_cast<std::uint8_t>((plain + previous) ^ key);
        else
            bytes[i] = plain;
        previous = plain;
    }
}

bool readFile(const std::string& path, Scrambler::Bytes& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    return Util::File::readWhole(file, bytes);
}

bool writeFile(const std::string& path, const Scrambler::Bytes& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so late write errors show before the test and the partial file
    // is removed.
    file.close();
    if (!file)
    {
        std::remove(path.c_str());
        return false;
    }
    return true;
}
} // namespace

namespace Scrambler
{
Bytes scramble(const Bytes& plain)
{
    Bytes out(tag, tag + 4);
    const auto length = static_cast<std::uint32_t>(plain.size());
    putU32(out, length);
    putU32(out, checksum(plain));
    out.insert(out.end(), plain.begin(), plain.end());
    mix(out, headerSize, length, true);
    return out;
}

// The two arguments must be different vectors, as plain is cleared first. It stays empty on
// failure.
bool restore(const Bytes& scrambled, Bytes& plain)
{
    plain.clear();
    if (scrambled.size() < headerSize || !std::equal(tag, tag + 4, scrambled.begin()))
        return false;
    const std::uint32_t length = getU32(scrambled, 4);
    // The earlier size test keeps this subtraction from wrapping.
    if (scrambled.size() - headerSize != length)
        return false;
    Bytes bytes(scrambled);
    mix(bytes, headerSize, length, false);
    bytes.erase(bytes.begin(), bytes.begin() + headerSize);
    if (checksum(bytes) != getU32(scrambled, 8))
        return false;
    plain.swap(bytes);
    return true;
}

// "a.vqy" gives "a"; a bare ".vqy" or another ending gives an empty string.
std::string plainPath(const std::string& scrambledPath)
{
    if (scrambledPath.size() <= extension.size()
        || scrambledPath.compare(scrambledPath.size() - extension.size(), extension.size(), extension) != 0)
        return std::string();
    return scrambledPath.substr(0, scrambledPath.size() - extension.size());
}

bool scrambleFile(const std::string& plainPath)
{
    Bytes plain;
    if (!readFile(plainPath, plain))
        return false;
    return writeFile(plainPath + extension, scramble(plain));
}

bool restoreFile(const std::string& scrambledPath)
{
    const std::string target = plainPath(scrambledPath);
    Bytes scrambled;
    Bytes plain;
    // The order matters: the target is opened for writing only after the data has been restored.
    if (target.empty() || !readFile(scrambledPath, scrambled) || !restore(scrambled, plain)
        || !writeFile(target, plain))
    {
        std::cerr << "Scrambler: cannot restore " << scrambledPath << std::endl;
        return false;
    }
    return true;
}
} // namespace Scrambler

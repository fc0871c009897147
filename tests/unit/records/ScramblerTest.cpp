#include "Scrambler.hpp"
#include "TestFiles.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{
namespace fs = std::filesystem;

// A linear congruential generator in wrapping 32-bit arithmetic: the same size and seed give the
// same bytes, so a test can call it again for the expected data instead of keeping a copy.
Scrambler::Bytes pattern(std::size_t size, std::uint8_t seed)
{
    Scrambler::Bytes bytes(size);
    std::uint32_t state = 12345u + seed;
    for (auto& b : bytes)
    {
        state = state * 1103515245u + 12345u;
        // Bits 16 to 23 are used because the low bits of such a generator repeat after short
        // periods.
        b = static_cast<std::uint8_t>(state >> 16);
    }
    return bytes;
}

TEST(Scrambler, RoundTripKeepsEveryByte)
{
    const Scrambler::Bytes cases[] = {
        {},
        {0x00},
        Scrambler::Bytes(4096, 0x00), // long runs of one value must not leak through
        pattern(100001, 7),
    };
    for (const auto& plain : cases)
    {
        const Scrambler::Bytes scrambled = Scrambler::scramble(plain);
        ASSERT_EQ(scrambled.size(), plain.size() + Scrambler::headerSize);
        // Starts non-empty so that the comparison fails if restore appends to its output instead
        // of replacing it.
        Scrambler::Bytes restored{1, 2, 3};
        ASSERT_TRUE(Scrambler::restore(scrambled, restored)) << plain.size();
        EXPECT_EQ(restored, plain);
    }
}

TEST(Scrambler, HidesThePlainBytes)
{
    const Scrambler::Bytes plain(4096, 0xFF);
    const Scrambler::Bytes scrambled = Scrambler::scramble(plain);
    const Scrambler::Bytes payload(scrambled.begin() + Scrambler::headerSize, scrambled.end());
    std::size_t same = 0;
    for (std::size_t i = 0; i < payload.size(); ++i)
        same += payload[i] == plain[i];
    // 4096 / 50 permits up to 80 matches; evenly spread bytes would equal 0xFF about 4096 / 256 =
    // 16 times by chance.
    EXPECT_LT(same, plain.size() / 50);
    // A JPEG keeps its signature only after restoring.
    const Scrambler::Bytes jpeg{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F'};
    const Scrambler::Bytes mixed = Scrambler::scramble(jpeg);
    EXPECT_FALSE(std::equal(jpeg.begin(), jpeg.end(), mixed.begin() + Scrambler::headerSize));
}

TEST(Scrambler, RefusesDamagedInput)
{
    const Scrambler::Bytes good = Scrambler::scramble(pattern(500, 3));
    auto flipped = [&](std::size_t at) {
        Scrambler::Bytes bytes = good;
        bytes[at] ^= 0x01;
        return bytes;
    };
    struct Case
    {
        const char* what;
        Scrambler::Bytes bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"shorter than the header", Scrambler::Bytes(good.begin(), good.begin() + 7)},
        {"header only", Scrambler::Bytes(good.begin(), good.begin() + Scrambler::headerSize)},
        {"truncated", Scrambler::Bytes(good.begin(), good.end() - 1)},
        {"one byte too many",
         [&] {
             auto b = good;
             b.push_back(0);
             return b;
         }()},
        {"wrong tag", flipped(0)},
        {"wrong length", flipped(4)},
        {"wrong checksum", flipped(9)},
        {"changed payload", flipped(200)},
        {"plain JPEG", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0}},
    };
    for (const Case& c : cases)
    {
        Scrambler::Bytes plain{9};
        EXPECT_FALSE(Scrambler::restore(c.bytes, plain)) << c.what;
        EXPECT_TRUE(plain.empty()) << c.what;
    }
}

// The ending must come last and have something before it; otherwise the result is an empty string.
TEST(Scrambler, PlainPathDropsOnlyTheEnding)
{
    EXPECT_EQ(Scrambler::plainPath("../Data/a/room_background_3.jpg.vqy"), "../Data/a/room_background_3.jpg");
    EXPECT_EQ(Scrambler::plainPath("x_normal.png.vqy"), "x_normal.png");
    EXPECT_EQ(Scrambler::plainPath("room.jpg"), "");
    EXPECT_EQ(Scrambler::plainPath(".vqy"), "");
    EXPECT_EQ(Scrambler::plainPath("a.vqy.jpg"), "");
}

class ScramblerFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = tempPathForTest("qw_scrambler_");
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    static void write(const fs::path& path, const Scrambler::Bytes& bytes)
    {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static Scrambler::Bytes read(const fs::path& path)
    {
        std::ifstream file(path, std::ios::binary);
        return Scrambler::Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    fs::path m_folder;
};

TEST_F(ScramblerFile, RestoresThePlainFileBesideTheScrambledOne)
{
    const fs::path plain = m_folder / "room_background_1.jpg";
    const Scrambler::Bytes bytes = pattern(3000, 1);
    write(plain, bytes);
    ASSERT_TRUE(Scrambler::scrambleFile(plain.string()));
    // With the original still there, the read below would succeed even if restoreFile wrote
    // nothing.
    fs::remove(plain);

    ASSERT_TRUE(Scrambler::restoreFile(plain.string() + ".vqy"));
    EXPECT_EQ(read(plain), bytes);
    EXPECT_TRUE(fs::exists(plain.string() + ".vqy"));
}

TEST_F(ScramblerFile, DamagedOrMissingFilesLeaveNoPlainFile)
{
    const fs::path plain = m_folder / "bg.jpg";
    Scrambler::Bytes scrambled = Scrambler::scramble(pattern(800, 2));
    scrambled.resize(scrambled.size() / 2);
    write(plain.string() + ".vqy", scrambled);

    EXPECT_FALSE(Scrambler::restoreFile(plain.string() + ".vqy"));
    EXPECT_FALSE(fs::exists(plain));
    EXPECT_FALSE(Scrambler::restoreFile((m_folder / "missing.jpg.vqy").string()));
    EXPECT_FALSE(fs::exists(m_folder / "missing.jpg"));
    // A path without the ending would name the scrambled file itself as the target.
    write(m_folder / "plain.jpg", pattern(10, 3));
    EXPECT_FALSE(Scrambler::restoreFile((m_folder / "plain.jpg").string()));
    EXPECT_EQ(read(m_folder / "plain.jpg"), pattern(10, 3));
}
} // namespace

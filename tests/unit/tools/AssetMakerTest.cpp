// assetmaker draws each picture in the frame layout its animation file
// gives: a frame size it cannot hold is refused, never wrapped into a small
// one that draws.

#include "TestFiles.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace
{
namespace fs = std::filesystem;

const fs::path dataDir = fs::path(QW_TEST_FIXTURES).parent_path().parent_path() / "Data";

TEST(AssetMakerTest, AFrameSizeTooLargeForAnIntIsRefused)
{
#ifndef QW_ASSETMAKER
    GTEST_SKIP() << "this build draws no pictures";
#else
    const TempFolder scratch("qw_assetmaker");
    const fs::path& root = scratch.path();
    const fs::path items = root / "textures" / "itemObjects";
    const std::string original = readFile(dataDir / "textures" / "itemObjects" / "itemObject13.vqa");
    const std::string committedSize = "\"FrameSize\": \"64,64\"";
    ASSERT_NE(original.find(committedSize), std::string::npos);

    const struct
    {
        const char* size;
        bool drawn;
    } cases[] = {
        {"64,64", true},
        {" 64, 64", true},
        // Wrapped to 32 bits, each would read as 64.
        {"4294967360,64", false},
        {"64, 4294967360", false},
        {"x,64", false},
    };
    for (const auto& c : cases)
    {
        fs::remove_all(root);
        fs::create_directories(items);
        std::string text = original;
        text.replace(text.find(committedSize), committedSize.size(), std::string("\"FrameSize\": \"") + c.size + "\"");
        std::ofstream(items / "itemObject13.vqa") << text;
        const fs::path log = root / "assetmaker.log";
        const int status = std::system(
            (std::string(QW_ASSETMAKER) + " " + root.string() + " items/itemObject13 >" + log.string() + " 2>&1")
                .c_str());
        const std::string said = readFile(log);
        ASSERT_TRUE(WIFEXITED(status)) << c.size;
        EXPECT_EQ(WEXITSTATUS(status) == 0, c.drawn) << c.size << ": " << said;
        EXPECT_EQ(fs::exists(items / "itemObject13.png"), c.drawn) << c.size;
        if (!c.drawn)
        {
            EXPECT_NE(said.find("bad frame layout"), std::string::npos) << c.size << ": " << said;
        }
    }
#endif
}
} // namespace

// The file names the map controller derives; no picture is loaded here.

#include "MapController.hpp"

#include <gtest/gtest.h>

namespace
{
using Layer = MapController::LayerDrawable;

// The folder depends on a marker found inside the name, while the number and the extension play no
// part. A name without a special marker, even an empty one, falls back to the plain bricks folder.
TEST(MapControllerNamesTest, BrickFolderFollowsTheName)
{
    // In the last row floor comes first in the name but ceiling wins, so the order of the rules
    // decides, not the position in the text.
    const std::pair<const char*, const char*> cases[] = {
        {"room_brick_std_7.png", "../Data/textures/map/bricks/"},
        {"room_brick_floor_2.png", "../Data/textures/map/bricks_floor/"},
        {"room_brick_ceiling_11.png", "../Data/textures/map/bricks_ceiling/"},
        {"room_brick_column_3.png", "../Data/textures/map/bricks_column/"},
        {"room_brick_cave_left_4.png", "../Data/textures/map/bricks_cave/"},
        {"old_room_brick_cave_x", "../Data/textures/map/bricks_cave/"}, // anywhere in the name
        {"room_brick_0.png", "../Data/textures/map/bricks/"},
        {"", "../Data/textures/map/bricks/"},
        // The first rule that matches wins.
        {"room_brick_floor_room_brick_ceiling_1.png", "../Data/textures/map/bricks_ceiling/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Layer::brickFolder(c.first), c.second) << c.first;
}

TEST(MapControllerNamesTest, NormalMapNames)
{
    // The suffix goes in before the last dot, so "a.b.png" keeps its inner dot. Without a dot
    // there is no place for it and the name comes back unchanged.
    const std::pair<const char*, const char*> lastDot[] = {
        {"room_brick_std_7.png", "room_brick_std_7_normal.png"},
        {"room_background_3.jpg", "room_background_3_normal.jpg"},
        {"a.b.png", "a.b_normal.png"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& c : lastDot)
        EXPECT_EQ(Layer::normalMapName(c.first), c.second) << c.first;

    // Rear-detail pictures: at the first ".png"; a name without one stays
    // as it is instead of failing.
    const std::pair<const char*, const char*> firstPng[] = {
        {"rear_detail_roof.png", "rear_detail_roof_normal.png"},
        {"x.png.png", "x_normal.png.png"},
        {"rear_detail_roof.tga", "rear_detail_roof.tga"},
        {"rear_detail_roof", "rear_detail_roof"},
        {"", ""},
    };
    for (const auto& c : firstPng)
        EXPECT_EQ(Layer::detailNormalMapName(c.first), c.second) << c.first;
}

TEST(MapControllerNamesTest, AnimationFiles)
{
    // Numbered files are padded to two digits, so 1 becomes "01". The named files are not one
    // closed range: 31 has a name of its own, while 32 and 36 on the far side of it are numbered
    // again.
    const std::pair<std::int32_t, const char*> items[] = {
        {1, "itemObject01.vqa"},
        {30, "itemObject30.vqa"},
        {31, "itemObject_GameOver.vqa"},
        {32, "itemObject32.vqa"},
        {36, "itemObject36.vqa"},
        {37, "itemObject_Lever.vqa"},
        {38, "itemObject_MegaImmunity.vqa"},
        {39, "itemObject_Teleporter.vqa"},
        {40, "itemObject_PowerUp_extraLife.vqa"},
        {43, "itemObject_PowerUp_increaseHealth2.vqa"},
        {47, "itemObject_PowerUp_reductionJump.vqa"},
        {50, "itemObject_PowerUp_surprise.vqa"},
        {51, "itemObject_PowerUp_strength.vqa"},
    };
    // The prefix is made a std::string because two character pointers cannot be joined with a plus
    // sign.
    for (const auto& c : items)
        EXPECT_EQ(MapController::itemAnimationPath(c.first), std::string("../Data/textures/itemObjects/") + c.second)
            << c.first;

    // Block numbers are padded to three digits, unlike the two used for items.
    EXPECT_EQ(MapController::blockAnimationPath(1), "../Data/textures/blocks/block001.vqa");
    EXPECT_EQ(MapController::blockAnimationPath(51), "../Data/textures/blocks/block051.vqa");
}

TEST(MapControllerNamesTest, SpriteSheetFileIsCutBeforeTheFirstPng)
{
    // The cut falls before the letters "png", not before the dot, so the dot stays and "json" is
    // appended to it.
    EXPECT_EQ(MapController::spriteSheetPath("rear_detail_roof.png"),
              "../Data/textures/map/rear_detail/rear_detail_roof.json");
    // Here "png" already matches at position 0, so nothing of the name is left in front of "json".
    EXPECT_EQ(MapController::spriteSheetPath("pngs.png"), "../Data/textures/map/rear_detail/json");
    // With no "png" to cut at, the whole name is kept and "json" follows it directly.
    EXPECT_EQ(MapController::spriteSheetPath("sheet.tga"), "../Data/textures/map/rear_detail/sheet.tgajson");
}
} // namespace

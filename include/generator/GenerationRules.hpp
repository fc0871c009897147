#ifndef QUARROWIND_GENERATIONRULES_HPP
#define QUARROWIND_GENERATIONRULES_HPP

#include "CastleGrid.hpp"
#include "ItemType.hpp"

#include <SFML/System/Vector2.hpp>

#include <cstdint>

// The numbers the castle generator's rules are made of, step by step.
// Changing one changes which castle a seed gives.
namespace GenerationRules
{
// A whole-number range, both ends included.
struct Range
{
    int first;
    int last;
};

// ------------------------------------------------------------ every step

// The cells a random room is drawn from: the only ones that can be rooms.
constexpr int FirstRoomX = 3;
constexpr int LastRoomX = 29;
constexpr int FirstRoomY = 3;
constexpr int LastRoomY = 25;

// No object, no lock, no item behind a lock.
constexpr std::int32_t NoCode = 0;

// Neighbours by Direction: 1 top, 2 right, 3 down, 4 left.
constexpr int SideX[5] = {0, 0, 1, 0, -1};
constexpr int SideY[5] = {0, -1, 0, 1, 0};

// The cell's exit on that side (a Direction).
inline std::int32_t exitOn(const CastleCell& cell, std::int32_t side)
{
    switch (side)
    {
    case Direction::Top: return cell.typeExitTop;
    case Direction::Right: return cell.typeExitRight;
    case Direction::Down: return cell.typeExitDown;
    default: return cell.typeExitLeft;
    }
}

// A lock of the chain, opened by the item of its own code.
inline bool isChainLock(std::int32_t lock)
{
    return lock >= LockCode::FirstChain && lock <= LockCode::LastChain;
}

// ------------------------------------------------------------ how long a rule tries

// Draws one redraw loop may take before its rule gives up on the maze.
constexpr int MaxRedraws = 200000;
// Start rooms the ring placement tries on one maze.
constexpr int MaxRingAttempts = 1000;
// Mazes one generation may carve before it gives up.
constexpr int MaxMazes = 50;
// Layouts one generation tries when a room cannot hold an object the castle
// needs.
constexpr int MaxBuildAttempts = 20;
// Nodes a free-spot search picks, skipped ones included, and boxes it
// tries that do not fit, before it gives up.
constexpr int MaxSpotDraws = 20000;
constexpr int MaxSpotFailures = 100;

// ------------------------------------------------------------ the maze

// The block that resetGrid leaves Outside for the walker to carve into.
constexpr int OutsideFirst = 2;
constexpr int OutsideLastX = 30;
constexpr int OutsideLastY = 26;
// The ring around the castle.
constexpr int BorderFirst = 1;
constexpr int BorderLastX = CastleGrid::Width - 1;
constexpr int BorderLastY = CastleGrid::Height - 1;
// Where the walker starts: offset plus a draw in 0..span, odd cells only.
constexpr int WalkerStartOffset = 4;
constexpr int WalkerStartSpanX = 23;
constexpr int WalkerStartSpanY = 19;
// Where a stuck walker jumps to, drawn the same way.
constexpr int JumpOffset = 2;
constexpr int JumpSpanX = 28;
constexpr int JumpSpanY = 24;
// Walker steps, two cells at a time: 1 left, 2 down, 3 right, 4 up.
constexpr int FirstWalkStep = 1;
constexpr int LastWalkStep = 4;
constexpr int WalkX[5] = {0, -2, 0, 2, 0};
constexpr int WalkY[5] = {0, 0, 2, 0, -2};
// Stuck steps in a row that end the walk.
constexpr int StuckLimit = 400;
// The door gap positions a passage draws: 1 to 3, from left or top.
constexpr int FirstDoor = 1;
constexpr int LastDoor = 3;

// ------------------------------------------------------------ the key chain

// The chain records, one per chain item.
constexpr int ChainRecords = 8;
// Of the five shards, this many lie behind chain locks; the rest lie free.
constexpr int LockedShards = 3;
// Locks 1 to 6 (the potions and books) may guard a shard; the weapons never.
constexpr std::int32_t LastShardGuard = 6;
// The difficulty sum: how deep the shards lie in both chains.
constexpr int LowestSum = 3;
constexpr int HighestSum = 8;

// ------------------------------------------------------------ the placements

// The exit room is a vertical corridor room of this column.
constexpr unsigned ExitColumn = 29;
constexpr int KillPassages = 30;
constexpr int LeverPassages = 20;
constexpr int TeleporterPairs = 12;
// Chance in percent that a scattered item is not named on the pause map.
constexpr int HidePercent = 20;

// The items scattered into free rooms, in this order.
struct Scattered
{
    std::int32_t object;
    int count;
    bool mayHide;
};
constexpr Scattered ScatteredItems[] = {
    {ItemType::Treasure, 1, false},      {ItemType::Torch, 35, true},        {ItemType::Jumper, 10, true},
    {ItemType::MagnetBattery, 30, true}, {ItemType::MegaImmunity, 15, true},
};

// ------------------------------------------------------------ the room's measures

// In pixels of the 1920 x 1080 room; a node's position is its top-left corner.
constexpr int RoomWidth = 1920;
constexpr int WallThickness = 40;
constexpr int FloorY = 1040;
constexpr int RightWallX = RoomWidth - WallThickness;
constexpr int SideWallHeight = 1060;
// The gaps of the doors: the floor's is narrower than the others.
constexpr int FloorGapWidth = 75;
constexpr int DoorGapWidth = 100;
// Where a gap starts, by the exit's door position 1 to 3.
constexpr int FloorGaps[3] = {200, 910, 1620}; // floor and ceiling
constexpr int SideGaps[3] = {140, 460, 940};
// The ledge under a ceiling gap, centred on it, and the one under a side
// door at positions 1 and 2.
constexpr int CeilingLedgeY = 120;
constexpr int CeilingLedgeWidth = 140;
constexpr int CeilingLedgeOverhang = (CeilingLedgeWidth - DoorGapWidth) / 2;
constexpr int SideLedgeWidth = 80;
constexpr int LastDoorWithLedge = 2;
// The lock block in its door, by the door position.
constexpr int TopLockX[3] = {218, 928, 1638};
constexpr int TopLockY = 20;
constexpr int RightLockX = 1836;
constexpr int DownLockX[3] = {198, 908, 1618};
constexpr int DownLockY = 970;
constexpr int LeftLockX = 20;
constexpr int SideLockY[3] = {155, 475, 955};

// The box an object or block must fit, the teleporter's, the node written
// for either, and the player's start.
inline const sf::Vector2i ObjectBox(78, 64);
inline const sf::Vector2i TeleporterBox(142, 64);
inline const sf::Vector2i NodeSize(64, 64);
inline const sf::Vector2i PlayerSize(40, 64);

// ------------------------------------------------------------ free spots

// How far in from a tile's ends a box may stand: the floor keeps clear of
// its door gap.
constexpr int FloorMargin = 75;
constexpr int TileMargin = 10;
// A box stands this far above its tile, and is moved this far right once it
// fits.
constexpr int SpotClearance = 2;
constexpr int SpotShiftX = 3;
// Where a tile that bears a box may lie (y at most FloorY): blocks take the
// wide bounds, objects, the teleporter and the player the narrow ones.
struct SupportBounds
{
    int lastX;
    int firstY;
};
constexpr SupportBounds WideSupport = {1845, 70};
constexpr SupportBounds NarrowSupport = {1880, 130};
// Counting the free spots of a template: the tiles inside the walls wider
// than a node, one spot every SpotSpacing pixels, the box raised SpotRise
// above the tile.
constexpr int CountedFirstX = 41;
constexpr int CountedLastX = 1879;
constexpr int CountedFirstY = 41;
constexpr int CountedLastY = FloorY;
constexpr int CountedMinWidth = 64;
constexpr int SpotSpacing = 70;
constexpr int SpotRise = 66;

// ------------------------------------------------------------ lighting

// The lighting level of a room that must be well lit (the start room, the
// kill-lock passages), of a room holding a torch, and the level that is
// drawn when the room is built.
constexpr std::uint8_t BrightestLight = 3;
constexpr std::uint8_t TorchLight = 2;
constexpr std::uint8_t UndrawnLight = 99;
// The drawn level: a percent draw up to upTo gives level.
struct LightingShare
{
    int upTo;
    std::uint8_t level;
};
constexpr LightingShare LightingShares[] = {{49, 3}, {80, 2}, {100, 1}};

// ------------------------------------------------------------ enemies

// With half the free spots at most MaxHalfForSpread, the total is drawn
// from half - EnemySpread to half; roomier rooms draw BigRoomEnemies.
constexpr int MaxHalfForSpread = 18;
constexpr int EnemySpread = 6;
constexpr Range BigRoomEnemies = {10, 18};
// A kill-lock room: a draw of 0 or 1 picks one of these.
constexpr int KillRoomEnemies[2] = {6, 4};
// Chance in percent of mutants (and, outside kill-lock rooms, immortals),
// 1 to the most of each.
constexpr int MutantPercent = 40;
constexpr int MaxMutants = 2;
constexpr int MaxImmortals = 2;

// ------------------------------------------------------------ power-ups

// Every room gets EveryRoomPowerUp; rooms with more free spots than
// RoomyRoom also get the five RoomyPowerUps, then each of PowerUpChances by
// its own draw, then killEnemies (except in kill-lock rooms).
constexpr int RoomyRoom = 16;
constexpr std::int32_t EveryRoomPowerUp = ItemType::PowerUpIncreaseJump;
constexpr std::int32_t RoomyPowerUps[] = {ItemType::PowerUpSurprise, ItemType::PowerUpReductionJump,
                                          ItemType::PowerUpReductionSpeed, ItemType::PowerUpLoseLife,
                                          ItemType::PowerUpStrength};
struct PowerUpChance
{
    std::int32_t code;
    int percent;
    int count; // how many one draw gives
};
constexpr PowerUpChance PowerUpChances[] = {
    {ItemType::PowerUpImmunity, 80, 1},        {ItemType::PowerUpIncreaseHealth, 70, 2},
    {ItemType::PowerUpIncreaseHealth2, 50, 1}, {ItemType::PowerUpGhostPower, 5, 1},
    {ItemType::PowerUpExtraLife, 25, 1},
};
constexpr int KillEnemiesPercent = 40;

// ------------------------------------------------------------ movable blocks

// A room with at least FewestSpotsForBlocks free spots gets one block per
// SpotsPerBlock of them, and never fewer than FewestBlocks.
constexpr int FewestSpotsForBlocks = 2;
constexpr float SpotsPerBlock = 2.5f;
constexpr int FewestBlocks = 2;

// ------------------------------------------------------------ the room file

constexpr int GenericBackgrounds = 20;
constexpr int AudioThemes = 15;
constexpr int EnemyKinds = 13;
constexpr int CaveTextures = 8;
// The brick families a room draws three different images of, in this order.
struct BrickFamily
{
    std::int32_t count; // images of the family
    const char* prefix;
};
constexpr BrickFamily BrickFamilies[] = {
    {40, "room_brick_std_"}, {22, "room_brick_ceiling_"}, {26, "room_brick_floor_"}, {23, "room_brick_column_"}};
} // namespace GenerationRules

#endif

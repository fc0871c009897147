#include "RoomProgress.hpp"

#include "CastleGrid.hpp"
#include "Category.hpp"
#include "GameProgress.hpp"
#include "ItemType.hpp"
#include "Map.hpp"

#include <algorithm>
#include <iostream>

namespace
{
struct DropRules
{
    bool itemsTaken = false;
    bool lockRemoved = false;
    bool extraLifeTaken = false;
    bool jumpersHidden = false;

    bool drops(const Map::Node& node) const
    {
        if (node.type == Category::Item)
            return (itemsTaken && node.subType <= ItemType::MegaImmunity)
                   || (extraLifeTaken && node.subType == ItemType::PowerUpExtraLife)
                   || (jumpersHidden && node.subType == ItemType::Jumper);
        if (node.type == Category::Block)
            return lockRemoved && node.subType >= ItemType::FirstInventoryItem
                   && node.subType <= ItemType::LastInventoryItem;
        return false;
    }
};
} // namespace

namespace RoomProgress
{
void apply(Map& map)
{
    // A file that did not parse names no room: the castle and the run keep
    // what they hold.
    if (!map.parsed)
        return;
    CastleCell* cell = castleGrid.find(map.room.x, map.room.y);
    if (!cell)
        std::cerr << "Map Parse: room " << map.room.x << ":" << map.room.y << " lies outside the castle" << std::endl;

    GameProgress::immortalBudget = map.npcInmortal;

    DropRules drop;
    if (cell)
    {
        GameProgress::killAllUnlocksExit = cell->blockedExit != 0 && cell->typeBlock == LockCode::KillAll;
        if (cell->killedEnemies < map.npcTotal)
            map.npcTotal = static_cast<std::uint8_t>(map.npcTotal - cell->killedEnemies);
        else
            map.npcCount = map.npcTotal = 0;
        GameProgress::mutantBudget =
            map.npcMutant > cell->killedMutants ? static_cast<std::uint8_t>(map.npcMutant - cell->killedMutants) : 0;
        drop.itemsTaken = cell->itemTaken != 0;
        drop.lockRemoved = cell->blockRemoved != 0;
        drop.extraLifeTaken = cell->extraLifeTaken != 0;
        drop.jumpersHidden = GameProgress::jumpersHidden;
        if (map.npcTotal == 0 && cell->blockedExit != 0 && cell->typeBlock == LockCode::KillAll)
        {
            // A kill-all room whose enemies are all dead stays open.
            drop.lockRemoved = true;
            cell->blockedExit = 0;
            cell->typeBlock = LockCode::None;
            cell->mutantEnemies = 0;
            cell->inmortalEnemies = 0;
        }
        if (!cell->visited)
        {
            cell->visited = 1;
            ++GameProgress::roomsVisited;
            GameProgress::experienceDirty = true;
        }
        cell->current = 1;
        cell->roomVariant = map.roomVariant;
    }

    if (map.hasTeleportTarget)
        GameProgress::teleportTarget = map.teleportTarget;

    map.nodes.erase(
        std::remove_if(map.nodes.begin(), map.nodes.end(), [&drop](const Map::Node& node) { return drop.drops(node); }),
        map.nodes.end());
}
} // namespace RoomProgress

#include "KeyChainPlanner.hpp"

#include "Assert.hpp"
#include "GenerationRules.hpp"
#include "ItemType.hpp"

#include <utility>

using namespace GenerationRules;

namespace
{
const char* const EnglishLabels[] = {" Easy", " Normal", " Medium", " Hard", " Legend", " Insane"};
// Windows-1252, like every text of the game.
const char* const SpanishLabels[] = {" F\xe1"
                                     "cil",
                                     " Normal",
                                     " Medio",
                                     " Dif\xed"
                                     "cil",
                                     " Leyenda",
                                     " Locura"};
} // namespace

KeyChainPlanner::KeyChainPlanner(KeyChainPlan& plan, std::vector<HeaderDataRecord>& objectives, std::mt19937& engine,
                                 bool english)
    : m_plan(plan)
    , m_objectives(objectives)
    , m_draw(engine)
    , m_english(english)
{
}

bool KeyChainPlanner::buildKeyChain()
{
    m_plan.keyChain.clear();
    shuffleChainOrder();
    std::vector<KeyChainRecord>& chain = m_plan.keyChain;
    const std::vector<std::int32_t>& order = m_plan.chainOrder;
    const std::size_t count = order.size();
    for (std::size_t i = 0; i < count; ++i)
        chain.push_back({order[i], i + 1 < count ? order[i + 1] : NoCode, NoCode});
    chain.push_back({NoCode, order[0], NoCode});

    // One allowance for every redraw of the chain.
    RandomDraw::Budget budget;
    if (!startSecondChain(budget))
        return false;
    chain.push_back({LockCode::TempleDoor, ItemType::ExitKey, NoCode});
    return addShards(budget);
}

void KeyChainPlanner::shuffleChainOrder()
{
    std::vector<std::int32_t>& order = m_plan.chainOrder;
    order.clear();
    for (std::int32_t item = LockCode::FirstChain; item <= LockCode::LastChain; ++item)
        order.push_back(item);
    const int count = static_cast<int>(order.size());
    // The draw has one outcome more than the list has slots; the modulo folds it back.
    for (int i = 1; i < count; ++i)
    {
        const int j = m_draw(0, count) % (i + 1);
        if (j != i)
            std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(j)]);
    }
}

bool KeyChainPlanner::startSecondChain(RandomDraw::Budget& budget)
{
    do
    {
        if (!budget.spend())
            return false;
        m_plan.secondFreeItem = m_draw(LockCode::FirstChain, LockCode::LastChain);
    } while (m_plan.secondFreeItem == m_plan.chainOrder[0]);
    for (KeyChainRecord& record : m_plan.keyChain)
        if (record.item == m_plan.secondFreeItem)
        {
            record.item = NoCode; // the first chain ends here
            break;
        }
    m_plan.keyChain.push_back({NoCode, m_plan.secondFreeItem, NoCode});
    return true;
}

bool KeyChainPlanner::addShards(RandomDraw::Budget& budget)
{
    std::vector<KeyChainRecord>& chain = m_plan.keyChain;
    int freeShardA = 0;
    int freeShardB = 0;
    do
    {
        if (!budget.spend())
            return false;
        freeShardA = m_draw(ItemType::FirstShard, ItemType::LastShard);
        freeShardB = m_draw(ItemType::FirstShard, ItemType::LastShard);
    } while (freeShardA == freeShardB);
    for (std::int32_t shard = ItemType::FirstShard; shard <= ItemType::LastShard; ++shard)
    {
        if (shard == freeShardA || shard == freeShardB)
        {
            chain.push_back({NoCode, NoCode, shard});
            continue;
        }
        // Only the potions and books guard a shard, never the weapons.
        std::size_t index = 0;
        do
        {
            if (!budget.spend())
                return false;
            index = static_cast<std::size_t>(m_draw(0, static_cast<int>(chain.size()) - 1));
        } while (chain[index].lock < LockCode::FirstChain || chain[index].lock > LastShardGuard
                 || chain[index].extra != NoCode);
        chain[index].extra = shard;
    }
    return true;
}

int KeyChainPlanner::computeDifficulty()
{
    const std::vector<KeyChainRecord>& chain = m_plan.keyChain;
    GAME_ASSERT(chain.size() >= static_cast<std::size_t>(ChainRecords));
    const auto holdsShard = [&chain](int i) { return ItemType::isShard(chain[static_cast<std::size_t>(i)].extra); };

    Depths depths;
    while (depths.second < ChainRecords && chain[static_cast<std::size_t>(depths.second)].lock != m_plan.secondFreeItem)
        ++depths.second;
    GAME_ASSERT(depths.second < ChainRecords);

    // How deep the player digs into each chain for the last shard it holds.
    for (int i = depths.second; i < ChainRecords; ++i)
        if (holdsShard(i))
        {
            ++depths.shardsInSecond;
            depths.secondDepth = i - depths.second + 1;
        }
    if (depths.shardsInSecond < LockedShards)
    {
        int seen = 0;
        for (int i = 0; i < ChainRecords && depths.firstDepth == 0; ++i)
            if (holdsShard(i) && ++seen == LockedShards - depths.shardsInSecond)
                depths.firstDepth = i + 1;
    }
    const int sum = depths.firstDepth + depths.secondDepth;
    GAME_ASSERT(sum >= LowestSum && sum <= HighestSum);
    const char* const* labels = m_english ? EnglishLabels : SpanishLabels;
    m_plan.difficultyText = std::to_string(sum - LowestSum + 1) + labels[sum - LowestSum];
    listObjectives(depths);
    return sum;
}

void KeyChainPlanner::listObjectives(const Depths& depths)
{
    m_objectives.clear();
    for (const KeyChainRecord& record : m_plan.keyChain)
    {
        HeaderDataRecord objective;
        objective.shown = isChainLock(record.lock) ? 0 : 1;
        if (depths.shardsInSecond == LockedShards && record.item == m_plan.chainOrder[0])
            objective.shown = 0;
        if (depths.shardsInSecond == 0 && record.item == m_plan.secondFreeItem)
            objective.shown = 0;
        objective.item[0] = record.lock;
        objective.item[1] = record.item;
        objective.item[2] = record.extra;
        m_objectives.push_back(objective);
    }
    // The chain records the player must open to reach every shard.
    for (int i = 0; i < depths.firstDepth; ++i)
        m_objectives[static_cast<std::size_t>(i)].shown = 1;
    for (int i = depths.second; i < depths.second + depths.secondDepth; ++i)
        m_objectives[static_cast<std::size_t>(i)].shown = 1;
}

void KeyChainPlanner::collectHeaderPositions(const CastleGrid& grid, sf::Vector2u exitRoom,
                                             std::vector<HeaderDataRecord>& objectives,
                                             const std::function<void()>& drain)
{
    const sf::Vector2i unplaced;
    for (unsigned y = FirstRoomY; y <= LastRoomY + 1; ++y)
    {
        for (unsigned x = FirstRoomX; x <= LastRoomX + 1; ++x)
        {
            const CastleCell& cell = grid[x][y];
            if (cell.typeCell != CellType::Room)
                continue;
            // An object is matched against the items, a lock against the lock.
            const bool object = cell.typeItemObject != NoCode;
            const std::int32_t code = object ? cell.typeItemObject : cell.typeBlock;
            if (code == NoCode)
                continue;
            const int firstSlot = object ? 1 : 0;
            const int lastSlot = object ? 2 : 0;
            bool placed = false;
            for (HeaderDataRecord& record : objectives)
            {
                for (int k = firstSlot; k <= lastSlot && !placed; ++k)
                    if (record.item[k] == code && record.pos[k] == unplaced)
                    {
                        record.pos[k] = sf::Vector2i(static_cast<int>(x), static_cast<int>(y));
                        placed = true;
                    }
                if (placed)
                    break;
            }
        }
        if (drain)
            drain();
    }
    HeaderDataRecord exit;
    exit.shown = 1;
    exit.item[0] = LockCode::CastleExit;
    exit.item[1] = ItemType::GameOver;
    exit.pos[0] = exit.pos[1] = sf::Vector2i(static_cast<int>(exitRoom.x), static_cast<int>(exitRoom.y));
    objectives.push_back(exit);
}

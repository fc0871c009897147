#ifndef QUARROWIND_KEYCHAINPLANNER_HPP
#define QUARROWIND_KEYCHAINPLANNER_HPP

#include "CastleGrid.hpp"
#include "RandomDraw.hpp"

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

// One link of the castle's lock-and-key chain.
struct KeyChainRecord
{
    std::int32_t lock = 0;  // LockCode; 0 for an item that lies free
    std::int32_t item = 0;  // what lies behind the lock (or free), 0 none
    std::int32_t extra = 0; // a second item behind the same lock (a shard)
};

// The chain as planned, before anything of it lies in the grid.
struct KeyChainPlan
{
    std::vector<KeyChainRecord> keyChain;
    std::vector<std::int32_t> chainOrder; // the item codes 1..8, shuffled
    std::int32_t secondFreeItem = 0;      // first item of the second chain
    std::string difficultyText;           // "3 Medium"
};

// Which lock guards which item: two chains of the eight chain items, the
// temple door before the exit key and the five shards, three of them behind
// potion or book locks. Then how deep the player must dig for the shards (the
// difficulty) and the objectives the pause screen lists.
class KeyChainPlanner
{
public:
    // The plan and the objectives are written in place.
    KeyChainPlanner(KeyChainPlan& plan, std::vector<HeaderDataRecord>& objectives, std::mt19937& engine,
                    bool english = true);

    // False when a redraw loop found nothing.
    bool buildKeyChain();
    // Sets the difficulty text and lists the objectives; returns the sum, 3..8.
    int computeDifficulty();

    // Once the rooms are built: where each objective's lock and items lie,
    // then the castle exit's record. drain is called after each row.
    static void collectHeaderPositions(const CastleGrid& grid, sf::Vector2u exitRoom,
                                       std::vector<HeaderDataRecord>& objectives,
                                       const std::function<void()>& drain = nullptr);

private:
    // Where the second chain starts among the chain records, how many shards
    // it holds, and how deep the last shard each chain needs lies (1-based).
    struct Depths
    {
        int second = 0;
        int shardsInSecond = 0;
        int firstDepth = 0;
        int secondDepth = 0;
    };

    // chainOrder: the items 1..8, shuffled.
    void shuffleChainOrder();
    // Draws secondFreeItem and cuts the first chain before its lock.
    bool startSecondChain(RandomDraw::Budget& budget);
    // Two shards lie free, three go behind potion and book locks.
    bool addShards(RandomDraw::Budget& budget);
    void listObjectives(const Depths& depths);

    KeyChainPlan& m_plan;
    std::vector<HeaderDataRecord>& m_objectives;
    RandomDraw m_draw;
    bool m_english;
};

#endif

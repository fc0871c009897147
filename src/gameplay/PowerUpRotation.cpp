/*
 * Cycles the timed power-ups of a room between a shown and a hidden phase, driven by one
 * countdown. Entries are collected by add(); update() then runs the countdown and, when it drops
 * below zero, either spawns the front entries or queues a command that takes the spawned nodes
 * away. After a showing the list is reordered, so the next showing starts from other entries at
 * other places. Kinds, times and places live in the one list that these steps share.
 */
#include "PowerUpRotation.hpp"

#include "Category.hpp"
#include "CommandQueue.hpp"
#include "GameProgress.hpp"
#include "ItemType.hpp"
#include "Node.hpp"
#include "Util.hpp"

#include <algorithm>
#include <utility>

void PowerUpRotation::seedRandom(std::uint32_t seed)
{
    Util::Random::seed(seed);
}

void PowerUpRotation::add(const Map::Node& node)
{
    PowerUp entry;
    entry.node = node;
    entry.category = Category::Item;
    entry.subType = node.subType;
    // With a draw of 0.5 the entry stays for 15 + 10 * 0.5 = 20 seconds.
    entry.duration = 15.f + 10.f * Util::Random::value(0.f, 1.f);
    m_itemsPowerUp.push_back(entry);
}

void PowerUpRotation::update(float dt, const SpawnFunction& spawn, CommandQueue& queue)
{
    m_powerUpTimer -= dt;
    // The countdown runs on while the list is empty, so the first entry added later can be shown
    // at the next update.
    if (m_itemsPowerUp.empty() || m_powerUpTimer >= 0.f)
        return;
    if (m_powerUpsShown)
        hide(queue);
    else
        show(spawn);
}

void PowerUpRotation::show(const SpawnFunction& spawn)
{
    const std::size_t count = m_itemsPowerUp.size();
    std::size_t shown = 1;
    if (count == 2)
        shown = static_cast<std::size_t>(Util::Random::value(1, 2));
    else if (count >= 3)
        shown = static_cast<std::size_t>(Util::Random::value(1, 3));
    for (std::size_t i = 0; i < shown; ++i)
        spawn(m_itemsPowerUp[i].node);
    // The last spawned entry sets the time for the whole group: with two shown, that is entry 1.
    // Read it before shuffle(), which moves the entries.
    m_powerUpTimer = m_itemsPowerUp[shown - 1].duration;
    m_powerUpsShown = true;
    shuffle();
}

void PowerUpRotation::hide(CommandQueue& queue)
{
    queue.push(makeRemovalCommand());
    m_powerUpTimer = HiddenSeconds;
    m_powerUpsShown = false;
    if (GameProgress::extraLifeTakenInRoom)
    {
        // Taken once, the extra life does not come back in this room.
        GameProgress::extraLifeTakenInRoom = false;
        // If this empties the list, update() returns early until add() is called again.
        m_itemsPowerUp.erase(std::remove_if(m_itemsPowerUp.begin(), m_itemsPowerUp.end(),
                                            [](const PowerUp& e) { return e.subType == ItemType::PowerUpExtraLife; }),
                             m_itemsPowerUp.end());
    }
}

void PowerUpRotation::shuffle()
{
    const std::size_t count = m_itemsPowerUp.size();
    if (count < 2)
        return;
    for (std::size_t i = 1; i < count; ++i)
    {
        const auto r = static_cast<std::size_t>(Util::Random::value(0, static_cast<int>(count)));
        const std::size_t j = r % (i + 1);
        if (j != i)
            std::swap(m_itemsPowerUp[i], m_itemsPowerUp[j]);
    }
    // Only the places move on; each entry keeps its kind, size and time.
    const sf::Vector2f first = m_itemsPowerUp.front().node.position;
    // Places A, B, C become B, C, A.
    for (std::size_t i = 0; i + 1 < count; ++i)
        m_itemsPowerUp[i].node.position = m_itemsPowerUp[i + 1].node.position;
    m_itemsPowerUp.back().node.position = first;
}

Command PowerUpRotation::makeRemovalCommand()
{
    Command command;
    command.category = Category::Item;
    command.action = [](Node& node, float) {
        if (!ItemType::isTimedPowerUp(node.getSubType()))
            return;
        Notification died = Notification::node(Notification::NodeAction::Died);
        died.payload.node.category = Category::Item;
        died.payload.node.subType = RemovedSubType;
        const CollisionWorld::Body* body = node.getCollisionBody();
        died.payload.node.position = body ? body->getCentre() : node.getWorldPosition();
        node.notify(died);
    };
    return command;
}

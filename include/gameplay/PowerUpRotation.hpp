#ifndef QUARROWIND_POWERUPROTATION_HPP
#define QUARROWIND_POWERUPROTATION_HPP

#include "Command.hpp"
#include "Map.hpp"

#include <cstdint>
#include <functional>
#include <vector>

class CommandQueue;

// The timed power-ups of a room: they are not placed with the room but shown
// one to three at a time, taken away again, and after a pause shown as
// another shuffled group at other places. Pure logic: the power-up nodes are
// made through the spawn function and removed through a queued command.
class PowerUpRotation
{
public:
    struct PowerUp
    {
        Map::Node node;
        std::uint32_t category = 0;
        std::int32_t subType = 0;
        float duration = 0.f; // on screen, when it is the last of its group
    };

    using SpawnFunction = std::function<void(const Map::Node&)>;

    static constexpr float HiddenSeconds = 15.f;
    static constexpr std::int32_t RemovedSubType = 650; // tells the sounds why it died

    // Appends a power-up; its time on screen (15 to 25 s) is drawn now.
    void add(const Map::Node& node);

    // Counts down and, when the time is up, shows the next group or queues
    // the removal of the group on screen.
    void update(float dt, const SpawnFunction& spawn, CommandQueue& queue);

    // Shuffles the entries, then moves every entry to the next one's place.
    void shuffle();

    // Takes away every power-up node still in the room.
    static Command makeRemovalCommand();

    const std::vector<PowerUp>& getEntries() const { return m_itemsPowerUp; }
    // Seconds until the group is next shown or taken away.
    float getTimer() const { return m_powerUpTimer; }
    // A group is in the room now.
    bool isShown() const { return m_powerUpsShown; }

    // Seeds this file's generator (the groups, their times and the shuffle).
    static void seedRandom(std::uint32_t seed);

private:
    void show(const SpawnFunction& spawn);
    void hide(CommandQueue& queue);

    std::vector<PowerUp> m_itemsPowerUp;
    float m_powerUpTimer = HiddenSeconds;
    bool m_powerUpsShown = false;
};

#endif

#ifndef QUARROWIND_NODEHOOKS_HPP
#define QUARROWIND_NODEHOOKS_HPP

#include <cstdint>
#include <random>

// What a node's relay asks of the game that runs it: the lives left once a
// death has been counted, and what touching an item gives. A node asks the
// hooks of its scene; a scene given none, and a node in no scene, use the
// neutral ones: a death leaves a life in reserve and items give nothing.
class NodeHooks
{
public:
    // The pick-up code that sends nothing.
    static constexpr std::int32_t NoPickUp = 0;

    virtual ~NodeHooks() = default;

    // Asked after a player's death was counted: below 0 ends the run, 0 sounds
    // the last-life alarm.
    virtual std::int32_t livesLeft() const;
    // The pick-up code of an item type. A draw, where there
    // is one, comes from the generator.
    virtual std::int32_t pickUpCode(std::int32_t itemType, std::mt19937& generator) const;

    // The neutral hooks; they keep no state.
    static const NodeHooks& neutral();
};

#endif

#ifndef QUARROWIND_EXPERIENCE_HPP
#define QUARROWIND_EXPERIENCE_HPP

#include <cstdint>

// Experience: a value from 0 to 100 earned from what the run has achieved,
// and the upgrades of the band that a new value falls in.
namespace Experience
{
// From the inventory (main items, shards or the completed amulet) and the
// run's counts (blocks unlocked, kills, rooms cleaned and visited).
std::uint32_t value();

// Writes the upgrades of the one band that holds the value; fields that the
// band does not name keep what they hold.
void applyBand(std::uint32_t value);
} // namespace Experience

#endif

#include "GameHooks.hpp"

// Every test program runs with what the game's start-up installs.
namespace
{
const bool installed = (GameHooks::install(), true);
} // namespace

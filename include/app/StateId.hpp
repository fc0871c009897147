#ifndef QUARROWIND_STATEID_HPP
#define QUARROWIND_STATEID_HPP

#include <cstdint>

// Ids under which the screens are registered; 5 is unused.
enum class StateId : std::int32_t
{
    Title = 1,
    Menu = 2,
    Options = 3,
    Game = 4,
    Pause = 6,
    GameOver = 7,
    Console = 8,
};

#endif

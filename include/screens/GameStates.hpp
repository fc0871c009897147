#ifndef QUARROWIND_GAMESTATES_HPP
#define QUARROWIND_GAMESTATES_HPP

class StateStack;

// The states the game is made of, from the title to game over; the program
// hands this to its Game, which knows none of them.
namespace GameStates
{
void registerAll(StateStack& stack);
} // namespace GameStates

#endif

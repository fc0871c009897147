#ifndef QUARROWIND_GAMESTATES_HPP
#define QUARROWIND_GAMESTATES_HPP

class StateStack;

// The states the game is made of, from the title to game over; the program
// hands this to its Game, which knows none of them.
namespace GameStates
{
// Registers the factory of every screen under its StateId; the console's is
// the Game's own.
void registerAll(StateStack& stack);
} // namespace GameStates

#endif

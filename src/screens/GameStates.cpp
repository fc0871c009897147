/*
 * Ties the StateId values to the state classes behind them; this has to run before a screen pushes
 * one of these ids, as the menu does with Options and Game.
 */
#include "GameStates.hpp"

#include "GameOverState.hpp"
#include "GameState.hpp"
#include "MenuState.hpp"
#include "OptionsState.hpp"
#include "PauseState.hpp"
#include "StateStack.hpp"
#include "TitleState.hpp"

namespace GameStates
{
void registerAll(StateStack& stack)
{
    stack.registerState<TitleState>(StateId::Title);
    stack.registerState<MenuState>(StateId::Menu);
    stack.registerState<OptionsState>(StateId::Options);
    stack.registerState<GameState>(StateId::Game);
    stack.registerState<PauseState>(StateId::Pause);
    stack.registerState<GameOverState>(StateId::GameOver);
}
} // namespace GameStates

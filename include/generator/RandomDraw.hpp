#ifndef QUARROWIND_RANDOMDRAW_HPP
#define QUARROWIND_RANDOMDRAW_HPP

#include "Assert.hpp"
#include "GenerationRules.hpp"

#include <random>

// Every draw of the castle generator: a whole number in begin..end, both
// included, from the one engine a generation is seeded on. All parts draw
// through this, in a fixed order, so one seed gives one castle.
class RandomDraw
{
public:
    explicit RandomDraw(std::mt19937& engine);

    // Inline: the maze and the free-spot searches draw in their inner loops.
    int operator()(int begin, int end)
    {
        GAME_ASSERT(begin <= end);
        std::uniform_int_distribution<int> distribution(begin, end);
        return distribution(m_engine);
    }
    // A number in 1..100.
    int percent();
    // One percent draw: true when it is at most percent.
    bool chance(int percent);

    // A redraw loop's allowance of draws, shared by the draws of one rule,
    // so that no rule redraws for ever where no cell qualifies.
    class Budget
    {
    public:
        bool spend() { return m_left-- > 0; }

    private:
        int m_left = GenerationRules::MaxRedraws;
    };

private:
    std::mt19937& m_engine;
};

#endif

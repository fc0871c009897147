#include "RandomDraw.hpp"

#include "Assert.hpp"

RandomDraw::RandomDraw(std::mt19937& engine)
    : m_engine(engine)
{
}

int RandomDraw::operator()(int begin, int end)
{
    GAME_ASSERT(begin <= end);
    std::uniform_int_distribution<int> distribution(begin, end);
    return distribution(m_engine);
}

int RandomDraw::percent()
{
    return (*this)(1, 100);
}

bool RandomDraw::chance(int percent)
{
    return this->percent() <= percent;
}

#include "RandomDraw.hpp"

RandomDraw::RandomDraw(std::mt19937& engine) : m_engine(engine)
{
}

int RandomDraw::percent()
{
    return (*this)(1, 100);
}

bool RandomDraw::chance(int percent)
{
    return this->percent() <= percent;
}

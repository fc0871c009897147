#ifndef QUARROWIND_TESTS_KEPTSTATE_HPP
#define QUARROWIND_TESTS_KEPTSTATE_HPP

// Program-wide state a test changes, put back as the test found it however
// the test ends, so that tests share one process in any order. A fixture
// holds one as a member: it is taken before SetUp and put back after
// TearDown.

#include "Camera.hpp"
#include "CastleGrid.hpp"
#include "ItemTable.hpp"

#include <cstdint>
#include <utility>
#include <vector>

template <typename T>
class Kept
{
public:
    explicit Kept(T& value) : m_value(value), m_saved(value) {}
    ~Kept() { m_value = std::move(m_saved); }
    Kept(const Kept&) = delete;
    Kept& operator=(const Kept&) = delete;

private:
    T& m_value;
    T m_saved;
};

// The castle grid with its key-chain records and path keys.
class KeptCastle
{
private:
    Kept<CastleGrid> m_grid{castleGrid};
    Kept<std::vector<HeaderDataRecord>> m_records{headerData};
    Kept<std::vector<std::int32_t>> m_keys{pathKeys};
};

// The item table, in whichever language the test found it.
class KeptItemTable
{
private:
    Kept<std::vector<ItemInfo>> m_table{itemTable};
};

// The camera every scene shares: each room copies its view into it.
class KeptCamera
{
private:
    Kept<sf::View> m_view{defaultCamera.view};
    Kept<Node*> m_target{defaultCamera.target};
};

#endif

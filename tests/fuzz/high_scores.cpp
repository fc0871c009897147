// The high-score file: whatever it holds, the list read from it is ranked,
// best first, and never longer than the table.

#include "FuzzSupport.hpp"

#include "HighScores.hpp"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzz::expectStops({}, [&] {
        const HighScoreList list = parseHighScores(text);
        bool ranked = list.size() <= MaxHighScores;
        for (std::size_t i = 1; i < list.size(); ++i)
            ranked = ranked && list[i - 1].score >= list[i].score;
        if (!ranked)
        {
            std::fprintf(stderr, "fuzz: %zu high scores read, not ranked or too many\n", list.size());
            std::abort();
        }
    });
    return 0;
}

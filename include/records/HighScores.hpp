#ifndef QUARROWIND_HIGHSCORES_HPP
#define QUARROWIND_HIGHSCORES_HPP

// The best results of every run: a small text file with one
// "name,score" line each, best first. The name may hold commas; the score is
// what follows the last one.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct HighScoreEntry
{
    std::string name;
    std::int32_t score = 0;
};

using HighScoreList = std::vector<HighScoreEntry>;

extern const std::string highScoreFilePath;
constexpr std::size_t MaxHighScores = 10;

// Best first, equal scores in their order of appearance, at most ten.
void rankHighScores(HighScoreList& list);

// The file's text to a ranked list; malformed lines are skipped one by one.
HighScoreList parseHighScores(const std::string& text);

// A missing or unreadable file gives an empty list.
HighScoreList loadHighScores(const std::string& path = highScoreFilePath);

// Ranks the list in place and writes it. The old file is replaced only by a
// complete new one: a save that fails leaves it as it was, says why on
// standard error and answers false.
bool saveHighScores(HighScoreList& list, const std::string& path = highScoreFilePath);

#endif

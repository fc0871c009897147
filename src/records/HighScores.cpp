#include "HighScores.hpp"

#include "DataFolder.hpp"
#include "DiskWrites.hpp"
#include "Number.hpp"

#include <algorithm>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

// Set during static initialisation, so another file's static initialiser cannot count on it being
// ready.
const std::string highScoreFilePath = DataFolder::path("scores.vqs");

namespace
{
// Leading blanks, an optional sign, then digits up to the first other
// character ("12x" is 12). False without a digit or outside 32 bits.
bool readScore(const std::string& text, std::int32_t& score)
{
    const auto reading =
        Util::Number::readInteger<std::int32_t>(text, Util::Number::Signed | Util::Number::LeadingBlanks);
    if (reading)
        score = reading.value;
    return static_cast<bool>(reading);
}
} // namespace

// The stable sort keeps equal scores in their existing order, so an entry appended last ranks
// below older ones with the same score.
void rankHighScores(HighScoreList& list)
{
    std::stable_sort(list.begin(), list.end(),
                     [](const HighScoreEntry& a, const HighScoreEntry& b) { return a.score > b.score; });
    if (list.size() > MaxHighScores)
        list.resize(MaxHighScores);
}

HighScoreList parseHighScores(const std::string& text)
{
    HighScoreList list;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
    {
        // Splitting at the last comma lets names contain commas: "Ann, B,120" is the name "Ann, B"
        // with 120.
        const std::size_t comma = line.rfind(',');
        if (comma == std::string::npos)
            continue;
        HighScoreEntry entry;
        if (!readScore(line.substr(comma + 1), entry.score))
            continue;
        entry.name = line.substr(0, comma);
        list.push_back(std::move(entry));
    }
    rankHighScores(list);
    return list;
}

HighScoreList loadHighScores(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return {};
    std::string text;
    try
    {
        // A read error (a folder in the file's place) ends in an exception.
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    catch (const std::exception&)
    {
        return {};
    }
    if (file.bad())
        return {};
    return parseHighScores(text);
}

bool saveHighScores(HighScoreList& list, const std::string& path)
{
    HighScoreList ranked = list;
    rankHighScores(ranked);
    std::ostringstream text;
    for (const HighScoreEntry& entry : ranked)
        text << entry.name << ',' << entry.score << '\n';
    std::string problem;
    bool created = false;
    const bool saved = DiskWrites::replaceFile(path, text.str(), problem, created);
    // A file that could not even be made leaves the list as it was.
    if (created)
        list = std::move(ranked);
    if (saved)
        return true;
    if (!created)
        std::cerr << "failed to open high score file for writing" << std::endl;
    else
        std::cerr << "failed to write high score file: " << problem << std::endl;
    return false;
}

#ifndef QUARROWIND_GAMEOVERSTATISTICS_HPP
#define QUARROWIND_GAMEOVERSTATISTICS_HPP

#include "Inventory.hpp"

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// The figures of a finished run and the texts the statistics screen makes of
// them. Taken once when the run ends, so the screen shows the run as it was
// even while the room below keeps playing. No window needed.
class GameOverStatistics
{
public:
    static constexpr std::size_t RowCount = 12;
    // The distance row is left out of the verification number.
    static constexpr std::size_t DistanceRow = 6;

    struct Row
    {
        std::string label; // Windows-1252
        std::string value; // Windows-1252
    };
    using Rows = std::array<Row, RowCount>;

    // The current run: progress values, play clock, inventory and item table.
    static GameOverStatistics fromCurrentRun();

    // The ending's title, after an escape with or without the treasure.
    std::string title(bool english) const;
    Rows rows(bool english) const;

    // "1h:2m:3s" style, whole numbers without leading zeros.
    static std::string formatPlayTime(std::uint32_t milliseconds);
    // 64 pixels are a metre: "2 km  200 m".
    static std::string formatDistance(double pixels);
    // The local date and time of a moment, as the footer shows it.
    static std::string formatDate(std::time_t moment);
    // Eight decimal digits made from the shown values (all rows but the
    // distance) and the date text; equal texts give an equal number.
    static std::string verificationNumber(const Rows& rows, const std::string& date);
    // The footer's label before the number.
    static std::string verificationLabel(bool english);

    std::string difficulty;
    std::uint32_t level = 1;
    std::int32_t finalScore = 0;
    std::uint32_t deaths = 0;
    std::uint32_t roomsVisited = 0;
    std::uint32_t totalRooms = 0;
    std::uint32_t playMilliseconds = 0;
    double distance = 0.0;
    std::uint32_t itemsUsedToUnblock = 0;
    std::uint32_t powerUpsPicked = 0;
    std::uint32_t enemiesKilled = 0;
    std::uint32_t roomsCleaned = 0;
    std::uint32_t exitsUnblocked = 0;
    bool escaped = false;
    std::vector<InventoryEntry> items;

private:
    bool holds(std::int32_t itemId) const;
    std::uint32_t mainItemEntries() const;
    std::uint32_t shardEntries() const;
};

#endif

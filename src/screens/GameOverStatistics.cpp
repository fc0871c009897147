#include "GameOverStatistics.hpp"

#include "GameProgress.hpp"
#include "Integrity.hpp"
#include "ItemTable.hpp"
#include "ItemType.hpp"

#include <iomanip>
#include <locale>
#include <sstream>

namespace
{
constexpr std::uint32_t AmuletShards = 5;
constexpr double PixelsPerMetre = 64.0;
constexpr std::uint32_t MillisecondsPerHour = 3600000;
constexpr std::uint32_t MillisecondsPerMinute = 60000;
constexpr std::uint32_t MillisecondsPerSecond = 1000;

struct Words
{
    const char* labels[GameOverStatistics::RowCount];
    const char* of;
    const char* itemsTail;
    const char* amuletComplete;
    const char* shards;
    const char* shard;
    // Brings its own closing parenthesis, while itemsTail leaves it to rows.
    const char* exitsTail;
    const char* died;
    const char* escaped;
    const char* withTreasure;
    const char* verification;
};

const Words english = {
    {"Difficulty level: ", "Level of Experience: ", "Score: ", "Times you've died: ", "Visited rooms: ", "Play time: ",
     "Distance traveled: ", "Main items collected: ", "Picked up Power-ups: ", "Amulet Veltrisk: ", "Enemies killed: ",
     "Rooms cleaned: "},
    " of ",
    " items used to unblock exits",
    "** Complete **",
    " shards",
    " shard",
    " exits unbloqued)",
    "-- You died --",
    "           ** Congratulations **          \n     You have escaped from the castle",
    "\n     with the treasure.\n",
    "ID verification: ",
};

// Windows-1252 bytes: \xF3 is o with an acute accent.
const Words spanish = {
    {"Nivel de dificultad: ", "Nivel de Experiencia: ", "Puntuaci\xF3n: ", "Veces que has muerto: ",
     "Habitaciones visitadas: ", "Tiempo de juego: ", "Distancia recorrida: ", "Objetos principales conseguidos: ",
     "Power-ups recogidos: ", "Amuleto Veltrisk: ", "Enemigos eliminados: ", "Habitaciones despejadas: "},
    " de ",
    " objetos usados para desbloquear salidas",
    "** Completo **",
    " fragmentos",
    " fragmento",
    " salidas debloqueadas)",
    "-- Has muerto --",
    "           ** Felicidades **          \n     Has conseguido escapar del castillo",
    "\n     con el tesoro.\n",
    "ID verificaci\xF3n: ",
};

const Words& wordsFor(bool englishText)
{
    return englishText ? english : spanish;
}

// A castle without rooms shows 0 rather than a division by zero.
std::string percentage(std::uint32_t part, std::uint32_t whole)
{
    // For 25 of 310 rooms this is 2500 / 310, shown as 8.06.
    const float value = whole == 0 ? 0.f : static_cast<float>(part) * 100.f / static_cast<float>(whole);
    std::ostringstream out;
    // The classic locale keeps the decimal point a point whatever the global locale is; the text
    // also goes into the verification number, which would change with it.
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(2) << value;
    return out.str();
}

std::string partOfRooms(std::uint32_t part, std::uint32_t whole, const Words& words)
{
    return std::to_string(part) + words.of + std::to_string(whole) + " (" + percentage(part, whole) + "%)";
}
} // namespace

GameOverStatistics GameOverStatistics::fromCurrentRun()
{
    GameOverStatistics run;
    run.difficulty = GameProgress::difficulty;
    run.level = GameProgress::level;
    run.finalScore = GameProgress::finalScore;
    run.deaths = GameProgress::deaths;
    run.roomsVisited = GameProgress::roomsVisited;
    run.totalRooms = GameProgress::totalRooms;
    run.playMilliseconds = static_cast<std::uint32_t>(GameProgress::playClock.getElapsedMilliseconds());
    run.distance = GameProgress::distance;
    run.itemsUsedToUnblock = GameProgress::itemsUsedToUnblock;
    run.powerUpsPicked = GameProgress::powerUpsPicked;
    run.enemiesKilled = GameProgress::enemiesKilled;
    run.roomsCleaned = GameProgress::roomsCleaned;
    run.exitsUnblocked = GameProgress::exitsUnblocked;
    run.escaped = GameProgress::escaped;
    run.items = Inventory::items();
    return run;
}

std::string GameOverStatistics::title(bool englishText) const
{
    const Words& words = wordsFor(englishText);
    if (!escaped)
        return words.died;
    return std::string(words.escaped) + (holds(ItemType::Treasure) ? words.withTreasure : ".\n");
}

GameOverStatistics::Rows GameOverStatistics::rows(bool englishText) const
{
    const Words& words = wordsFor(englishText);
    // The stored "number_label" shows as "number label"; a text too short to
    // hold the separator shows as it is.
    std::string shownDifficulty = difficulty;
    if (shownDifficulty.size() >= 2)
        shownDifficulty[1] = ' ';

    const std::uint32_t shards = shardEntries();
    const std::string amulet = holds(ItemType::Amulet)
                                   ? std::string(words.amuletComplete)
                                   : std::to_string(shards) + (shards == 1 ? words.shard : words.shards) + words.of
                                         + std::to_string(AmuletShards);

    const std::string values[RowCount] = {
        shownDifficulty,
        std::to_string(level),
        std::to_string(finalScore),
        std::to_string(deaths),
        partOfRooms(roomsVisited, totalRooms, words),
        formatPlayTime(playMilliseconds),
        formatDistance(distance),
        std::to_string(mainItemEntries()) + " (" + std::to_string(itemsUsedToUnblock) + words.itemsTail + ")",
        std::to_string(powerUpsPicked),
        amulet,
        std::to_string(enemiesKilled),
        partOfRooms(roomsCleaned, totalRooms, words) + " (" + std::to_string(exitsUnblocked) + words.exitsTail,
    };
    Rows result;
    for (std::size_t k = 0; k < RowCount; ++k)
        result[k] = {words.labels[k], values[k]};
    return result;
}

// Smaller units are taken from the remainder of the larger one, and parts of a second are dropped:
// 3725000 ms gives 1 hour with 125000 ms left, so "1h:2m:5s". Numbers are not padded with zeros.
std::string GameOverStatistics::formatPlayTime(std::uint32_t milliseconds)
{
    const std::uint32_t hours = milliseconds / MillisecondsPerHour;
    const std::uint32_t inHour = milliseconds % MillisecondsPerHour;
    const std::uint32_t minutes = inHour / MillisecondsPerMinute;
    const std::uint32_t seconds = inHour % MillisecondsPerMinute / MillisecondsPerSecond;
    return std::to_string(hours) + "h:" + std::to_string(minutes) + "m:" + std::to_string(seconds) + "s";
}

// 100000 pixels / 64 is 1562.5, cut to 1562 metres and shown as "1 km  562 m".
std::string GameOverStatistics::formatDistance(double pixels)
{
    // Walking only adds to the distance, so it is never negative.
    const auto metres = static_cast<std::uint64_t>(pixels / PixelsPerMetre);
    return std::to_string(metres / 1000) + " km  " + std::to_string(metres % 1000) + " m";
}

std::string GameOverStatistics::formatDate(std::time_t moment)
{
    std::tm local{};
    localtime_r(&moment, &local);
    char text[64];
    // strftime returns 0 when the text does not fit and then leaves the buffer undefined; building
    // the string from the length gives an empty text in that case.
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %X", &local);
    return std::string(text, length);
}

// Labels and the distance are left out; the other values count as shown, words included. The same
// run therefore sums differently in English and in Spanish, and rewording a value text such as "
// of " affects the number too.
std::string GameOverStatistics::verificationNumber(const Rows& rows, const std::string& date)
{
    std::string joined;
    for (std::size_t k = 0; k < RowCount; ++k)
        if (k != DistanceRow)
            joined += rows[k].value;
    joined += date;
    // The bytes as signed values summed into 32 bits, then the castle files'
    // own mapping: a Mersenne Twister seeded with the sum, scaled into
    // 10000000 to 99999999. It depends on the sum alone, on every platform.
    return std::to_string(Integrity::checkValue(Integrity::textSum(joined)));
}

std::string GameOverStatistics::verificationLabel(bool englishText)
{
    return wordsFor(englishText).verification;
}

// An entry whose count has dropped to 0 is not held.
bool GameOverStatistics::holds(std::int32_t itemId) const
{
    for (const InventoryEntry& entry : items)
        if (entry.itemId == itemId && entry.count > 0)
            return true;
    return false;
}

// Counts entries, not pieces: an entry with a count of 3 adds one.
std::uint32_t GameOverStatistics::mainItemEntries() const
{
    std::uint32_t count = 0;
    for (const InventoryEntry& entry : items)
        if (ItemType::isMainItem(entry.itemId))
            ++count;
    return count;
}

std::uint32_t GameOverStatistics::shardEntries() const
{
    std::uint32_t count = 0;
    for (const InventoryEntry& entry : items)
    {
        // Code 0 is passed over before the lookup, and a code the table lacks yields null and is
        // not counted.
        const ItemInfo* info = entry.itemId != 0 ? findItemInfo(entry.itemId) : nullptr;
        if (info && info->isShard)
            ++count;
    }
    return count;
}

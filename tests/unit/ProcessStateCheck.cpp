// Every unit test runs in one process with the others, in any order and any
// number of times (--gtest_shuffle, --gtest_repeat). So each test must leave
// the program-wide state as it found it; this listener fails the test that
// does not. The state is compared as text, part by part, before and after.
//
// Not compared, since nothing outside can read them: the random generators
// (tests seed those they rely on), the DiskWrites calls (DiskFault puts them
// back) and the shared state of the player behaviours and looks (their
// fixtures reset it).

#include "CastleGrid.hpp"
#include "GameData.hpp"
#include "GameProgress.hpp"
#include "Inventory.hpp"
#include "ItemTable.hpp"
#include "MapController.hpp"
#include "ObjectiveBoard.hpp"
#include "RoomCleaning.hpp"
#include "Settings.hpp"
#include "SteadyClock.hpp"

#include <SFML/System/Err.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <sys/resource.h>

namespace
{
using Parts = std::map<std::string, std::string>;

std::string streams()
{
    const std::pair<const char*, const std::ostream*> named[] = {
        {"std::cout", &std::cout}, {"std::cerr", &std::cerr}, {"std::clog", &std::clog}, {"sf::err()", &sf::err()}};
    std::ostringstream text;
    for (const auto& [name, stream] : named)
        text << name << " writes to " << static_cast<const void*>(stream->rdbuf()) << (stream->bad() ? " bad" : "")
             << (stream->fail() ? " failed" : "") << (stream->eof() ? " at its end" : "") << "; ";
    return text.str();
}

std::string clockSource()
{
    // A test's own source answers a time of its own, far from the real one.
    using namespace std::chrono;
    const std::int64_t real = duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
    const std::int64_t apart = SteadyClock::now() - real;
    constexpr std::int64_t Second = 1000000000;
    return apart > -Second && apart < Second ? "the real clock" : "another source";
}

std::string items()
{
    std::ostringstream text;
    for (const ItemInfo& item : itemTable)
        text << item.name << ',' << item.pickupAmount << ',' << int(item.extraFlag) << ',' << int(item.isShard) << ';';
    return text.str();
}

std::string grid()
{
    std::ostringstream text;
    for (int x = 0; x < CastleGrid::Width; ++x)
        for (int y = 0; y < CastleGrid::Height; ++y)
        {
            const CastleCell& c = castleGrid[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
            text << c.typeCell << ',' << c.typeExitTop << ',' << c.typeExitDown << ',' << c.typeExitLeft << ','
                 << c.typeExitRight << ',' << int(c.routeMark) << ',' << int(c.visited) << ',' << int(c.reserved) << ','
                 << int(c.current) << ',' << c.playerSpawn.x << ',' << c.playerSpawn.y << ',' << int(c.lightingLevel)
                 << ',' << c.typeItemObject << ',' << c.typeBlock << ',' << int(c.hideTypeItemObject) << ','
                 << c.blockedExit << ',' << c.teleportTarget.x << ',' << c.teleportTarget.y << ','
                 << int(c.numTeleport) << ',' << int(c.itemTaken) << ',' << int(c.blockRemoved) << ','
                 << int(c.extraLifeTaken) << ',' << int(c.existPwExtraLife) << ',' << int(c.totalEnemies) << ','
                 << int(c.simultEnemies) << ',' << int(c.mutantEnemies) << ',' << int(c.inmortalEnemies) << ','
                 << int(c.killedEnemies) << ',' << int(c.killedMutants) << ',' << c.roomVariant << ','
                 << c.backgroundImage << ';';
        }
    text << '|';
    for (const HeaderDataRecord& record : headerData)
    {
        text << int(record.shown);
        for (int i = 0; i < 3; ++i)
            text << ',' << record.item[i] << ',' << record.pos[i].x << ',' << record.pos[i].y;
        text << ';';
    }
    text << '|';
    for (std::int32_t key : pathKeys)
        text << key << ';';
    return text.str();
}

std::string progress()
{
    using namespace GameProgress;
    std::ostringstream text;
    text << level << ' ' << maxHealth << ' ' << healthUpgrades << ' ' << extraLivesPerPickUp << ' ' << torchAmount
         << ' ' << jumperAmount << ' ' << batteryAmount << ' ' << forceFieldSeconds << ' ' << megaImmunityRooms << ' '
         << ghostPowerRooms << ' ' << jumpersHidden << extraLifeMarksHidden << ' ' << lives << ' ' << health << ' '
         << runningScore << ' ' << finalScore << ' ' << escaped << ' ' << deaths << ' ' << enemiesKilled << ' '
         << powerUpsPicked << ' ' << roomsVisited << ' ' << roomsCleaned << ' ' << exitsUnblocked << ' '
         << itemsUsedToUnblock << ' ' << totalRooms << ' ' << distance << ' ' << difficulty << ' ' << invincible
         << ' ' << invincibleUntilRooms << ' ' << invincibleEnded << ghostPower << ' ' << ghostUntilRooms << ' '
         << forceFieldRequest << levelUp << damageFlash << experienceDirty << itemTakenInRoom << exitUnblockedInRoom
         << leverOperated << ' ' << int(roomNpcTotal) << ' ' << int(killedInRoom) << ' ' << cleanArmed
         << extraLifeTakenInRoom << ' ' << int(mutantKillsInRoom) << ' ' << killAllUnlocksExit << ' '
         << int(immortalBudget) << ' ' << int(mutantBudget) << ' ' << spawnPosition.x << ',' << spawnPosition.y << ' '
         << entryPosition.x << ',' << entryPosition.y << ' ' << pendingRoom.x << ',' << pendingRoom.y << ' '
         << teleportTarget.x << ',' << teleportTarget.y << ' ' << spawnProtectionCancel << lastFacing;
    return text.str();
}

std::string run()
{
    std::ostringstream text;
    for (const InventoryEntry& entry : Inventory::items())
        text << entry.itemId << 'x' << entry.count << ';';
    const GameData& data = gameData();
    text << '|' << data.currentRoom;
    for (const std::string& file : data.roomFiles)
        text << ',' << file;
    for (const PlayerSettings& player : data.players)
    {
        text << '|' << player.score << ',' << player.lives << ',' << player.name << ',' << player.active;
        for (std::int32_t key : player.keys)
            text << ',' << key;
        for (std::uint8_t button : player.joystickButtons)
            text << ',' << int(button);
    }
    text << '|' << objectiveTarget.x << ',' << objectiveTarget.y << '|' << roomSolidNodes.size() << '|'
         << RoomCleaning::cleanedText << '|' << RoomCleaning::unlockText << '|' << RoomCleaning::cleanedMessagePending;
    return text.str();
}

std::string processLimits()
{
    std::ostringstream text;
    rlimit fileSize{};
    ::getrlimit(RLIMIT_FSIZE, &fileSize);
    struct sigaction tooLarge {};
    ::sigaction(SIGXFSZ, nullptr, &tooLarge);
    text << fileSize.rlim_cur << ' ' << (tooLarge.sa_handler == SIG_DFL ? "default" : "own");
    for (const char* name : {"ALSOFT_DRIVERS", "ALSOFT_CONF", "HOME", "TMPDIR"})
    {
        const char* value = std::getenv(name);
        text << ' ' << name << '=' << (value ? value : "(unset)");
    }
    return text.str();
}

Parts processState()
{
    std::error_code error;
    return {
        {"working folder", std::filesystem::current_path(error).string()},
        {"standard streams", streams()},
        {"clock source", clockSource()},
        {"settings", std::to_string(sfxVolume) + (englishLanguage ? " English" : " Spanish")},
        {"item table", items()},
        {"castle grid", grid()},
        {"game progress", progress()},
        {"inventory, game data and room globals", run()},
        {"file size limit, its signal or the environment", processLimits()},
    };
}

class ProcessStateCheck : public testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo&) override { m_before = processState(); }

    void OnTestEnd(const testing::TestInfo&) override
    {
        const Parts after = processState();
        for (const auto& [name, text] : m_before)
            if (after.at(name) != text)
                ADD_FAILURE() << "the test left the " << name << " changed: \"" << around(text, after.at(name))
                              << "\" became \"" << around(after.at(name), text) << "\"";
    }

    // The part of `text` where it first differs from `other`.
    static std::string around(const std::string& text, const std::string& other)
    {
        constexpr std::size_t Shown = 60;
        std::size_t at = 0;
        while (at < text.size() && at < other.size() && text[at] == other[at])
            ++at;
        const std::size_t from = at > Shown / 2 ? at - Shown / 2 : 0;
        return (from > 0 ? "..." : "") + text.substr(from, Shown) + (from + Shown < text.size() ? "..." : "");
    }

    Parts m_before;
};

// Appended at start-up, after gtest's printer, which so reports its failures.
const bool checkInstalled = (testing::UnitTest::GetInstance()->listeners().Append(new ProcessStateCheck), true);
} // namespace

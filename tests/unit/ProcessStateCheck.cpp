// Every unit test runs in one process with the others, in any order and any
// number of times (--gtest_shuffle, --gtest_repeat); so do the window tests,
// which link this file too. So each test must leave the program-wide state
// as it found it; this listener fails the test that does not. The state is
// compared as text, part by part, before and after.
//
// The listener only reports: it puts nothing back, so the fault stays with
// the test that made it. Not compared, since nothing outside can read them:
// the random generators (tests seed those they rely on) and the shared state
// of the player behaviours and looks (their fixtures reset it).

#include "Assert.hpp"
#include "AudioOutput.hpp"
#include "Camera.hpp"
#include "CastleGrid.hpp"
#include "DiskWrites.hpp"
#include "GameData.hpp"
#include "GameProgress.hpp"
#include "Inventory.hpp"
#include "ItemTable.hpp"
#include "MapController.hpp"
#include "ObjectiveBoard.hpp"
#include "PauseState.hpp"
#include "RoomCleaning.hpp"
#include "Settings.hpp"
#include "SteadyClock.hpp"

#include <SFML/System/Err.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <locale>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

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
             << (stream->fail() ? " failed" : "") << (stream->eof() ? " at its end" : "") << " flags "
             << static_cast<long>(stream->flags()) << " precision " << stream->precision() << " width "
             << stream->width() << " fill " << int(stream->fill()) << " throws "
             << static_cast<int>(stream->exceptions()) << " tied to " << static_cast<const void*>(stream->tie())
             << " in " << stream->getloc().name() << "; ";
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
                 << c.blockedExit << ',' << c.teleportTarget.x << ',' << c.teleportTarget.y << ',' << int(c.numTeleport)
                 << ',' << int(c.itemTaken) << ',' << int(c.blockRemoved) << ',' << int(c.extraLifeTaken) << ','
                 << int(c.existPwExtraLife) << ',' << int(c.totalEnemies) << ',' << int(c.simultEnemies) << ','
                 << int(c.mutantEnemies) << ',' << int(c.inmortalEnemies) << ',' << int(c.killedEnemies) << ','
                 << int(c.killedMutants) << ',' << c.roomVariant << ',' << c.backgroundImage << ';';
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
         << itemsUsedToUnblock << ' ' << totalRooms << ' ' << distance << ' ' << difficulty << ' ' << invincible << ' '
         << invincibleUntilRooms << ' ' << invincibleEnded << ghostPower << ' ' << ghostUntilRooms << ' '
         << forceFieldRequest << levelUp << damageFlash << experienceDirty << itemTakenInRoom << exitUnblockedInRoom
         << leverOperated << ' ' << int(roomNpcTotal) << ' ' << int(killedInRoom) << ' ' << cleanArmed
         << extraLifeTakenInRoom << ' ' << int(mutantKillsInRoom) << ' ' << killAllUnlocksExit << ' '
         << int(immortalBudget) << ' ' << int(mutantBudget) << ' ' << spawnPosition.x << ',' << spawnPosition.y << ' '
         << entryPosition.x << ',' << entryPosition.y << ' ' << pendingRoom.x << ',' << pendingRoom.y << ' '
         << teleportTarget.x << ',' << teleportTarget.y << ' ' << spawnProtectionCancel << lastFacing;
    return text.str();
}

std::string inventory()
{
    std::ostringstream text;
    for (const InventoryEntry& entry : Inventory::items())
        text << entry.itemId << 'x' << entry.count << ';';
    return text.str();
}

std::string data()
{
    const GameData& data = gameData();
    std::ostringstream text;
    text << data.currentRoom;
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
    return text.str();
}

// What a room hands on to the next: its solid tiles, the cleaning texts, the
// objective chosen on the pause screen and the teleport trip paid there.
std::string room()
{
    const sf::Vector2u paid = PauseState::teleportAccount().paidRoom();
    std::ostringstream text;
    text << roomSolidNodes.size() << " tiles|" << RoomCleaning::cleanedText << '|' << RoomCleaning::unlockText << '|'
         << RoomCleaning::cleanedMessagePending << '|' << objectiveTarget.x << ',' << objectiveTarget.y
         << "|trip paid to " << paid.x << ',' << paid.y;
    return text.str();
}

// The umask can only be read by setting it; it is set straight back.
mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

std::string processLimits()
{
    std::ostringstream text;
    rlimit fileSize{};
    ::getrlimit(RLIMIT_FSIZE, &fileSize);
    struct sigaction tooLarge
    {
    };
    ::sigaction(SIGXFSZ, nullptr, &tooLarge);
    text << fileSize.rlim_cur << ' ' << (tooLarge.sa_handler == SIG_DFL ? "default" : "own") << " umask "
         << currentUmask() << " locale " << std::locale().name() << ' ' << std::setlocale(LC_ALL, nullptr);
    return text.str();
}

// Every variable by name, in order, so a test that sets or removes any is
// named. Values stand as a hash: they are no business of a test log.
std::string environment()
{
    std::vector<std::string> variables;
    for (char** at = environ; *at; ++at)
    {
        const std::string variable = *at;
        const std::size_t equals = variable.find('=');
        variables.push_back(variable.substr(0, equals) + " #"
                            + std::to_string(std::hash<std::string>()(variable.substr(equals + 1))));
    }
    std::sort(variables.begin(), variables.end());
    std::ostringstream text;
    for (const std::string& variable : variables)
        text << variable << ';';
    return text.str();
}

std::string camera()
{
    const sf::View& view = defaultCamera.view;
    std::ostringstream text;
    text << static_cast<const void*>(defaultCamera.target) << ' ' << view.getCenter().x << ',' << view.getCenter().y
         << ' ' << view.getSize().x << ',' << view.getSize().y << ' ' << view.getRotation() << ' '
         << view.getViewport().left << ',' << view.getViewport().top << ',' << view.getViewport().width << ','
         << view.getViewport().height;
    return text.str();
}

Parts processState()
{
    std::error_code error;
    return {
        {"working folder", std::filesystem::current_path(error).string()},
        {"standard streams", streams()},
        {"clock source", clockSource()},
        {"assertion handler", Assert::currentHandler() ? "a test's own" : "the plain stop"},
        {"disk calls", DiskWrites::systemCallsInstalled() ? "the system's" : "a test's own"},
        {"settings", std::to_string(sfxVolume) + (englishLanguage ? " English" : " Spanish")},
        {"item table", items()},
        {"castle grid", grid()},
        {"game progress", progress()},
        {"inventory", inventory()},
        {"game data", data()},
        {"room hand-over", room()},
        {"file size limit, its signal, the umask or the locale", processLimits()},
        {"environment", environment()},
        {"default camera", camera()},
        {"sound device answer", AudioOutput::available() ? "a device" : "none"},
    };
}

class ProcessStateCheck : public testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo&) override { m_before = processState(); }

    // The test is named: gtest's printer has told of its end already, and
    // --gtest_brief names no passed test at all.
    void OnTestEnd(const testing::TestInfo& test) override
    {
        const Parts after = processState();
        for (const auto& [name, text] : m_before)
            if (after.at(name) != text)
                ADD_FAILURE() << test.test_suite_name() << '.' << test.name() << " left the " << name << " changed: \""
                              << around(text, after.at(name)) << "\" became \"" << around(after.at(name), text) << "\"";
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

// Appended at start-up, after gtest's printer, which so prints its failures.
const bool checkInstalled = (testing::UnitTest::GetInstance()->listeners().Append(new ProcessStateCheck), true);
} // namespace

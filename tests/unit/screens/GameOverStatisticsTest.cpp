// The statistics of a finished run as the game-over screen writes them.

#include "GameOverStatistics.hpp"

#include "GameProgress.hpp"
#include "Inventory.hpp"
#include "ItemTable.hpp"
#include "KeptState.hpp"
#include "SteadyClock.hpp"

#include <gtest/gtest.h>

#include <string>

namespace
{
class GameOverStatisticsTest : public testing::Test
{
protected:
    void SetUp() override { initItemTable(true); }
    void TearDown() override
    {
        Inventory::clear();
        GameProgress::resetToProgramStart();
        SteadyClock::setSource(nullptr);
    }

    // A run of some length: three hours and more of play, a third of the
    // rooms cleaned, a few items of every kind.
    static GameOverStatistics handMadeRun()
    {
        GameOverStatistics run;
        run.difficulty = "3_Hard";
        run.level = 42;
        run.finalScore = 15420;
        run.deaths = 4;
        run.roomsVisited = 75;
        run.totalRooms = 300;
        // Written as hours, minutes, seconds and 999 milliseconds: the rest must be cut off, not
        // rounded up to 8 seconds.
        run.playMilliseconds = 3 * 3600000 + 25 * 60000 + 7 * 1000 + 999;
        // 64 units make a metre: 140800 / 64 = 2200 m, shown as 2 km and 200 m.
        run.distance = 140800.0;
        run.itemsUsedToUnblock = 3;
        run.powerUpsPicked = 6;
        run.enemiesKilled = 31;
        run.roomsCleaned = 100;
        run.exitsUnblocked = 12;
        // Main items 3 and 10 (whatever their counts); 9 and 11 are not main
        // items; 19 and 21 are shards.
        run.items = {{3, 2}, {9, 1}, {10, 5}, {11, 4}, {19, 1}, {21, 1}};
        return run;
    }

private:
    KeptItemTable m_items;
};

TEST_F(GameOverStatisticsTest, RowsOfAHandMadeRunInBothLanguages)
{
    struct Case
    {
        std::size_t row;
        std::string englishLabel, english;
        std::string spanishLabel, spanish;
    };
    const Case cases[] = {
        {0, "Difficulty level: ", "3 Hard", "Nivel de dificultad: ", "3 Hard"},
        {1, "Level of Experience: ", "42", "Nivel de Experiencia: ", "42"},
        {2, "Score: ", "15420", "Puntuaci\xF3n: ", "15420"},
        {3, "Times you've died: ", "4", "Veces que has muerto: ", "4"},
        {4, "Visited rooms: ", "75 of 300 (25.00%)", "Habitaciones visitadas: ", "75 de 300 (25.00%)"},
        {5, "Play time: ", "3h:25m:7s", "Tiempo de juego: ", "3h:25m:7s"},
        {6, "Distance traveled: ", "2 km  200 m", "Distancia recorrida: ", "2 km  200 m"},
        {7, "Main items collected: ", "2 (3 items used to unblock exits)",
         "Objetos principales conseguidos: ", "2 (3 objetos usados para desbloquear salidas)"},
        {8, "Picked up Power-ups: ", "6", "Power-ups recogidos: ", "6"},
        {9, "Amulet Veltrisk: ", "2 shards of 5", "Amuleto Veltrisk: ", "2 fragmentos de 5"},
        {10, "Enemies killed: ", "31", "Enemigos eliminados: ", "31"},
        {11, "Rooms cleaned: ", "100 of 300 (33.33%) (12 exits unbloqued)",
         "Habitaciones despejadas: ", "100 de 300 (33.33%) (12 salidas debloqueadas)"},
    };
    const GameOverStatistics run = handMadeRun();
    const GameOverStatistics::Rows english = run.rows(true);
    const GameOverStatistics::Rows spanish = run.rows(false);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.englishLabel);
        EXPECT_EQ(english[c.row].label, c.englishLabel);
        EXPECT_EQ(english[c.row].value, c.english);
        EXPECT_EQ(spanish[c.row].label, c.spanishLabel);
        EXPECT_EQ(spanish[c.row].value, c.spanish);
    }
}

TEST_F(GameOverStatisticsTest, FiguresAtTheirEdges)
{
    struct Case
    {
        const char* what;
        void (*change)(GameOverStatistics&);
        std::size_t row;
        std::string value;
    };
    const Case cases[] = {
        {"a castle without rooms", [](GameOverStatistics& r) { r.totalRooms = 0; }, 4, "75 of 0 (0.00%)"},
        {"a castle without rooms, cleaned", [](GameOverStatistics& r) { r.totalRooms = 0; }, 11,
         "100 of 0 (0.00%) (12 exits unbloqued)"},
        {"one of three",
         [](GameOverStatistics& r) {
             r.roomsVisited = 1;
             r.totalRooms = 3;
         },
         4, "1 of 3 (33.33%)"},
        {"every room", [](GameOverStatistics& r) { r.roomsVisited = 300; }, 4, "300 of 300 (100.00%)"},
        {"a one-letter difficulty", [](GameOverStatistics& r) { r.difficulty = "7"; }, 0, "7"},
        {"no difficulty", [](GameOverStatistics& r) { r.difficulty.clear(); }, 0, ""},
        {"a day and more of play", [](GameOverStatistics& r) { r.playMilliseconds = 25u * 3600000u + 1000u; }, 5,
         "25h:0m:1s"},
        {"just under a minute", [](GameOverStatistics& r) { r.playMilliseconds = 59999; }, 5, "0h:0m:59s"},
        {"an hour, two minutes and three seconds", [](GameOverStatistics& r) { r.playMilliseconds = 3723500; }, 5,
         "1h:2m:3s"},
        {"under a metre", [](GameOverStatistics& r) { r.distance = 63.0; }, 6, "0 km  0 m"},
        {"a long walk", [](GameOverStatistics& r) { r.distance = 64.0 * 12345; }, 6, "12 km  345 m"},
        {"the amulet itself",
         [](GameOverStatistics& r) {
             r.items.push_back({12, 1});
         },
         9, "** Complete **"},
        {"an emptied amulet entry",
         [](GameOverStatistics& r) {
             r.items.push_back({12, 0});
         },
         9, "2 shards of 5"},
        {"one shard",
         [](GameOverStatistics& r) {
             r.items = {{20, 1}};
         },
         9, "1 shard of 5"},
        {"no items", [](GameOverStatistics& r) { r.items.clear(); }, 7, "0 (3 items used to unblock exits)"},
        {"a code outside the item table",
         [](GameOverStatistics& r) {
             r.items = {{99, 1}, {-4, 1}};
         },
         9, "0 shards of 5"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GameOverStatistics run = handMadeRun();
        c.change(run);
        EXPECT_EQ(run.rows(true)[c.row].value, c.value);
    }
    GameOverStatistics oneShard = handMadeRun();
    oneShard.items = {{23, 1}};
    EXPECT_EQ(oneShard.rows(false)[9].value, "1 fragmento de 5");
}

TEST_F(GameOverStatisticsTest, TitleOfEachEnding)
{
    GameOverStatistics run = handMadeRun();
    EXPECT_EQ(run.title(true), "-- You died --");
    EXPECT_EQ(run.title(false), "-- Has muerto --");

    run.escaped = true;
    const std::string escaped = "           ** Congratulations **          \n     You have escaped from the castle";
    EXPECT_EQ(run.title(true), escaped + ".\n");
    run.items.push_back({16, 0});
    EXPECT_EQ(run.title(true), escaped + ".\n") << "an emptied treasure entry is no treasure";
    run.items.push_back({16, 1});
    EXPECT_EQ(run.title(true), escaped + "\n     with the treasure.\n");
    EXPECT_EQ(
        run.title(false),
        "           ** Felicidades **          \n     Has conseguido escapar del castillo\n     con el tesoro.\n");
}

TEST_F(GameOverStatisticsTest, VerificationNumberFollowsTheShownTexts)
{
    const std::string date = "2026-12-19 04:12:09";
    const GameOverStatistics run = handMadeRun();
    // The number is worked out from the rows' texts and the date alone. With fixed inputs the
    // result is the same on each run, so the inequalities below cannot fail now and then by a
    // chance match.
    const std::string number = GameOverStatistics::verificationNumber(run.rows(true), date);
    ASSERT_EQ(number.size(), 8u);
    // Eight digits without a leading zero means a value from 10000000 to 99999999.
    EXPECT_NE(number[0], '0');
    EXPECT_EQ(number.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(GameOverStatistics::verificationNumber(handMadeRun().rows(true), date), number);

    GameOverStatistics higher = run;
    higher.finalScore += 1;
    EXPECT_NE(GameOverStatistics::verificationNumber(higher.rows(true), date), number);
    EXPECT_NE(GameOverStatistics::verificationNumber(run.rows(true), "2026-12-19 04:12:10"), number);
    EXPECT_NE(GameOverStatistics::verificationNumber(run.rows(false), date), number) << "the texts shown count";

    // The distance is not part of it.
    GameOverStatistics further = run;
    // 64000 units are 1 km, so the distance row does change, from 2 km to 3 km, and the number
    // must still stay the same.
    further.distance += 64000.0;
    EXPECT_EQ(GameOverStatistics::verificationNumber(further.rows(true), date), number);
}

TEST_F(GameOverStatisticsTest, TakenFromTheCurrentRun)
{
    std::int64_t now = 0;
    // The source has to be in place before the play clock restarts, so that the start is taken at
    // 0.
    SteadyClock::setSource([&now] { return now; });
    GameProgress::playClock.restart();
    // The source counts in nanoseconds: 3723500 ms times 1000000 is 1 h, 2 min and 3.5 s of play.
    now = 3723500LL * 1000000LL;
    GameProgress::difficulty = "1_Easy";
    GameProgress::finalScore = 900;
    GameProgress::roomsVisited = 5;
    GameProgress::totalRooms = 10;
    GameProgress::escaped = true;
    Inventory::clear();
    Inventory::add(19);

    const GameOverStatistics run = GameOverStatistics::fromCurrentRun();
    const GameOverStatistics::Rows rows = run.rows(true);
    EXPECT_EQ(rows[0].value, "1 Easy");
    EXPECT_EQ(rows[2].value, "900");
    EXPECT_EQ(rows[4].value, "5 of 10 (50.00%)");
    EXPECT_EQ(rows[5].value, "1h:2m:3s");
    EXPECT_EQ(rows[9].value, "1 shard of 5");
    EXPECT_TRUE(run.escaped);
}
} // namespace

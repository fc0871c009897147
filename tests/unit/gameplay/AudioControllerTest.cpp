#include "AudioController.hpp"
#include "Category.hpp"
#include "ItemType.hpp"
#include "Node.hpp"
#include "Notification.hpp"
#include "Settings.hpp"
#include "TestFiles.hpp"

#include <gtest/gtest.h>

#include <SFML/Audio/OutputSoundFile.hpp>

#include <cstdio>
#include <cstdlib>

namespace
{
// Tests never need a sound card; set before the first sound opens a device.
const bool nullAudio = (setenv("ALSOFT_DRIVERS", "null", 0), true);

// The position is fixed at (300, 200), and the last check of the cue test expects exactly that
// place back for a dead enemy.
Notification nodeEvent(Notification::NodeAction action, std::uint32_t category, std::int32_t subType = 0)
{
    Notification n = Notification::node(action);
    n.payload.node.category = category;
    n.payload.node.subType = subType;
    n.payload.node.position = {300.f, 200.f};
    return n;
}

// The sender is player 1. The pick-up code travels in value, while the liquid goes into itemType,
// outside the payload: a splash with liquid 3 gives sound 15 and one with liquid 4 gives none.
Notification playerEvent(Notification::PlayerAction action, std::int32_t value = 0, std::int32_t liquid = 0)
{
    Notification n = Notification::player(action, 1);
    n.payload.player.value = value;
    n.payload.player.position = {300.f, 200.f};
    n.itemType = liquid;
    return n;
}

TEST(AudioCues, NotificationsToSounds)
{
    using NA = Notification::NodeAction;
    using PA = Notification::PlayerAction;
    using BS = Notification::BlockSound;
    // The request names a place of its own, so the position check after the loop can tell whether
    // cueFor() ignores it.
    Notification request = Notification::request(Category::Sound);
    request.payload.request.soundId = 35;
    request.payload.request.at = {1800.f, 1000.f};

    struct Case
    {
        const char* what;
        Notification n;
        SoundCue::Action action;
        SoundId id;
    };
    // Some rows differ in one input only and pin down a choice inside cueFor(). A dead item with
    // sub-type 650 gives sound 27 but sub-type 12 gives 9, and ExtraLife and SuperJump have sounds
    // while Health has none.
    const Case cases[] = {
        {"player added", nodeEvent(NA::Added, Category::PlayerOne), SoundCue::PlayAt, 7},
        {"item added", nodeEvent(NA::Added, Category::Item), SoundCue::PlayAt, 8},
        {"hat dropped", nodeEvent(NA::Added, Category::HatDropped), SoundCue::PlayAt, 18},
        {"block added", nodeEvent(NA::Added, Category::Block), SoundCue::None, 0},
        {"enemy died", nodeEvent(NA::Died, Category::Npc), SoundCue::PlayAt, 13},
        {"power-up removed", nodeEvent(NA::Died, Category::Item, 650), SoundCue::PlayAt, 27},
        {"item died", nodeEvent(NA::Died, Category::Item, 12), SoundCue::PlayAt, 9},
        {"hat died", nodeEvent(NA::Died, Category::HatHeld), SoundCue::PlayAt, 19},
        {"sound request", request, SoundCue::AtListener, 35},
        {"drag", playerEvent(PA::DragStarted), SoundCue::PlayAt, 4},
        {"death", playerEvent(PA::Died), SoundCue::PlayAt, 6},
        {"last death", playerEvent(PA::DiedGameOver), SoundCue::PlayAt, 40},
        {"grab", playerEvent(PA::BlockGrabbed), SoundCue::PlayAt, 2},
        {"hat", playerEvent(PA::HatTaken), SoundCue::PlayAt, 2},
        {"drop", playerEvent(PA::BlockDropped), SoundCue::PlayAt, 3},
        {"extra life", playerEvent(PA::PickUp, PickUpCode::ExtraLife), SoundCue::PlayAt, 11},
        {"super jump", playerEvent(PA::PickUp, PickUpCode::SuperJump), SoundCue::PlayAt, 12},
        {"other pick-up", playerEvent(PA::PickUp, PickUpCode::Health), SoundCue::None, 0},
        {"jump", playerEvent(PA::Jumped), SoundCue::PlayAt, 1},
        {"water", playerEvent(PA::Splashed, 0, 3), SoundCue::PlayAt, 15},
        {"lava", playerEvent(PA::Splashed, 0, 4), SoundCue::None, 0},
        {"hurt", playerEvent(PA::Hurt), SoundCue::AtListener, 24},
        {"low health", playerEvent(PA::HealthLow), SoundCue::AtListener, 25},
        {"spring", playerEvent(PA::Sprung), SoundCue::PlayAt, 34},
        {"landed", playerEvent(PA::Landed), SoundCue::None, 0},
        {"enemy jump", Notification::sprite(Notification::SpriteState::Jump, {1, 2}), SoundCue::PlayAt, 14},
        {"enemy in water", Notification::sprite(Notification::SpriteState::UpsideDown, {1, 2}), SoundCue::PlayAt, 15},
        {"enemy turns", Notification::sprite(Notification::SpriteState::FaceLeft, {1, 2}), SoundCue::None, 0},
        {"slide", Notification::block(BS::SlideStart, {1, 2}), SoundCue::Loop, 17},
        {"slide stop", Notification::block(BS::SlideStop, {1, 2}), SoundCue::StopOwner, 17},
        {"block lands", Notification::block(BS::Landed, {1, 2}), SoundCue::PlayAt, 16},
        {"block splash", Notification::block(BS::Splash, {1, 2}), SoundCue::PlayAt, 15},
        {"game", Notification::game(Notification::GameAction::SpawningOn), SoundCue::None, 0},
    };
    for (const Case& c : cases)
    {
        const SoundCue cue = AudioController::cueFor(c.n);
        EXPECT_EQ(cue.action, c.action) << c.what;
        // For silent events only the action counts; the 0 in those rows is a filler and is not
        // compared.
        if (c.action != SoundCue::None)
        {
            EXPECT_EQ(cue.id, c.id) << c.what;
        }
    }
    // A request plays at the listener whatever place it names.
    EXPECT_EQ(AudioController::cueFor(request).position, Sounds::listenerPoint);
    EXPECT_EQ(AudioController::cueFor(nodeEvent(NA::Died, Category::Npc)).position, sf::Vector2f(300.f, 200.f));
}

TEST(AudioCues, DragPitch)
{
    // The pitch is the squared length of the vector divided by 430000, with a floor of 0.9. A
    // length of 600 gives 360000 / 430000, about 0.84, and is raised to 0.9; (800, 600) gives
    // 1000000 / 430000, about 2.33.
    EXPECT_FLOAT_EQ(Sounds::dragPitch({0.f, 0.f}), 0.9f);
    EXPECT_FLOAT_EQ(Sounds::dragPitch({600.f, 0.f}), 0.9f);
    EXPECT_FLOAT_EQ(Sounds::dragPitch({800.f, 600.f}), 1000000.f / 430000.f);
}

TEST(AudioCues, FileNames)
{
    EXPECT_EQ(Sounds::fileName(1), "player_jump");
    EXPECT_EQ(Sounds::fileName(22), "exit_unlocked");
    EXPECT_EQ(Sounds::fileName(41), "screenshot_fx");
    // These ids, two of them just outside the named range at 0 and 42, give an empty name instead
    // of an error.
    for (SoundId silent : {10, 18, 19, 20, 21, 0, 42})
        EXPECT_EQ(Sounds::fileName(silent), "") << silent;
}

class SoundPlayerTest : public testing::Test
{
protected:
    // sfxVolume is a global that a test may change, so it is put back even when an assertion ends
    // the test early.
    ~SoundPlayerTest() override { resetSettings(); }
};

TEST_F(SoundPlayerTest, SilentIdsGetAnEmptyBuffer)
{
    ASSERT_TRUE(nullAudio);
    SoundPlayer player;
    player.play(19);
    ASSERT_TRUE(player.hasBuffer(19));
    // Id 19 has no file name, yet playing it still creates a buffer, one with zero samples.
    // Callers therefore get a buffer pointer for silent ids too.
    EXPECT_EQ(player.buffer(19)->getSampleCount(), 0u);
    player.update();
    EXPECT_EQ(player.soundCount(), 0u); // nothing to play: gone at once
}

TEST_F(SoundPlayerTest, LoopsFollowTheirOwnerUntilStopped)
{
    const std::string wav = tempPath("qw_drag", ".wav").string();
    {
        sf::OutputSoundFile file;
        ASSERT_TRUE(file.openFromFile(wav, 44100, 1));
        std::vector<sf::Int16> samples(4410, 1000);
        file.write(samples.data(), samples.size());
    }
    SoundPlayer player;
    player.load(17, wav);
    std::remove(wav.c_str());
    ASSERT_GT(player.buffer(17)->getSampleCount(), 0u);

    sfxVolume = 40.f;
    Node block;
    block.setPosition(100.f, 300.f);
    player.playAt(17, block.getPosition(), true, &block);
    player.playAt(17, block.getPosition(), true, &block);
    EXPECT_NEAR(player.sounds().front().getVolume(), 40.f, 0.01f);
    sfxVolume = 80.f; // sounds already playing keep their volume
    block.setPosition(500.f, 100.f);
    player.update();
    EXPECT_EQ(player.linkCount(), 2u);
    EXPECT_NEAR(player.sounds().front().getVolume(), 40.f, 0.01f);
    EXPECT_EQ(player.sounds().front().getPosition(), sf::Vector3f(500.f, -100.f, 0.f));

    player.stopOwner(&block);
    EXPECT_EQ(player.linkCount(), 0u);
    player.update();
    EXPECT_EQ(player.soundCount(), 0u);
}

// Every room's player loads the same files: each is decoded once per run and
// shared, and a player's end leaves the decoded sound to the next one.
TEST_F(SoundPlayerTest, FilesAreDecodedOncePerRun)
{
    const std::string wav = tempPath("qw_once", ".wav").string();
    {
        sf::OutputSoundFile file;
        ASSERT_TRUE(file.openFromFile(wav, 44100, 1));
        std::vector<sf::Int16> samples(441, 500);
        file.write(samples.data(), samples.size());
    }
    const sf::SoundBuffer* first = nullptr;
    {
        SoundPlayer room;
        room.load(16, wav);
        first = room.buffer(16);
        ASSERT_EQ(first->getSampleCount(), 441u);
        room.play(16);
    }
    std::remove(wav.c_str());

    SoundPlayer nextRoom;
    nextRoom.load(16, wav);
    nextRoom.load(3, wav);
    EXPECT_EQ(nextRoom.buffer(16), first) << "not read again";
    EXPECT_EQ(nextRoom.buffer(3), first);
    EXPECT_EQ(first->getSampleCount(), 441u);
}

TEST(SoundPlayerDeathTest, DecodedFilesAreForgottenOnlyWithoutPlayers)
{
    const std::string wav = tempPath("qw_forget", ".wav").string();
    {
        sf::OutputSoundFile file;
        ASSERT_TRUE(file.openFromFile(wav, 44100, 1));
        std::vector<sf::Int16> samples(100, 500);
        file.write(samples.data(), samples.size());
    }
    {
        SoundPlayer player;
        player.load(1, wav);
        EXPECT_DEATH(SoundPlayer::forgetDecodedFiles(), "players == 0");
    }
    std::remove(wav.c_str());
    SoundPlayer::forgetDecodedFiles();
    SoundPlayer player;
    testing::internal::CaptureStderr();
    player.load(1, wav);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(player.buffer(1)->getSampleCount(), 0u) << "read again, and gone";
}

TEST_F(SoundPlayerTest, DyingOwnerStopsItsLoops)
{
    AudioController audio;
    SoundPlayer& player = audio.getPlayer();
    Node block;
    block.setCategory(Category::Block);
    audio.onNotify(&block, Notification::block(Notification::BlockSound::SlideStart, {10.f, 10.f}));
    EXPECT_EQ(player.linkCount(), 1u);
    // A block that dies in mid-slide sends no SlideStop here, so its death alone must end the
    // loop. Otherwise a link would keep pointing to a node that no longer exists.
    audio.onNotify(&block, nodeEvent(Notification::NodeAction::Died, Category::Block));
    EXPECT_EQ(player.linkCount(), 0u);
}

// Every block of a room lands in the room's first step: the same effect asked
// for again in one step starts once, where copies would add up to a loud,
// clipped burst. Another effect, a later step and a loop of each sender
// still start their own sounds.
TEST_F(SoundPlayerTest, AnEffectStartsOncePerStep)
{
    const std::string wav = tempPath("qw_thud", ".wav").string();
    {
        sf::OutputSoundFile file;
        ASSERT_TRUE(file.openFromFile(wav, 44100, 1));
        std::vector<sf::Int16> samples(44100, 1000);
        file.write(samples.data(), samples.size());
    }
    AudioController audio;
    SoundPlayer& player = audio.getPlayer();
    for (SoundId id : {16, 7, 24})
        player.load(id, wav);
    std::remove(wav.c_str());

    for (int block = 0; block < 13; ++block)
        audio.onNotify(
            nullptr, Notification::block(Notification::BlockSound::Landed, {100.f * static_cast<float>(block), 500.f}));
    EXPECT_EQ(player.soundCount(), 1u) << "thirteen landings, one thud";
    audio.onNotify(nullptr, nodeEvent(Notification::NodeAction::Added, Category::PlayerOne));
    audio.onNotify(nullptr, playerEvent(Notification::PlayerAction::Hurt));
    audio.onNotify(nullptr, playerEvent(Notification::PlayerAction::Hurt));
    EXPECT_EQ(player.soundCount(), 3u);

    audio.update();
    audio.onNotify(nullptr, Notification::block(Notification::BlockSound::Landed, {0.f, 500.f}));
    audio.onNotify(nullptr, playerEvent(Notification::PlayerAction::Hurt));
    EXPECT_EQ(player.soundCount(), 5u) << "the next step starts them again";

    Node first, second;
    first.setCategory(Category::Block);
    second.setCategory(Category::Block);
    audio.onNotify(&first, Notification::block(Notification::BlockSound::SlideStart, {10.f, 10.f}));
    audio.onNotify(&second, Notification::block(Notification::BlockSound::SlideStart, {90.f, 10.f}));
    EXPECT_EQ(player.linkCount(), 2u);
    audio.onNotify(&first, Notification::block(Notification::BlockSound::SlideStop, {10.f, 10.f}));
    audio.onNotify(&second, Notification::block(Notification::BlockSound::SlideStop, {90.f, 10.f}));
}

// SlideStop finds its loops by the sender's address, so a null sender is a broken precondition and
// ends in an assertion.
TEST(SoundPlayerDeathTest, SlideStopNeedsItsSender)
{
    AudioController audio;
    EXPECT_DEATH(audio.onNotify(nullptr, Notification::block(Notification::BlockSound::SlideStop, {})), "owner");
}
} // namespace

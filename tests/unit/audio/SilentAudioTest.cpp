// A machine without a sound device: the game finds out once and then makes
// no OpenAL object at all, while the volumes keep their values.

#include "AudioOutput.hpp"
#include "Music.hpp"
#include "SoundPlayer.hpp"
#include "TestFiles.hpp"
#include <gtest/gtest.h>

#include <SFML/Audio/OutputSoundFile.hpp>

#include <filesystem>
#include <sstream>
#include <vector>

namespace
{
bool noDevice()
{
    return false;
}

bool aDevice()
{
    return true;
}

// The answer detect gave before the test is given again however the test
// ends: the sound code of every later test reads it.
class AudioOutputTest : public testing::Test
{
protected:
    void TearDown() override
    {
        std::ostringstream report;
        AudioOutput::detect(m_found ? aDevice : noDevice, report);
    }

private:
    const bool m_found = AudioOutput::available();
};

TEST_F(AudioOutputTest, DetectSaysOnceWhenNoDeviceOpens)
{
    std::ostringstream report;
    EXPECT_FALSE(AudioOutput::detect(noDevice, report));
    EXPECT_FALSE(AudioOutput::available());
    EXPECT_EQ(report.str(), "Audio: no sound device, the game runs silent\n");

    report.str("");
    EXPECT_TRUE(AudioOutput::detect(aDevice, report));
    EXPECT_TRUE(AudioOutput::available());
    EXPECT_EQ(report.str(), "");
}

class SilentAudio : public AudioOutputTest
{
protected:
    void SetUp() override
    {
        std::ostringstream report;
        AudioOutput::detect(noDevice, report);
    }
};

struct StandingBlock : Trackable
{
    sf::Vector2f getTrackedPosition() const override { return {100.f, 100.f}; }
    bool getTrackedVelocity(sf::Vector2f& velocity) const override
    {
        velocity = {900.f, 0.f};
        return true;
    }
};

TEST_F(SilentAudio, SoundPlayerDecodesAndPlaysNothing)
{
    // A real effect file: writing one needs no device.
    const std::filesystem::path effect = tempPath("qw_silent", ".wav");
    {
        sf::OutputSoundFile file;
        ASSERT_TRUE(file.openFromFile(effect.string(), 22050, 1));
        const std::vector<sf::Int16> samples(2205, 4000);
        file.write(samples.data(), samples.size());
    }
    SoundPlayer player;
    player.load(1, effect.string());
    std::filesystem::remove(effect);
    EXPECT_FALSE(player.hasBuffer(1));

    const StandingBlock block;
    player.play(1);
    player.playAt(2, {300.f, 200.f});
    player.playAt(17, {100.f, 100.f}, true, &block);
    EXPECT_EQ(player.soundCount(), 0u);
    EXPECT_EQ(player.linkCount(), 0u);
    player.update();
    player.stopOwner(&block);
    EXPECT_EQ(player.soundCount(), 0u);
}

TEST_F(SilentAudio, MusicKeepsItsVolumeWithoutAStream)
{
    Music music;
    EXPECT_EQ(music.stream(), nullptr);
    music.setVolume(35.f);
    testing::internal::CaptureStderr();
    music.play("/nonexistent/theme.ogg"); // not even opened
    music.pause();
    music.resume();
    music.stop();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(music.stream(), nullptr);
    EXPECT_EQ(music.getVolume(), 35.f);
}
} // namespace

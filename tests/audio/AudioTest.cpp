/*
 * Checks how the saved settings, the music pitch and the start of a level act on the music
 * manager's channels. Each test calls Make itself, because the components must be created after
 * the test has written its saved keys. The hub stands in the same world, so tests raise game
 * events on it and read the result from the channels.
 */
#include <gtest/gtest.h>

#include "audio/MusicsManager.h"
#include "audio/SoundController.h"
#include "core/GameEvents.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"

namespace sw {
namespace {

class AudioTest : public ::testing::Test {
protected:
    GameEvents* hub = nullptr;
    MusicsManager* music = nullptr;
    void SetUp() override {
        World::Reset();
        PlayerPrefs::UseMemoryStore();
        AudioSystem::Open(true);
    }
    void Make() {
        hub = GameObject::Create("GameEvents")->AddComponent<GameEvents>();
        auto* go = GameObject::Create("Music");
        music = go->AddComponent<MusicsManager>();
        music->levelMusic = AudioClipRef{{"audio/music_level.json"}};
        go->AddComponent<SoundController>();
        // One step gives the new components their first frame before a test looks at them.
        World::Get().Step(1.0f / 60);
    }
    void TearDown() override {
        World::Reset();
        AudioSystem::Close();
    }
};

TEST_F(AudioTest, SettingsKeysSwitchAndScaleTheChannels) {
    // Written before Make: these checks cover settings read from the store, while the setters
    // further down cover changes at run time.
    PlayerPrefs::SetInt("MusicOn", 0);
    PlayerPrefs::SetFloat("SoundVolume", 0.25f);
    Make();
    EXPECT_TRUE(music->Channel(SourceAudio::Music)->mute);
    EXPECT_FALSE(music->Channel(SourceAudio::Effect)->mute);
    EXPECT_FLOAT_EQ(music->Channel(SourceAudio::EnemyExplosion)->volume, 0.25f);
    EXPECT_FLOAT_EQ(music->Channel(SourceAudio::Music)->volume, 1.0f);
    SoundController::Instance->SetMusicOn(true);
    SoundController::Instance->SetSoundOn(false);
    music->SetMusicVolume(1.7f);  // clamped
    EXPECT_EQ(PlayerPrefs::GetInt("MusicOn"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("SoundOn"), 0);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MusicVolume"), 1.0f);
    EXPECT_FALSE(music->Channel(SourceAudio::Music)->mute);
    // One sound switch has to mute all five effect channels; the music channel, checked above,
    // stays audible.
    for (auto ch : {SourceAudio::Sound, SourceAudio::SoundCut, SourceAudio::Effect, SourceAudio::EnemyExplosion,
                    SourceAudio::PlayerExplosion})
        EXPECT_TRUE(music->Channel(ch)->mute);
}

TEST_F(AudioTest, MusicRunsFasterWhileABossFightsOrTheShipIsLow) {
    Make();
    EXPECT_FLOAT_EQ(music->MusicPitch(), 1.0f);
    music->SpeedUpMusic(SpeedUp::Player);
    EXPECT_FLOAT_EQ(music->MusicPitch(), music->lowHealthPitch);
    hub->PlayWarningAudio();  // the boss warning
    // With both reasons active the larger pitch counts; the two are not multiplied or added.
    EXPECT_FLOAT_EQ(music->MusicPitch(), std::max(music->bossPitch, music->lowHealthPitch));
    EXPECT_FLOAT_EQ(music->Channel(SourceAudio::Music)->pitch, music->MusicPitch());
    // The end of the boss fight removes only the boss's share, so the low-health pitch must come
    // back rather than 1.
    hub->BossFinish(nullptr);
    EXPECT_FLOAT_EQ(music->MusicPitch(), music->lowHealthPitch);
    music->ResetMusicPitch();
    EXPECT_FLOAT_EQ(music->Channel(SourceAudio::Music)->pitch, 1.0f);
}

TEST_F(AudioTest, GameStartPlaysTheLevelMusic) {
    Make();
    // The music is started through the hub's event, not by a call on the manager, so this also
    // covers the subscription.
    hub->StartGame();
    auto* channel = music->Channel(SourceAudio::Music);
    ASSERT_TRUE(channel->clip);
    EXPECT_TRUE(channel->IsPlaying());
    EXPECT_TRUE(channel->loop);
}

}  // namespace
}  // namespace sw

#pragma once
// Background music, its pitch, hit sounds and the one-shot effect channels. Music and effects
// follow the four settings keys: "MusicOn"/"SoundOn" (1 on, 0 off) and "MusicVolume"/
// "SoundVolume" (0..1).
#include <array>
#include <set>

#include "core/GameLinks.h"
#include "platform/Audio.h"
#include "platform/Engine.h"

namespace sw {

// Why the music runs faster.
enum class SpeedUp { Boss = 0, Player = 1 };

// One audio source per channel; a one-shot on a channel plays over what that channel plays.
enum class SourceAudio { Music = 0, Sound = 1, SoundCut = 2, Effect = 3, EnemyExplosion = 4, PlayerExplosion = 5 };

class MusicsManager : public Behaviour, public IGameSounds {
    SW_COMPONENT(MusicsManager)
public:
    static constexpr int CHANNEL_COUNT = 6;
    static inline Ref<MusicsManager> Instance;

    AudioClipRef homeMusic, levelMusic;
    AudioClipRef playerHit, enemyHit, bossHit;
    float bossPitch = 1.15f;       // music pitch while a boss fights
    float lowHealthPitch = 1.1f;   // music pitch while the ship is low on health
    float hitInterval = 0.06f;     // s: hit sounds closer than this are dropped

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;

    // Loops `clip` on the music channel (a clip already playing keeps playing).
    void SetMusic(std::shared_ptr<const AudioClip> clip);
    void SetMusic(const AudioClipRef& clip);
    void SpeedUpMusic(SpeedUp reason);
    void ResetMusicPitch();
    float MusicPitch() const;

    void PlayerShipHit();
    void PlayEnemyHit();
    void PlayBossHit();

    void PlayOneShot(std::shared_ptr<const AudioClip> clip, SourceAudio channel, float volumeScale = 1.0f);
    void PlayOneShot(const AudioClipRef& clip, SourceAudio channel, float volumeScale = 1.0f);
    void PlayOnSoundChannel(const AudioClipRef& clip) override { PlayOneShot(clip, SourceAudio::Sound); }
    // Makes `clip` the channel's own clip and plays it from `startSeconds` in (a wind-up sound
    // that starts at its loud part); what the channel played before stops.
    void PlayFrom(const AudioClipRef& clip, SourceAudio channel, float startSeconds);

    // Settings: each setter stores its key and applies it at once.
    bool MusicOn() const;
    bool SoundOn() const;
    float MusicVolume() const;
    float SoundVolume() const;
    void SetMusicOn(bool on);
    void SetSoundOn(bool on);
    void SetMusicVolume(float v);
    void SetSoundVolume(float v);
    // Re-reads the four keys (after the settings panel or the first-run seed changed them).
    void ApplySettings();

    AudioSource* Channel(SourceAudio channel) const;

private:
    void PlayHit(const AudioClipRef& clip, float& last);
    void HandleGameStart();
    void HandleHome();
    void HandleLevelEnd();
    void HandleWarning() { SpeedUpMusic(SpeedUp::Boss); }
    void HandleLowHealth(bool low);
    void SpeedUpMusicRefresh();

    std::array<Ref<AudioSource>, CHANNEL_COUNT> channels_;
    std::set<SpeedUp> speedUps_;
    float lastPlayerHit_ = -1e9f, lastEnemyHit_ = -1e9f, lastBossHit_ = -1e9f;
};

std::shared_ptr<const AudioClip> LoadClip(const AudioClipRef& ref);

}  // namespace sw

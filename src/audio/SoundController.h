/*
 * Declares the component that holds the clips for game events and picks a manager channel for
 * each. The short inline methods pair one clip with one channel through Play, and the rest forward
 * to MusicsManager, doing nothing when no instance exists.
 */
#pragma once
// The sound effects of the game's events, played on the music manager's channels.
#include "audio/MusicsManager.h"

namespace sw {

class SoundController : public Behaviour {
    SW_COMPONENT(SoundController)
public:
    static inline Ref<SoundController> Instance;

    // Filled by name through Fields. An empty reference makes its sound silent, not an error.
    AudioClipRef startEngine, button, spin, background, letsgo, congratulation, warning;
    AudioClipRef playerExplosion, targetExplosion;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;

    void PlayStartEngine() { Play(startEngine, SourceAudio::Sound); }
    // Shares the SoundCut channel with the hit sounds, but is not subject to their minimum
    // interval.
    void PlayButton() { Play(button, SourceAudio::SoundCut); }
    void PlaySpin();
    void StopSpin();
    void PlayBackground();
    void PlayLetsgo() { Play(letsgo, SourceAudio::Sound); }
    void PlayCongratulation() { Play(congratulation, SourceAudio::Sound); }
    void PlayWarning() { Play(warning, SourceAudio::Effect); }
    void PlayPlayerExplosion() { Play(playerExplosion, SourceAudio::PlayerExplosion); }
    void PlayTargetExplosion() { Play(targetExplosion, SourceAudio::EnemyExplosion); }

    // The music manager's music and hit sounds, for callers that hold the sound controller.
    void SetMusic(const AudioClipRef& clip) { if (auto* m = MusicsManager::Instance.Get()) m->SetMusic(clip); }
    // Lasts until the reason is removed by an event or ResetMusicPitch clears all reasons.
    void SpeedUpMusic(SpeedUp reason) { if (auto* m = MusicsManager::Instance.Get()) m->SpeedUpMusic(reason); }
    void ResetMusicPitch() { if (auto* m = MusicsManager::Instance.Get()) m->ResetMusicPitch(); }
    void PlayerShipHit() { if (auto* m = MusicsManager::Instance.Get()) m->PlayerShipHit(); }
    void PlayEnemyHit() { if (auto* m = MusicsManager::Instance.Get()) m->PlayEnemyHit(); }
    void PlayBossHit() { if (auto* m = MusicsManager::Instance.Get()) m->PlayBossHit(); }

    // The four settings keys: "SoundOn"/"MusicOn" (1 on) and "SoundVolume"/"MusicVolume" (0..1).
    void SetSoundOn(bool on);
    void SetSoundVolume(float v);
    void SetMusicOn(bool on);
    void SetMusicVolume(float v);

private:
    // Private path for the one-shot methods above; the spin and the background music do not use
    // it.
    void Play(const AudioClipRef& clip, SourceAudio channel);
    // Created in Awake as a looping source; PlaySpin and StopSpin do nothing while it is null.
    Ref<AudioSource> spinSource_;
};

}  // namespace sw

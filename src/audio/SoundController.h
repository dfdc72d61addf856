#pragma once
// The sound effects of the game's events, played on the music manager's channels.
#include "audio/MusicsManager.h"

namespace sw {

class SoundController : public Behaviour {
    SW_COMPONENT(SoundController)
public:
    static inline Ref<SoundController> Instance;

    AudioClipRef startEngine, button, spin, background, letsgo, congratulation, warning;
    AudioClipRef playerExplosion, targetExplosion;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;

    void PlayStartEngine() { Play(startEngine, SourceAudio::Sound); }
    void PlayButton() { Play(button, SourceAudio::SoundCut); }
    void PlaySpin();
    void StopSpin();
    void PlayBackground();
    void PlayLetsgo() { Play(letsgo, SourceAudio::Sound); }
    void PlayCongratulation() { Play(congratulation, SourceAudio::Sound); }
    void PlayWarning() { Play(warning, SourceAudio::Effect); }
    void PlayPlayerExplosion() { Play(playerExplosion, SourceAudio::PlayerExplosion); }
    void PlayTargetExplosion() { Play(targetExplosion, SourceAudio::EnemyExplosion); }

    // Sound effects switched on ("SoundOn") and their volume ("SoundVolume").
    void SetSoundOn(bool on);
    void SetSoundVolume(float v);
    void SetMusicOn(bool on);
    void SetMusicVolume(float v);

private:
    void Play(const AudioClipRef& clip, SourceAudio channel);
    Ref<AudioSource> spinSource_;
};

}  // namespace sw

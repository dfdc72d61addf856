/*
 * Turns game events into sounds. Most go as one-shots to a channel of the music manager, which
 * applies the user's settings; the spin sound loops on a source owned here so that it can be
 * stopped by itself. The manager is looked up at each call, so without one those requests are
 * dropped silently.
 */
#include "audio/SoundController.h"

#include "core/GameEvents.h"

namespace sw {

SW_REGISTER_COMPONENT(SoundController);

void SoundController::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("startEngine", startEngine);
    v("button", button);
    v("spin", spin);
    v("background", background);
    v("letsgo", letsgo);
    v("congratulation", congratulation);
    v("warning", warning);
    v("playerExplosion", playerExplosion);
    v("targetExplosion", targetExplosion);
}

// The first controller to wake becomes Instance. The spin source is not one of the manager's
// channels, so ApplySettings does not reach it.
void SoundController::Awake() {
    if (!Instance) Instance = this;
    auto* go = GameObject::Create("Spin", transform());
    spinSource_ = go->AddComponent<AudioSource>();
    spinSource_->loop = true;
}

void SoundController::Start() {
    auto* ev = Events();
    if (!ev) return;
    // Both this event and OnPlayStartEngineAudio lead to the start-engine sound.
    ev->OnGameStart.Add(this, &SoundController::PlayStartEngine);
    ev->OnPlayerExplosion.Add(this, &SoundController::PlayPlayerExplosion);
    ev->OnTargetExplosion.Add(this, &SoundController::PlayTargetExplosion);
    ev->OnPlayStartEngineAudio.Add(this, &SoundController::PlayStartEngine);
    // The music manager listens to the same event and raises the music pitch for the boss.
    ev->OnPlayWarningAudio.Add(this, &SoundController::PlayWarning);
    ev->OnPlayButtonAudio.Add(this, &SoundController::PlayButton);
    ev->OnPlaySpinAudio.Add(this, &SoundController::PlaySpin);
    ev->OnStopSpinAudio.Add(this, &SoundController::StopSpin);
    ev->OnPlayBackgroundAudio.Add(this, &SoundController::PlayBackground);
    ev->OnPlayLetsgoAudio.Add(this, &SoundController::PlayLetsgo);
    ev->OnPlayCongratulationAudio.Add(this, &SoundController::PlayCongratulation);
}

void SoundController::Play(const AudioClipRef& clip, SourceAudio channel) {
    if (auto* music = MusicsManager::Instance.Get()) music->PlayOneShot(clip, channel);
}

// Mute and volume are copied from the settings each time the spin starts. Without a manager it
// plays unmuted at full volume.
void SoundController::PlaySpin() {
    auto* source = spinSource_.Get();
    auto* music = MusicsManager::Instance.Get();
    if (!source || spin.Empty()) return;
    source->clip = LoadClip(spin);
    source->mute = music ? !music->SoundOn() : false;
    source->volume = music ? music->SoundVolume() : 1.0f;
    source->Play();
}

void SoundController::StopSpin() {
    if (auto* source = spinSource_.Get()) source->Stop();
}

// Goes through SetMusic, so it replaces the looping track instead of playing over it.
void SoundController::PlayBackground() {
    if (auto* music = MusicsManager::Instance.Get()) music->SetMusic(background);
}

void SoundController::SetSoundOn(bool on) {
    if (auto* music = MusicsManager::Instance.Get()) music->SetSoundOn(on);
}
void SoundController::SetSoundVolume(float v) {
    if (auto* music = MusicsManager::Instance.Get()) music->SetSoundVolume(v);
}
void SoundController::SetMusicOn(bool on) {
    if (auto* music = MusicsManager::Instance.Get()) music->SetMusicOn(on);
}
void SoundController::SetMusicVolume(float v) {
    if (auto* music = MusicsManager::Instance.Get()) music->SetMusicVolume(v);
}

}  // namespace sw

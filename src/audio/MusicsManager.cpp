/*
 * Plays the background music and the effect sounds through six audio sources, one per channel,
 * which Awake creates as child objects. Game events subscribed in Start switch the looping track
 * and add or remove reasons for a faster pitch, while callers send one-shots to a channel. The
 * reasons live in one set, from which the pitch is recomputed after each change. Mute and volume
 * come from the preference store and are pushed to the sources by ApplySettings, so a stored
 * change is not heard until that runs.
 */
#include "audio/MusicsManager.h"

#include "core/GameEvents.h"
#include "core/SavedKeys.h"
#include "platform/KeyValueStore.h"

namespace sw {

SW_REGISTER_COMPONENT(MusicsManager);

// An empty reference gives null, which SetMusic, PlayOneShot and PlayFrom take as nothing to play.
std::shared_ptr<const AudioClip> LoadClip(const AudioClipRef& ref) {
    return ref.Empty() ? nullptr : AudioClip::Load(ref.path);
}

void MusicsManager::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("homeMusic", homeMusic);
    v("levelMusic", levelMusic);
    v("playerHit", playerHit);
    v("enemyHit", enemyHit);
    v("bossHit", bossHit);
    v("bossPitch", bossPitch);
    v("lowHealthPitch", lowHealthPitch);
    v("hitInterval", hitInterval);
}

// The first manager to wake becomes Instance. The channels are built here, before Start begins any
// music, because Channel returns null for a slot that has not been filled.
void MusicsManager::Awake() {
    if (!Instance) Instance = this;
    GameLinks::sounds.SetIfEmpty(this);
    // The order must match SourceAudio, whose values index both this list and channels_.
    static constexpr const char* NAMES[CHANNEL_COUNT] = {"Music", "Sound", "SoundCut", "Effect", "EnemyExplosion",
                                                         "PlayerExplosion"};
    for (int i = 0; i < CHANNEL_COUNT; ++i) {
        auto* go = GameObject::Create(NAMES[i], transform());
        auto* source = go->AddComponent<AudioSource>();
        source->loop = (i == int(SourceAudio::Music));
        channels_[size_t(i)] = source;
    }
    ApplySettings();
}

void MusicsManager::Start() {
    if (auto* ev = Events()) {
        ev->OnGameStart.Add(this, &MusicsManager::HandleGameStart);
        ev->OnNextButtonClicked.Add(this, &MusicsManager::HandleHome);
        ev->OnGameOver.Add(this, &MusicsManager::HandleLevelEnd);
        ev->OnPlayerExplosion.Add(this, &MusicsManager::HandleLevelEnd);
        ev->OnPlayWarningAudio.Add(this, &MusicsManager::HandleWarning);
        ev->OnPlayerLowHealth.Add(this, &MusicsManager::HandleLowHealth);
        // The first-launch seeding (and the wipe while the tutorial is on) rewrites the settings:
        // they take effect from the store as it stands once that is done, whichever starts first.
        ev->OnLoadPlayerData.Add(this, &MusicsManager::ApplySettings);
        // Only the boss reason goes. With the ship still low on health the pitch drops from 1.15
        // to 1.1 at the default values, not to 1.
        ev->OnBossFinish.Add([this](Delegate::CallbackCustom) { speedUps_.erase(SpeedUp::Boss); SpeedUpMusicRefresh(); }, this);
    }
    ApplySettings();
    if (!homeMusic.Empty()) SetMusic(homeMusic);
}

// Null for a value outside the enum's range or for a source that is gone, so callers test the
// result.
AudioSource* MusicsManager::Channel(SourceAudio channel) const {
    int i = int(channel);
    return (i >= 0 && i < CHANNEL_COUNT) ? channels_[size_t(i)].Get() : nullptr;
}

void MusicsManager::SetMusic(std::shared_ptr<const AudioClip> clip) {
    auto* music = Channel(SourceAudio::Music);
    if (!music || !clip) return;
    // Compares the clip object, not its path. Asking for the track that is already playing does
    // not restart it from the beginning.
    if (music->clip == clip && music->IsPlaying()) return;
    music->clip = std::move(clip);
    music->loop = true;
    music->Play();
}

void MusicsManager::SetMusic(const AudioClipRef& clip) { SetMusic(LoadClip(clip)); }

// The reasons form a set, so giving the same one twice counts once and a single erase removes it.
void MusicsManager::SpeedUpMusic(SpeedUp reason) {
    speedUps_.insert(reason);
    SpeedUpMusicRefresh();
}

void MusicsManager::ResetMusicPitch() {
    speedUps_.clear();
    SpeedUpMusicRefresh();
}

void MusicsManager::SpeedUpMusicRefresh() {
    if (auto* music = Channel(SourceAudio::Music)) music->pitch = MusicPitch();
}

// The highest active pitch wins; the values are not added or multiplied. With both reasons at the
// defaults the result is 1.15. A configured pitch below 1 has no effect, since the search starts
// at 1.
float MusicsManager::MusicPitch() const {
    float pitch = 1;
    if (speedUps_.count(SpeedUp::Boss)) pitch = std::max(pitch, bossPitch);
    if (speedUps_.count(SpeedUp::Player)) pitch = std::max(pitch, lowHealthPitch);
    return pitch;
}

// Each kind of hit passes its own timestamp, so player hits do not silence enemy hits. A dropped
// hit leaves the timestamp alone: with an interval of 0.06, hits at 1.00, 1.04 and 1.07 play the
// first and the third. Unscaled time keeps the spacing the same when game time is slowed.
void MusicsManager::PlayHit(const AudioClipRef& clip, float& last) {
    if (Time::unscaledTime - last < hitInterval) return;
    last = Time::unscaledTime;
    PlayOneShot(clip, SourceAudio::SoundCut);
}

void MusicsManager::PlayerShipHit() { PlayHit(playerHit, lastPlayerHit_); }
void MusicsManager::PlayEnemyHit() { PlayHit(enemyHit, lastEnemyHit_); }
void MusicsManager::PlayBossHit() { PlayHit(bossHit, lastBossHit_); }

void MusicsManager::PlayOneShot(std::shared_ptr<const AudioClip> clip, SourceAudio channel, float volumeScale) {
    auto* source = Channel(channel);
    if (!source || !clip) return;
    source->PlayOneShot(std::move(clip), volumeScale);
}

// Loads before touching the source, so an empty reference leaves the channel's current sound
// running.
void MusicsManager::PlayFrom(const AudioClipRef& clip, SourceAudio channel, float startSeconds) {
    auto* source = Channel(channel);
    auto loaded = LoadClip(clip);
    if (!source || !loaded) return;
    source->clip = std::move(loaded);
    source->Play(startSeconds);
}

void MusicsManager::PlayOneShot(const AudioClipRef& clip, SourceAudio channel, float volumeScale) {
    PlayOneShot(LoadClip(clip), channel, volumeScale);
}

// The key constant says MUTE, but a stored 1 means audible. Any other value counts as off, and
// ApplySettings inverts the result for the source's mute flag.
bool MusicsManager::MusicOn() const {
    return PlayerPrefs::GetInt(PrefID::SETTING_BACKGROUND_AUDIO_MUTE, SavedDefaults::MUSIC_ON) == 1;
}
bool MusicsManager::SoundOn() const {
    return PlayerPrefs::GetInt(PrefID::SETTING_EFFECT_AUDIO_MUTE, SavedDefaults::SOUND_ON) == 1;
}
float MusicsManager::MusicVolume() const {
    return PlayerPrefs::GetFloat(PrefID::SETTING_BACKGROUND_AUDIO_VOLUME, SavedDefaults::MUSIC_VOLUME);
}
float MusicsManager::SoundVolume() const {
    return PlayerPrefs::GetFloat(PrefID::SETTING_EFFECT_AUDIO_VOLUME, SavedDefaults::SOUND_VOLUME);
}

void MusicsManager::SetMusicOn(bool on) {
    PlayerPrefs::SetInt(PrefID::SETTING_BACKGROUND_AUDIO_MUTE, on ? 1 : 0);
    ApplySettings();
}
void MusicsManager::SetSoundOn(bool on) {
    PlayerPrefs::SetInt(PrefID::SETTING_EFFECT_AUDIO_MUTE, on ? 1 : 0);
    ApplySettings();
}
void MusicsManager::SetMusicVolume(float v) {
    PlayerPrefs::SetFloat(PrefID::SETTING_BACKGROUND_AUDIO_VOLUME, mathf::Clamp01(v));
    ApplySettings();
}
void MusicsManager::SetSoundVolume(float v) {
    PlayerPrefs::SetFloat(PrefID::SETTING_EFFECT_AUDIO_VOLUME, mathf::Clamp01(v));
    ApplySettings();
}

void MusicsManager::ApplySettings() {
    bool musicOn = MusicOn(), soundOn = SoundOn();
    // Clamped again on reading, because the setters are not the only writers of these keys.
    float musicVolume = mathf::Clamp01(MusicVolume()), soundVolume = mathf::Clamp01(SoundVolume());
    for (int i = 0; i < CHANNEL_COUNT; ++i) {
        auto* source = channels_[size_t(i)].Get();
        if (!source) continue;
        bool music = i == int(SourceAudio::Music);
        source->mute = music ? !musicOn : !soundOn;
        source->volume = music ? musicVolume : soundVolume;
    }
}

// Clears the speed-up reasons first, so one left from the previous run cannot carry over into the
// new track.
void MusicsManager::HandleGameStart() {
    ResetMusicPitch();
    if (!levelMusic.Empty()) SetMusic(levelMusic);
}

void MusicsManager::HandleHome() {
    ResetMusicPitch();
    if (!homeMusic.Empty()) SetMusic(homeMusic);
}

// The track keeps playing; only its pitch returns to 1.
void MusicsManager::HandleLevelEnd() { ResetMusicPitch(); }

void MusicsManager::HandleLowHealth(bool low) {
    if (low) speedUps_.insert(SpeedUp::Player);
    else speedUps_.erase(SpeedUp::Player);
    SpeedUpMusicRefresh();
}

}  // namespace sw

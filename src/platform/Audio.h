#pragma once
// Sound: clips generated from synth recipes (assets/audio/*.json, see assets/README.md), played by
// AudioSource components through one software mixer on SDL2_mixer's output. Headless runs and
// tests open no device: the mixer runs silent, advancing with the frames, so playback state
// (IsPlaying, one-shots ending) behaves the same.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/GameObject.h"

namespace sw {

// Mono float samples at AudioClip::SAMPLE_RATE. A clip made from a recipe is checked and measured
// when loaded; its samples are synthesized then when an audio device is open, else on first use
// (a silent run only needs the length, so it never synthesizes anything).
class AudioClip {
public:
    static constexpr int SAMPLE_RATE = 44100;

    // Cached by path ("audio/shot.json", relative to assets/). Null with an error logged naming
    // the file and field when the recipe is missing or bad.
    static std::shared_ptr<const AudioClip> Load(const std::string& assetPath);
    // From recipe text; sourceName is used in error messages.
    static std::shared_ptr<const AudioClip> FromRecipe(std::string_view json, const std::string& sourceName,
                                                       std::string* error = nullptr);
    static void ClearCache();

    const std::string& Name() const { return name_; }
    float Length() const { return float(sampleCount_) / SAMPLE_RATE; }   // seconds
    size_t SampleCount() const { return sampleCount_; }
    const std::vector<float>& Samples() const;   // synthesized here on first use if not yet

    AudioClip(std::string name, std::vector<float> samples);
    // A checked recipe of sampleCount samples, synthesized on first use of Samples().
    AudioClip(std::string name, std::string recipe, size_t sampleCount);

private:
    std::string name_;
    mutable std::string recipe_;
    size_t sampleCount_ = 0;
    mutable std::once_flag rendered_;
    mutable std::vector<float> samples_;
};

// Asset reference to a clip recipe, for component fields.
struct AudioClipRef : AssetRefBase {};

class AudioSource : public Behaviour {
    SW_COMPONENT(AudioSource)
public:
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    float volume = 1;        // 0..1
    bool mute = false;
    float pitch = 1;         // playback rate: 2 = an octave up and twice as fast (0.1..4)
    bool playOnAwake = false;

    void Play() { Play(0); }  // restarts clip from its start
    // Restarts clip `startSeconds` into it (clamped to the clip; a loop wraps back to its start).
    void Play(float startSeconds);
    void Stop();
    void Pause();
    void UnPause();
    bool IsPlaying() const;
    // Plays once over whatever this source is playing, at volume × the source's volume; not
    // stopped by Stop(), not affected by loop; follows mute and pitch.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);
    float PlaybackTime() const;   // seconds into clip

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;   // pushes volume/mute/pitch changes to the mixer

private:
    AudioClipRef clipAsset_;
    uint32_t voice_ = 0;       // mixer group of this source (its one-shots share it)
    uint32_t mainVoice_ = 0;   // the voice Play started
};

// The mixer. One per process; safe to Open/Close repeatedly.
class AudioSystem {
public:
    // headless or a failing device: silent mixing, no error to the player.
    static bool Open(bool headless);
    static void Close();
    static bool HasDevice();
    static float MasterVolume();
    static void SetMasterVolume(float v);
    // Silent mode: advances every voice by this many seconds (the frame system calls it with the
    // unscaled frame time). With a device, the device's thread drives playback instead.
    static void AdvanceSilent(float seconds);
    // Mixes frames of stereo float output, advancing playback (tests read the result). Any thread.
    static void Mix(float* stereoOut, int frames);
    static int ActiveVoices();
    // Stops everything (World reset).
    static void StopAll();
};

}  // namespace sw

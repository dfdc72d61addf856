/*
 * Plays clips as voices in one process-wide mixer whose mutex is shared by game code and the audio
 * callback. A clip is made from a JSON recipe that is measured first and rendered to samples when
 * they are first needed. AudioSource adds voices and copies its volume, mute and pitch into a
 * group that those voices look up by id. With a device the callback mixes the voices and moves
 * them on; without one a per-frame hook only moves their positions, so sounds still end.
 */
#include "platform/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "platform/Resources.h"
#include "platform/Log.h"
#include "platform/Storage.h"
#include "platform/Synth.h"
#include "platform/Time.h"
#include "platform/World.h"

namespace sw {

SW_REGISTER_COMPONENT(AudioSource);

// --- clips ---------------------------------------------------------------------

namespace {
std::mutex& ClipMutex() { static std::mutex m; return m; }
std::map<std::string, std::shared_ptr<const AudioClip>>& ClipCache() {
    static std::map<std::string, std::shared_ptr<const AudioClip>> c;
    return c;
}
}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)), sampleCount_(samples.size()), samples_(std::move(samples)) {
    // Uses up the once flag, so Samples() returns the samples given here and does not try to
    // render an empty recipe.
    std::call_once(rendered_, [] {});
}

AudioClip::AudioClip(std::string name, std::string recipe, size_t sampleCount)
    : name_(std::move(name)), recipe_(std::move(recipe)), sampleCount_(sampleCount) {}

// The once flag lets the audio callback and game code ask at the same time: one renders, the other
// waits for the finished samples.
const std::vector<float>& AudioClip::Samples() const {
    std::call_once(rendered_, [this] {
        std::string err;
        auto j = nlohmann::json::parse(recipe_, nullptr, false);
        if (!j.is_discarded()) synth::Render(j, SAMPLE_RATE, samples_, err);
        // The recipe was checked when the clip was made; the length is the one measured then.
        samples_.resize(sampleCount_, 0.0f);
        recipe_ = {};
    });
    return samples_;
}

std::shared_ptr<const AudioClip> AudioClip::FromRecipe(std::string_view text, const std::string& sourceName,
                                                       std::string* error) {
    // With exceptions turned off, bad JSON comes back as a discarded value, which is tested below.
    auto j = nlohmann::json::parse(text, nullptr, false);
    std::string err;
    size_t count = 0;
    if (j.is_discarded()) err = "malformed JSON";
    else synth::Measure(j, SAMPLE_RATE, count, err);
    if (!err.empty()) {
        if (error) *error = sourceName + ": " + err;
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>(sourceName, std::string(text), count);
    // With a device the samples are needed for playing: make them now, not at the first play.
    if (AudioSystem::HasDevice()) clip->Samples();
    return clip;
}

// The cache lock is not held while the file is read and measured. Two threads may therefore load
// the same path at once; the one that stores last stays in the cache.
std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& assetPath) {
    {
        std::lock_guard l(ClipMutex());
        auto it = ClipCache().find(assetPath);
        // A cached null is returned as well, so a path that failed is not tried again until
        // ClearCache.
        if (it != ClipCache().end()) return it->second;
    }
    std::string text, error;
    std::string why, file = Resources::Resolve(assetPath, &why);
    std::shared_ptr<const AudioClip> clip;
    if (file.empty()) error = assetPath + ": " + (why.empty() ? std::string("not found") : why);
    else if (!Storage::ReadFile(file, text)) error = assetPath + ": cannot read the file";
    else clip = FromRecipe(text, assetPath, &error);
    if (!clip) Log::Error("audio: {}", error);
    std::lock_guard l(ClipMutex());
    ClipCache()[assetPath] = clip;   // a bad recipe is reported once
    return clip;
}

// Sources and voices share ownership of their clips, so those in use live on after this.
void AudioClip::ClearCache() {
    std::lock_guard l(ClipMutex());
    ClipCache().clear();
}

// --- mixer -----------------------------------------------------------------------

namespace {

struct Voice {
    uint32_t id;
    uint32_t group;               // the AudioSource's main voice id; one-shots share it
    std::shared_ptr<const AudioClip> clip;
    double position = 0;          // in samples
    float gain = 1;               // one-shot volume scale
    bool loop = false;
    bool paused = false;
};

// A copy of the source's settings, kept under the mixer's lock so that the audio callback need not
// touch the component itself.
struct GroupParams { float volume = 1; bool mute = false; float pitch = 1; };

// Callers hold m around the Locked methods and Find, which do not lock it themselves.
struct Mixer {
    std::mutex m;
    std::vector<Voice> voices;
    std::map<uint32_t, GroupParams> groups;
    uint32_t nextId = 1;
    float master = 1;
    bool device = false;
    bool sdlInited = false;

    // Adds the voices into interleaved stereo, the same sample left and right; out needs room for
    // frames * 2 floats. Mixing also moves the voices on and removes those that ended.
    void MixLocked(float* out, int frames) {
        std::fill(out, out + size_t(frames) * 2, 0.0f);
        for (size_t v = 0; v < voices.size();) {
            Voice& voice = voices[v];
            auto git = groups.find(voice.group);
            GroupParams g = git == groups.end() ? GroupParams{} : git->second;
            const auto& s = voice.clip->Samples();
            const double len = double(s.size());
            bool ended = len < 1;
            if (!voice.paused && !ended) {
                // A muted voice is mixed at zero but still moves on, so unmuting picks it up where
                // it would have been.
                const float amp = g.mute ? 0.0f : voice.gain * g.volume * master;
                // The lower bound keeps a voice moving forward even with a zero or negative pitch.
                const double rate = std::clamp(double(g.pitch), 0.05, 4.0);
                for (int i = 0; i < frames; ++i) {
                    size_t i0 = size_t(voice.position);
                    size_t i1 = i0 + 1;
                    // The last sample has no right neighbour: a loop blends into its first sample,
                    // a one-time voice holds its last. Elsewhere position 2.25 gives s[2] plus a
                    // quarter of the step to s[3].
                    if (i1 >= s.size()) i1 = voice.loop ? 0 : i0;
                    float frac = float(voice.position - double(i0));
                    float x = (s[i0] + (s[i1] - s[i0]) * frac) * amp;
                    out[2 * i] += x;
                    out[2 * i + 1] += x;
                    voice.position += rate;
                    if (voice.position >= len) {
                        // Keeps the overshoot so that the loop does not drift: with 100 samples,
                        // position 101.5 becomes 1.5.
                        if (voice.loop) voice.position = std::fmod(voice.position, len);
                        else { ended = true; break; }
                    }
                }
            }
            // The next voice slides into this index, so v moves on only when nothing was erased.
            if (ended) voices.erase(voices.begin() + long(v));
            else ++v;
        }
        // Several voices can add up to more than full scale; HookCallback relies on this range for
        // its conversion to 16 bits.
        for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }

    // Silent playback: positions move as if mixed.
    void AdvanceLocked(double seconds) {
        for (size_t v = 0; v < voices.size();) {
            Voice& voice = voices[v];
            auto git = groups.find(voice.group);
            double rate = git == groups.end() ? 1.0 : std::clamp(double(git->second.pitch), 0.05, 4.0);
            double len = double(voice.clip->SampleCount());
            if (!voice.paused) voice.position += seconds * AudioClip::SAMPLE_RATE * rate;
            bool ended = len < 1 || (!voice.loop && voice.position >= len);
            if (voice.loop && len >= 1) voice.position = std::fmod(voice.position, len);
            if (ended) voices.erase(voices.begin() + long(v));
            else ++v;
        }
    }

    // The pointer holds only while the lock is held and voices is unchanged. Ids start at 1, and a
    // source uses 0 for no main voice.
    Voice* Find(uint32_t id) {
        for (auto& v : voices) if (v.id == id) return &v;
        return nullptr;
    }
};
Mixer& M() { static Mixer m; return m; }

void HookCallback(void*, Uint8* stream, int len) {
    // len is in bytes, four to a stereo frame: 4096 bytes are 1024 frames.
    int frames = len / int(sizeof(int16_t) * 2);
    static thread_local std::vector<float> buf;
    buf.resize(size_t(frames) * 2);
    {
        std::lock_guard l(M().m);
        M().MixLocked(buf.data(), frames);
    }
    auto* out = reinterpret_cast<int16_t*>(stream);
    for (int i = 0; i < frames * 2; ++i) out[i] = int16_t(buf[size_t(i)] * 32767.0f);
}

// Per world: advances silent playback each frame and stops every voice when the world ends.
struct AudioHook : WorldService {
    AudioHook() {
        World::Get().AddSystem(Phase::AfterLateUpdate, [] {
            // HasDevice gives the lock back before AdvanceSilent takes it; the mutex is not
            // recursive. AdvanceSilent tests the device again under its own lock.
            if (!AudioSystem::HasDevice()) AudioSystem::AdvanceSilent(Time::unscaledDeltaTime);
        });
    }
    ~AudioHook() override { AudioSystem::StopAll(); }
};
void EnsureHook() {
    auto& w = World::Get();
    if (!w.FindService<AudioHook>()) w.Service<AudioHook>();
}

}  // namespace

// False means the game runs silent, not that it must stop. A device that is already open gives
// true, even for a headless call.
bool AudioSystem::Open(bool headless) {
    auto& m = M();
    if (m.device) return true;
    if (headless) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("audio: no audio device ({}); running silent", SDL_GetError());
        return false;
    }
    // No format changes are allowed (the last 0), so the callback gets the 16-bit stereo it casts
    // to.
    if (Mix_OpenAudioDevice(AudioClip::SAMPLE_RATE, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        Log::Warning("audio: cannot open the mixer ({}); running silent", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    m.sdlInited = true;
    {
        std::lock_guard l(m.m);
        m.device = true;
    }
    // Called without holding m: SDL_mixer takes its audio lock here, and the callback takes m
    // while that lock is held, so the opposite order could deadlock.
    Mix_HookMusic(HookCallback, nullptr);
    return true;
}

void AudioSystem::Close() {
    auto& m = M();
    if (!m.device) return;
    // Unhooked before the mixer closes, and outside m for the same reason as in Open.
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    if (m.sdlInited) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    std::lock_guard l(m.m);
    m.device = false;
    m.sdlInited = false;
}

bool AudioSystem::HasDevice() { std::lock_guard l(M().m); return M().device; }
float AudioSystem::MasterVolume() { std::lock_guard l(M().m); return M().master; }
void AudioSystem::SetMasterVolume(float v) { std::lock_guard l(M().m); M().master = std::clamp(v, 0.0f, 1.0f); }
void AudioSystem::AdvanceSilent(float seconds) {
    std::lock_guard l(M().m);
    // With a device the callback moves the voices; doing it here too would run them ahead.
    if (!M().device) M().AdvanceLocked(seconds);
}
void AudioSystem::Mix(float* out, int frames) {
    std::lock_guard l(M().m);
    M().MixLocked(out, frames);
}
int AudioSystem::ActiveVoices() { std::lock_guard l(M().m); return int(M().voices.size()); }
// Sources keep their ids, which then find no voice, so they report not playing; the next Play or
// PlayOneShot puts the group back.
void AudioSystem::StopAll() {
    std::lock_guard l(M().m);
    M().voices.clear();
    M().groups.clear();
}

// --- AudioSource -----------------------------------------------------------------------

void AudioSource::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("clip", clipAsset_);
    v("loop", loop);
    v("volume", volume);
    v("mute", mute);
    v("pitch", pitch);
    v("playOnAwake", playOnAwake);
}

void AudioSource::Awake() {
    EnsureHook();
    // A clip assigned from code beforehand wins over the asset path.
    if (!clip && !clipAsset_.Empty()) clip = AudioClip::Load(clipAsset_.path);
    if (playOnAwake) Play();
}

void AudioSource::Play(float startSeconds) {
    EnsureHook();
    if (!clip && !clipAsset_.Empty()) clip = AudioClip::Load(clipAsset_.path);
    // Play restarts the main voice. Stop locks the mixer itself, so it has to come before the lock
    // below.
    Stop();
    if (!clip) return;
    auto& m = M();
    std::lock_guard l(m.m);
    uint32_t id = m.nextId++;
    if (!voice_) voice_ = id;   // the group id lives as long as the source
    // Set now and not left to LateUpdate, so the first block mixed already has the right volume
    // and pitch.
    m.groups[voice_] = {volume, mute, pitch};
    Voice v{id, voice_, clip};
    v.loop = loop;
    const double len = double(clip->SampleCount());
    // A start time that is not finite counts as 0, and a negative one is raised to 0.
    v.position = std::clamp(double(std::isfinite(startSeconds) ? startSeconds : 0.0f) * AudioClip::SAMPLE_RATE, 0.0, len);
    m.voices.push_back(std::move(v));
    mainVoice_ = id;
}

// Removes the main voice only; one-shots of the same source play on, and the group stays for them.
void AudioSource::Stop() {
    if (!mainVoice_) return;
    auto& m = M();
    std::lock_guard l(m.m);
    auto& vs = m.voices;
    vs.erase(std::remove_if(vs.begin(), vs.end(), [&](const Voice& v) { return v.id == mainVoice_; }), vs.end());
    mainVoice_ = 0;
}

void AudioSource::Pause() {
    std::lock_guard l(M().m);
    if (auto* v = M().Find(mainVoice_)) v->paused = true;
}
void AudioSource::UnPause() {
    std::lock_guard l(M().m);
    if (auto* v = M().Find(mainVoice_)) v->paused = false;
}

// mainVoice_ is not cleared when a clip runs out, so the mixer has to be asked whether the voice
// still exists.
bool AudioSource::IsPlaying() const {
    if (!mainVoice_) return false;
    std::lock_guard l(M().m);
    auto* v = M().Find(mainVoice_);
    return v && !v->paused;
}

// The place within the clip, not the time since Play: it wraps with each loop, follows the pitch,
// and is 0 once the voice is gone.
float AudioSource::PlaybackTime() const {
    std::lock_guard l(M().m);
    auto* v = M().Find(mainVoice_);
    return v ? float(v->position / AudioClip::SAMPLE_RATE) : 0.0f;
}

// One-shots overlap freely and leave mainVoice_ alone, so Stop, Pause and IsPlaying do not reach
// them. They follow the source's volume, mute and pitch through the group.
void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!oneShot) return;
    EnsureHook();
    auto& m = M();
    std::lock_guard l(m.m);
    uint32_t id = m.nextId++;
    if (!voice_) voice_ = id;
    m.groups[voice_] = {volume, mute, pitch};
    Voice v{id, voice_, std::move(oneShot)};
    v.gain = std::max(0.0f, volumeScale);
    m.voices.push_back(std::move(v));
}

// Passes on field changes made during the frame to voices already playing. A group that StopAll
// removed is not brought back here.
void AudioSource::LateUpdate() {
    if (!voice_) return;
    std::lock_guard l(M().m);
    auto it = M().groups.find(voice_);
    if (it != M().groups.end()) it->second = {volume, mute, pitch};
    if (auto* v = M().Find(mainVoice_)) v->loop = loop;
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    if (!voice_) return;
    std::lock_guard l(M().m);
    auto& vs = M().voices;
    // One-shots go too. Left behind without their group, they would play on with the default
    // volume and pitch.
    vs.erase(std::remove_if(vs.begin(), vs.end(), [&](const Voice& v) { return v.group == voice_; }), vs.end());
    M().groups.erase(voice_);
}

}  // namespace sw

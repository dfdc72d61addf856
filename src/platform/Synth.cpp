/*
 * Turns a JSON recipe into mono samples by adding up oscillator notes. Render and Measure both run
 * RenderTo, which checks the recipe through Reader and calls RenderLayer for the layers and then
 * RenderTrack for the tracks. These add into one shared Output, so overlapping notes mix by plain
 * addition. With no buffer attached, Output only notes the length reached, which keeps the two
 * passes in agreement. RenderTo then applies the loop length, and last the volume and the clamp to
 * -1..1.
 */
#include "platform/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/Math.h"

namespace sw::synth {

using nlohmann::json;

namespace {

// Where the samples go: a buffer, or nowhere when only the length is wanted (that pass reads and
// checks the whole recipe as rendering does, without computing a sample).
struct Output {
    std::vector<float>* samples = nullptr;
    size_t size = 0;
    // Makes room for n samples; false when nothing is to be written.
    bool Grow(size_t n) {
        // The length is tracked even without a buffer, as the furthest end that a note has asked
        // for. New samples start at 0 because the notes are added onto them.
        size = std::max(size, n);
        if (!samples) return false;
        if (n > samples->size()) samples->resize(n, 0.0f);
        return true;
    }
    float& operator[](size_t i) { return (*samples)[i]; }
};

enum class Wave { Square, Saw, Sine, Triangle, Noise };

// Times are in seconds and sustain is a gain from 0 to 1. With the defaults the gain reaches 1 at
// 0.005 s and 0.7 at 0.055 s; at 0.03 s it is 1 - 0.3 * 0.025 / 0.05 = 0.85.
struct Envelope {
    float attack = 0.005f, decay = 0.05f, sustain = 0.7f, release = 0.05f;
    // Gain at time t of a note held for `held` seconds (the release follows the hold).
    float At(float t, float held) const {
        if (t < 0) return 0;
        // Capping t at the hold makes the release fade from whatever gain the note had reached,
        // even in mid-attack. With the defaults and a hold of 0.2 s, the gain at 0.225 s is 0.7 *
        // 0.5 = 0.35.
        float g = GainAt(std::min(t, held));
        if (t > held) g *= std::max(0.0f, 1 - (t - held) / std::max(release, 1e-6f));
        return g;
    }
    float GainAt(float t) const {
        if (t < attack) return t / attack;
        if (t < attack + decay) return 1 - (1 - sustain) * (t - attack) / std::max(decay, 1e-6f);
        return sustain;
    }
};

// Reads optional settings: an absent key keeps the default already in the output variable. The
// prefix in `where` goes before each field name in messages, so code that extends it for a nested
// object has to restore it afterwards.
struct Reader {
    std::string& error;
    std::string where;
    bool Fail(const std::string& field, const std::string& msg) {
        // Only the first message is kept, so the string must come in empty for a new error to be
        // stored.
        if (error.empty()) error = "field '" + where + field + "': " + msg;
        return false;
    }
    bool Num(const json& j, const char* key, float& out, float lo, float hi) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_number()) return Fail(key, "must be a number");
        float v = it->get<float>();
        // Written as a negated range test so that NaN is refused as well.
        if (!(v >= lo && v <= hi)) return Fail(key, "must be between " + std::to_string(lo) + " and " + std::to_string(hi));
        out = v;
        return true;
    }
    bool WaveOf(const json& j, Wave& w) {
        auto it = j.find("wave");
        if (it == j.end()) return Fail("wave", "missing");
        if (!it->is_string()) return Fail("wave", "must be a text");
        auto s = it->get<std::string>();
        if (s == "square") w = Wave::Square;
        else if (s == "saw") w = Wave::Saw;
        else if (s == "sine") w = Wave::Sine;
        else if (s == "triangle") w = Wave::Triangle;
        else if (s == "noise") w = Wave::Noise;
        else return Fail("wave", "unknown waveform '" + s + "' (square, saw, sine, triangle, noise)");
        return true;
    }
    bool Env(const json& j, Envelope& e) {
        auto it = j.find("envelope");
        if (it == j.end()) return true;
        if (!it->is_object()) return Fail("envelope", "must be an object");
        std::string saved = where;
        where += "envelope.";
        bool ok = Num(*it, "attack", e.attack, 0, 10) && Num(*it, "decay", e.decay, 0, 10) &&
                  Num(*it, "sustain", e.sustain, 0, 1) && Num(*it, "release", e.release, 0, 10);
        where = saved;
        return ok;
    }
};

// One oscillator with a running phase, so frequency changes (sweeps, arpeggios) stay click-free.
struct Osc {
    Wave wave;
    float duty = 0.5f;
    double phase = 0;
    uint32_t noise = 0x12345678u;
    float held = 0;      // sample-and-hold noise value
    double lastCycle = 0;
    float Next(double hz, int rate) {
        double prev = phase;
        // At 441 Hz and a rate of 44100 the phase moves 0.01 per sample and wraps after 100
        // samples. Keeping only the fraction stops it from losing precision over long notes.
        phase += hz / rate;
        double cycles = std::floor(phase);
        phase -= cycles;
        float p = float(phase);
        switch (wave) {
            case Wave::Square: return p < duty ? 1.0f : -1.0f;
            case Wave::Saw: return 2 * p - 1;
            case Wave::Sine: return std::sin(2 * PI * p);
            case Wave::Triangle: return p < 0.5f ? 4 * p - 1 : 3 - 4 * p;
            case Wave::Noise: {
                // Pitched noise: a new random value each half cycle (xorshift).
                if (cycles > 0 || (prev < 0.5 && phase >= 0.5)) {
                    noise ^= noise << 13;
                    noise ^= noise >> 17;
                    noise ^= noise << 5;
                    // Dividing by 2^31 and subtracting 1 maps the 32-bit value to about -1..1. The
                    // generator's state starts non-zero, which xorshift needs, since zero would
                    // only give zero again.
                    held = float(noise) / 2147483648.0f - 1.0f;
                }
                return held;
            }
        }
        return 0;
    }
};

// A layer: one oscillator note with an optional sweep and arpeggio.
bool RenderLayer(Reader& rd, const json& j, int rate, Output& out) {
    Wave w;
    if (!rd.WaveOf(j, w)) return false;
    // A freqEnd of -1 means no sweep. A value from the recipe is at least 1, so the two cannot be
    // confused.
    float start = 0, duration = 0.2f, freq = 440, freqEnd = -1, volume = 0.5f, duty = 0.5f, arpStep = 0.05f;
    if (!rd.Num(j, "start", start, 0, 600) || !rd.Num(j, "duration", duration, 0.001f, 600) ||
        !rd.Num(j, "frequency", freq, 1, 22000) || !rd.Num(j, "frequencyEnd", freqEnd, 1, 22000) ||
        !rd.Num(j, "volume", volume, 0, 4) || !rd.Num(j, "duty", duty, 0.01f, 0.99f))
        return false;
    // A note name replaces whatever "frequency" gave.
    if (auto it = j.find("note"); it != j.end()) {
        if (!it->is_string() || !NoteFrequency(it->get<std::string>(), freq)) return rd.Fail("note", "must be a note name like \"A4\"");
    }
    Envelope env;
    if (!rd.Env(j, env)) return false;
    std::vector<float> arp;
    if (auto it = j.find("arpeggio"); it != j.end()) {
        if (!it->is_object() || !it->contains("notes") || !(*it)["notes"].is_array() || (*it)["notes"].empty())
            return rd.Fail("arpeggio", "must be an object with a non-empty \"notes\" array of semitone offsets");
        for (auto& n : (*it)["notes"]) {
            if (!n.is_number()) return rd.Fail("arpeggio.notes", "must hold numbers");
            arp.push_back(n.get<float>());
        }
        std::string saved = rd.where;
        rd.where += "arpeggio.";
        bool ok = rd.Num(*it, "step", arpStep, 0.005f, 10);
        rd.where = saved;
        if (!ok) return false;
    }
    Osc osc{w, duty};
    int first = int(start * rate);
    // The release is added after the duration, so the default note lasts about 0.2 + 0.05 = 0.25
    // s.
    int count = int((duration + env.release) * rate);
    // False means that only the length is wanted. All fields have been checked by now, so the
    // sample loop can be skipped.
    if (!out.Grow(size_t(first + count))) return true;
    for (int i = 0; i < count; ++i) {
        float t = float(i) / rate;
        double hz = freq;
        // From 880 to 220 Hz over 0.2 s, the halfway point gives 880 * 0.25^0.5 = 440 Hz. After
        // the duration the pitch stays at the end frequency through the release.
        if (freqEnd > 0) hz = freq * std::pow(double(freqEnd) / freq, std::min(1.0, double(t / duration)));  // exponential sweep
        // The offsets are semitones, repeated in a circle. With notes [0, 4, 7] and a step of 0.05
        // s, t = 0.12 picks index 2 and raises the pitch by 7 semitones.
        if (!arp.empty()) hz *= std::pow(2.0, arp[size_t(t / arpStep) % arp.size()] / 12.0);
        out[size_t(first + i)] += osc.Next(hz, rate) * env.At(t, duration) * volume;
    }
    return true;
}

// A sequenced track: notes in steps of a beat fraction, each note a short enveloped layer.
bool RenderTrack(Reader& rd, const json& j, float bpm, int rate, Output& out) {
    Wave w;
    if (!rd.WaveOf(j, w)) return false;
    float step = 0.5f, gate = 0.8f, volume = 0.3f, duty = 0.5f, repeat = 1, transpose = 0, sweep = 0;
    if (!rd.Num(j, "stepBeats", step, 0.0625f, 16) || !rd.Num(j, "gate", gate, 0.05f, 4) ||
        !rd.Num(j, "sweep", sweep, -96, 96) ||
        !rd.Num(j, "volume", volume, 0, 4) || !rd.Num(j, "duty", duty, 0.01f, 0.99f) ||
        !rd.Num(j, "repeat", repeat, 1, 256) || !rd.Num(j, "transpose", transpose, -48, 48))
        return false;
    Envelope env;
    if (!rd.Env(j, env)) return false;
    auto it = j.find("notes");
    if (it == j.end() || !it->is_array()) return rd.Fail("notes", "must be an array of note names, \"-\" for a rest");
    std::vector<float> freqs;
    for (size_t n = 0; n < it->size(); ++n) {
        auto& e = (*it)[n];
        float hz = 0;
        if (!e.is_string()) return rd.Fail("notes[" + std::to_string(n) + "]", "must be a note name");
        auto s = e.get<std::string>();
        if (s != "-" && !NoteFrequency(s, hz)) return rd.Fail("notes[" + std::to_string(n) + "]", "bad note '" + s + "'");
        // A rest stays at 0 whatever the transposition, and the loop below skips it.
        freqs.push_back(hz * std::pow(2.0f, transpose / 12.0f));
    }
    // Half a beat at 120 bpm lasts 0.5 * 60 / 120 = 0.25 s, and a gate of 0.8 holds the note for
    // 0.2 s of it. A gate above 1 makes neighbouring notes overlap.
    double stepSec = step * 60.0 / bpm;
    float held = float(stepSec * gate);
    int noteLen = int((held + env.release) * rate);
    for (int r = 0; r < int(repeat); ++r) {
        for (size_t n = 0; n < freqs.size(); ++n) {
            if (freqs[n] <= 0) continue;
            // The start comes from the step count instead of a running sum, so rounding does not
            // add up over repeats. With 8 notes, the third note of the second pass starts at (1 *
            // 8 + 2) * 0.25 = 2.5 s.
            size_t first = size_t(((r * freqs.size() + n) * stepSec) * rate);
            if (!out.Grow(first + size_t(noteLen))) continue;
            Osc osc{w, duty};
            for (int i = 0; i < noteLen; ++i) {
                float t = float(i) / rate;
                double hz = freqs[n];
                // The pitch has moved by the full sweep when the hold ends and then stays there; a
                // sweep of 12 ends an octave higher.
                if (sweep != 0) hz *= std::pow(2.0, sweep * std::min(1.0f, t / held) / 12.0);
                out[first + size_t(i)] += osc.Next(hz, rate) * env.At(t, held) * volume;
            }
        }
    }
    return true;
}

}  // namespace

bool NoteFrequency(std::string_view name, float& hz) {
    if (name.size() < 2) return false;
    static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G → semitone in the octave
    char l = char(std::toupper(static_cast<unsigned char>(name[0])));
    if (l < 'A' || l > 'G') return false;
    int semi = base[l - 'A'];
    size_t i = 1;
    if (name[i] == '#') { ++semi; ++i; }
    else if (name[i] == 'b') { --semi; ++i; }
    if (i >= name.size()) return false;
    int octave = 0;
    bool neg = name[i] == '-';
    if (neg) ++i;
    if (i >= name.size()) return false;
    for (; i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
        octave = octave * 10 + (name[i] - '0');
    }
    if (neg) octave = -octave;
    // "A4" gives (4 + 1) * 12 + 9 = 69 and so 440 Hz; "C#3" gives 49 and about 138.6 Hz. "Cb4"
    // gives 59, the same as "B3", because the octave number is applied before the accidental can
    // cross it.
    int midi = (octave + 1) * 12 + semi;
    hz = 440.0f * std::pow(2.0f, (midi - 69) / 12.0f);
    return true;
}

namespace {

bool RenderTo(const json& recipe, int rate, Output& out, std::string& error) {
    Reader rd{error, ""};
    if (!recipe.is_object()) return rd.Fail("", "a recipe must be a JSON object");
    float volume = 1, bpm = 120, length = 0;
    if (!rd.Num(recipe, "volume", volume, 0, 4) || !rd.Num(recipe, "bpm", bpm, 20, 400) ||
        !rd.Num(recipe, "length", length, 0, 600))
        return false;
    bool any = false;
    if (auto it = recipe.find("layers"); it != recipe.end()) {
        if (!it->is_array()) return rd.Fail("layers", "must be an array");
        for (size_t i = 0; i < it->size(); ++i) {
            rd.where = "layers[" + std::to_string(i) + "].";
            if (!(*it)[i].is_object()) return rd.Fail("", "must be an object");
            if (!RenderLayer(rd, (*it)[i], rate, out)) return false;
            any = true;
        }
    }
    if (auto it = recipe.find("tracks"); it != recipe.end()) {
        if (!it->is_array()) return rd.Fail("tracks", "must be an array");
        for (size_t i = 0; i < it->size(); ++i) {
            rd.where = "tracks[" + std::to_string(i) + "].";
            if (!(*it)[i].is_object()) return rd.Fail("", "must be an object");
            if (!RenderTrack(rd, (*it)[i], bpm, rate, out)) return false;
            any = true;
        }
    }
    rd.where.clear();
    if (!any) return rd.Fail("layers", "a recipe needs \"layers\" or \"tracks\"");
    // A loop is cut (or padded) to its length so that it repeats on the beat; tails that run past
    // the end are folded back onto the start.
    if (length > 0) {
        size_t n = size_t(length * rate);
        out.size = n;
        if (!out.samples) return true;
        auto& v = *out.samples;
        if (v.size() > n) {
            // With a length of 1000 samples and a buffer of 1300, samples 1000 to 1299 are added
            // onto 0 to 299.
            for (size_t i = n; i < v.size(); ++i) v[i % n] += v[i];
            v.resize(n);
        } else {
            v.resize(n, 0.0f);
        }
    }
    // Scaling comes after mixing and folding, so the clamp acts on the final sum and not on single
    // notes.
    if (out.samples)
        for (auto& s : *out.samples) s = std::clamp(s * volume, -1.0f, 1.0f);
    return true;
}

}  // namespace

bool Render(const json& recipe, int rate, std::vector<float>& out, std::string& error) {
    // On failure this may be left holding the notes rendered before the error was met.
    out.clear();
    Output o{&out};
    return RenderTo(recipe, rate, o, error);
}

bool Measure(const json& recipe, int rate, size_t& sampleCount, std::string& error) {
    Output o;
    bool ok = RenderTo(recipe, rate, o, error);
    sampleCount = ok ? o.size : 0;
    return ok;
}

}  // namespace sw::synth

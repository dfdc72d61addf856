/*
 * Checks sound synthesis and playback without an audio device. The recipe tests render JSON
 * recipes into sample buffers and judge them by length, peak and zero crossings. The source tests
 * build an AudioSource in a fresh world and move time by calling World::Step by hand. A change to
 * volume, mute or pitch reaches the playing voice during a step, so a test steps the world, if
 * need be by 0 s, before it reads the mix. Sources live in the world and clips are shared
 * pointers, so a test can destroy a source and still use the tone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Synth.h"
#include "platform/World.h"

using namespace sw;

namespace {

// Takes the largest absolute sample, so a negative swing counts like a positive one. An empty
// buffer gives 0, the same as silence.
float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float x : s) p = std::max(p, std::fabs(x));
    return p;
}

TEST(AudioRecipes, EveryShippedRecipeRendersSomethingAudible) {
    int count = 0;
    // The listing order is unspecified and subfolders are not entered; neither matters here,
    // because each recipe is checked on its own.
    for (auto& e : std::filesystem::directory_iterator(std::string(SW_ASSET_DIR) + "/audio")) {
        if (e.path().extension() != ".json") continue;
        std::string name = "audio/" + e.path().filename().string();
        SCOPED_TRACE(name);
        // Capturing starts before Load so that the last log line can explain a null clip. The
        // empty test matters because back() on an empty vector is undefined.
        LogCapture log;
        auto clip = AudioClip::Load(name);
        ASSERT_NE(clip, nullptr) << (log.Lines().empty() ? "" : log.Lines().back().text);
        // Without a device the clip is only measured at load; the measure is the rendered length.
        std::ifstream in(e.path());
        // The extra parentheses around the first iterator stop the line from being parsed as a
        // function declaration.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<float> rendered;
        std::string err;
        // Renders the same recipe a second time, apart from the clip. The exact comparison of
        // samples below holds only while rendering is repeatable, so a noise source in Render must
        // produce the same values on both runs.
        ASSERT_TRUE(synth::Render(nlohmann::json::parse(text), AudioClip::SAMPLE_RATE, rendered, err)) << err;
        EXPECT_EQ(clip->SampleCount(), rendered.size());
        EXPECT_GT(clip->Length(), 0.01f);
        EXPECT_EQ(clip->Samples(), rendered);
        EXPECT_GT(Peak(clip->Samples()), 0.05f);
        EXPECT_LE(Peak(clip->Samples()), 1.0f);
        ++count;
    }
    // Guards the loop itself: with an empty asset folder it would check nothing and still pass.
    EXPECT_GE(count, 12);
    // The three music loops are cut to whole bars so they repeat on the beat.
    EXPECT_NEAR(AudioClip::Load("audio/music_level.json")->Length(), 16 * 60.0f / 140, 1e-3);
    EXPECT_NEAR(AudioClip::Load("audio/music_boss.json")->Length(), 8.0f, 1e-3);
}

TEST(AudioRecipes, WaveformsSweepsAndArpeggiosShapeTheSound) {
    // Zero crossings per second track the frequency.
    auto crossings = [](const std::vector<float>& s, size_t from, size_t to) {
        int n = 0;
        // Counts sign changes between neighbours, which is why it starts at from + 1. Zero counts
        // as positive, so a wave that touches 0 on its way up adds one crossing and not two.
        for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
        return n;
    };
    std::string err;
    auto flat = AudioClip::FromRecipe(R"({"layers":[{"wave":"sine","frequency":441,"duration":1,"envelope":{"attack":0,"decay":0,"sustain":1,"release":0}}]})", "t", &err);
    ASSERT_NE(flat, nullptr) << err;
    // A sine crosses zero twice a cycle, so 441 Hz over one second (44100 samples) gives 882. The
    // slack of 3 covers the ends of the buffer. The flat envelope keeps fades out of the count.
    EXPECT_NEAR(crossings(flat->Samples(), 0, 44100), 882, 3);

    auto sweep = AudioClip::FromRecipe(R"({"layers":[{"wave":"square","frequency":200,"frequencyEnd":800,"duration":1}]})", "t", &err);
    ASSERT_NE(sweep, nullptr) << err;
    // Compares the first and last tenth of a second. The ends of the sweep differ by 800 / 200 =
    // 4, but the pitch moves inside each window and pulls the two averages together, so the test
    // asks for more than 3.
    int early = crossings(sweep->Samples(), 0, 4410), late = crossings(sweep->Samples(), 39690, 44100);
    EXPECT_GT(late, early * 3);

    auto arp = AudioClip::FromRecipe(R"({"layers":[{"wave":"triangle","note":"A4","duration":0.4,"arpeggio":{"notes":[0,12],"step":0.1},"envelope":{"attack":0,"decay":0,"sustain":1,"release":0}}]})", "t", &err);
    ASSERT_NE(arp, nullptr) << err;
    // Steps of 0.1 s are 4410 samples, and 12 semitones up is an octave, so the second step should
    // cross zero twice as often as the first. Both windows leave out 100 samples at each edge to
    // keep clear of the note change, and so have equal length. The cast to double avoids integer
    // division.
    EXPECT_NEAR(crossings(arp->Samples(), 4410 * 1 + 100, 4410 * 2 - 100) / double(crossings(arp->Samples(), 100, 4410 - 100)), 2.0, 0.1);

    float hz = 0;
    ASSERT_TRUE(synth::NoteFrequency("A4", hz));
    EXPECT_FLOAT_EQ(hz, 440.0f);
    ASSERT_TRUE(synth::NoteFrequency("C#5", hz));
    // C#5 lies four semitones above A4: 440 * 2^(4/12) = 554.37.
    EXPECT_NEAR(hz, 554.37f, 0.01f);
    EXPECT_FALSE(synth::NoteFrequency("H2", hz));
}

TEST(AudioRecipes, BadRecipesNameTheField) {
    struct Case { const char* json; const char* fragment; };
    // Pairs a broken recipe with the text its error must contain. Indices in the field paths count
    // from 0, so the bad second note of the first track is tracks[0].notes[1].
    for (auto c : {Case{"{", "malformed JSON"},
                   Case{R"({"layers":[{"wave":"kazoo"}]})", "layers[0].wave"},
                   Case{R"({"layers":[{"wave":"sine","duration":-1}]})", "layers[0].duration"},
                   Case{R"({"layers":[{"wave":"sine","envelope":{"sustain":3}}]})", "layers[0].envelope.sustain"},
                   Case{R"({"tracks":[{"wave":"saw","notes":["C4","Q9"]}]})", "tracks[0].notes[1]"},
                   Case{R"({"volume":0.5})", "needs"}}) {
        SCOPED_TRACE(c.json);
        std::string err;
        EXPECT_EQ(AudioClip::FromRecipe(c.json, "audio/bad.json", &err), nullptr);
        // The message must carry the clip's name as well as the field, so that one bad recipe
        // among many can be found.
        EXPECT_NE(err.find("audio/bad.json"), std::string::npos) << err;
        EXPECT_NE(err.find(c.fragment), std::string::npos) << err;
    }
    LogCapture log;
    EXPECT_EQ(AudioClip::Load("audio/missing.json"), nullptr);
    EXPECT_TRUE(log.Contains("audio/missing.json", LogLevel::Error));
}

class AudioSourceTest : public ::testing::Test {
protected:
    std::shared_ptr<const AudioClip> tone;   // 1 s of full-scale square
    // Owned by its GameObject in the world, so the pointer dangles once that object is destroyed
    // or the world is reset.
    AudioSource* src = nullptr;
    void SetUp() override {
        // Resetting comes first, so the source is made in the new world and no voices from an
        // earlier test are counted.
        World::Reset();
        // One second of a constant 0.5. Because the level does not vary, the mixed peak is the
        // same wherever playback stands and equals 0.5 times the gains.
        tone = std::make_shared<AudioClip>("tone", std::vector<float>(AudioClip::SAMPLE_RATE, 0.5f));
        src = GameObject::Create("music")->AddComponent<AudioSource>();
        src->clip = tone;
    }
    void TearDown() override { World::Reset(); }
    float MixPeak(int frames) {
        // Mix writes two floats a frame, so the buffer is twice the frame count; a shorter one
        // would be overrun.
        std::vector<float> out(size_t(frames) * 2);
        AudioSystem::Mix(out.data(), frames);
        return Peak(out);
    }
};

TEST_F(AudioSourceTest, PlayStopAndOneShotsInSilentMode) {
    EXPECT_FALSE(AudioSystem::HasDevice());
    src->Play();
    EXPECT_TRUE(src->IsPlaying());
    // 30 steps of 1/60 s make 0.5 s. The tolerance of 0.02 is a little over one frame.
    for (int i = 0; i < 30; ++i) World::Get().Step(1.0f / 60);
    EXPECT_NEAR(src->PlaybackTime(), 0.5f, 0.02f);
    // Brings the total to 61 frames, about 1.017 s, just past the end of the 1 s clip.
    for (int i = 0; i < 31; ++i) World::Get().Step(1.0f / 60);
    EXPECT_FALSE(src->IsPlaying()) << "a one-off clip ends";

    src->loop = true;
    src->Play();
    // 150 frames are 2.5 s, so the 1 s clip has to wrap twice.
    for (int i = 0; i < 150; ++i) World::Get().Step(1.0f / 60);
    EXPECT_TRUE(src->IsPlaying()) << "a looping clip plays on";
    // 4410 samples last 0.1 s; the ten frames stepped at the end (0.167 s) outlast it, and its
    // voice then leaves the count.
    auto blip = std::make_shared<AudioClip>("blip", std::vector<float>(4410, 0.5f));
    src->PlayOneShot(blip, 0.5f);
    EXPECT_EQ(AudioSystem::ActiveVoices(), 2);
    src->Stop();
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_EQ(AudioSystem::ActiveVoices(), 1) << "Stop leaves one-shots alone";
    for (int i = 0; i < 10; ++i) World::Get().Step(1.0f / 60);
    EXPECT_EQ(AudioSystem::ActiveVoices(), 0);
}

TEST_F(AudioSourceTest, PlayFromAnOffsetStartsThatFarIntoTheClip) {
    struct Case { float from; bool loop; float at; bool playing; };
    const Case cases[] = {
        {0.6f, false, 0.6f, true},   // 0.6 s in; then 0.4 s are left
        {-1, false, 0, true},        // before the start: from the start
        {5, false, 0, false},        // past the end: nothing left to play
        {5, true, 0, true},          // a loop wraps back to its start
    };
    for (const Case& c : cases) {
        src->loop = c.loop;
        // The source may still be playing from the case before, so Play must replace the running
        // voice and take the new offset.
        src->Play(c.from);
        World::Get().Step(1.0f / 60);
        EXPECT_EQ(src->IsPlaying(), c.playing) << c.from;
        // The step after Play adds 1/60 s to the starting position.
        if (c.playing) EXPECT_NEAR(src->PlaybackTime(), c.at + 1.0f / 60, 0.01f) << c.from;
    }
    src->loop = false;
    src->Play(0.6f);
    // The remaining 0.4 s take 24 frames. After 30 frames a clip started from 0 would still be at
    // 0.5 s, so this tells a real offset from an ignored one.
    for (int i = 0; i < 30; ++i) World::Get().Step(1.0f / 60);
    EXPECT_FALSE(src->IsPlaying()) << "a clip started 0.6 s in ends 0.4 s later";
}

TEST_F(AudioSourceTest, PitchRaisesThePlaybackRateAndResets) {
    src->loop = true;
    src->Play();
    src->pitch = 1.5f;
    World::Get().Step(0.2f);   // LateUpdate pushes the pitch, then the frame advances playback
    src->pitch = 1.0f;
    World::Get().Step(0.2f);
    // 0.3 s from the fast step plus 0.2 s from the normal one is 0.5 s. A pitch that stuck at 1.5
    // would give 0.6 s.
    EXPECT_NEAR(src->PlaybackTime(), 0.2f * 1.5f + 0.2f, 0.01f);
}

TEST_F(AudioSourceTest, VolumeMuteAndOneShotScaleReachTheMix) {
    src->volume = 0.5f;
    src->Play();
    // A step of 0 s lets the source hand over its settings without moving playback. The expected
    // peak is 0.5 (sample) * 0.5 (volume) = 0.25.
    World::Get().Step(0);
    EXPECT_NEAR(MixPeak(64), 0.25f, 1e-4);
    src->mute = true;
    World::Get().Step(0);
    EXPECT_EQ(MixPeak(64), 0.0f);
    EXPECT_TRUE(src->IsPlaying()) << "muted sources keep their place";
    src->mute = false;
    // Without this the main voice would add its own level to the one-shot's.
    src->Stop();
    src->PlayOneShot(tone, 0.5f);
    World::Get().Step(0);
    // Sample, source volume and one-shot scale multiply: 0.5 * 0.5 * 0.5 = 0.125.
    EXPECT_NEAR(MixPeak(64), 0.125f, 1e-4);
}

TEST_F(AudioSourceTest, DestroyingTheSourceSilencesItAndAResetStopsAll) {
    src->loop = true;
    src->Play();
    src->PlayOneShot(tone);
    // Unlike Stop, destroying the object also ends its one-shots. src dangles from here on, which
    // is why the reset is checked with a second source.
    World::Get().DestroyImmediate(src->gameObject());
    EXPECT_EQ(AudioSystem::ActiveVoices(), 0);
    auto* other = GameObject::Create("x")->AddComponent<AudioSource>();
    other->clip = tone;
    other->Play();
    World::Reset();
    EXPECT_EQ(AudioSystem::ActiveVoices(), 0);
}

}  // namespace

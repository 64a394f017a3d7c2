/*
 * Checks how the audio system keeps track of playing sounds, mostly on a silent device, where the
 * outcome does not depend on sound hardware. Sources start voices in the system, Advance() or the
 * engine's tick moves the clock that ends them, and Voices() shows what is playing with its gain
 * at that moment. Further tests cover the choice of device and the caching of sound banks. Voices
 * are read by index in the order they were started, so the order of the play calls matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "support/log_capture.h"

namespace {

using namespace ng::audio;

// Clips must outlive the systems that play them: the fixture's clips are declared first.
struct AudioSystemTest : ::testing::Test {
    // Fills the clip with one constant sample value, since length and format matter here and not
    // the sound. Samples are counted per channel: 0.3 seconds at 22050 Hz in stereo is 6615 frames
    // and 13230 samples.
    static Clip MakeClip(const char* name, double seconds, AudioFormat f = AudioFormat{}) {
        auto frames = static_cast<size_t>(seconds * f.frequency);
        return Clip(name, f, std::vector<int16_t>(frames * static_cast<size_t>(f.channels), 1000));
    }
    Clip shortClip = MakeClip("short", 0.5);
    Clip longClip = MakeClip("long", 2.0);
};

TEST_F(AudioSystemTest, ASilentDeviceStillTracksWhatWouldPlay) {
    AudioSystem audio(DeviceDef::Silent());
    EXPECT_EQ(audio.deviceKind(), DeviceKind::Silent);
    EXPECT_EQ(audio.driver(), "");
    auto sfx = audio.CreateSource("sfx", Group::SoundFX);
    sfx->PlayOneShot(&shortClip);
    sfx->PlayOneShot(&shortClip, 0.5f);
    auto voices = audio.Voices();
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_EQ(voices[0].clip, "short");
    EXPECT_EQ(voices[0].source, "sfx");
    EXPECT_TRUE(voices[0].oneShot);
    EXPECT_FALSE(voices[0].audible);
    EXPECT_FLOAT_EQ(voices[1].gain, 0.5f);
    ASSERT_EQ(audio.History().size(), 2u);

    // The clips last 0.5 seconds, so both still play at 0.4 and both have ended at 0.6.
    audio.Advance(0.4);
    EXPECT_EQ(sfx->oneShotsPlaying(), 2u);
    audio.Advance(0.2);  // past the clip's length
    EXPECT_EQ(sfx->oneShotsPlaying(), 0u);
    EXPECT_EQ(audio.History().size(), 2u);  // the history keeps what started

    auto music = audio.CreateSource("music", Group::Music);
    music->SetLoop(true);
    music->SetClip(&shortClip);
    music->Play();
    // Ten seconds are twenty lengths of the clip, so only looping can keep it playing.
    audio.Advance(10);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(audio.Voices()[0].loop);
}

// A source has one voice of its own, which Play() replaces, and any number of one-shots beside it.
// Stop() and destroying the source end both kinds.
TEST_F(AudioSystemTest, ASourceReplacesItsOwnClipOverlapsOneShotsAndStopsEverything) {
    AudioSystem audio(DeviceDef::Silent());
    auto s = audio.CreateSource("cabinet", Group::SoundFX);
    s->SetClip(&longClip);
    s->Play();
    // Moves into the two-second clip, so that an elapsed time of 0 after the second Play() proves
    // a restart.
    audio.Advance(1);
    s->Play();  // restarts from the beginning, still one voice of its own
    ASSERT_EQ(audio.Voices().size(), 1u);
    EXPECT_DOUBLE_EQ(audio.Voices()[0].elapsed, 0);
    s->PlayOneShot(&shortClip);
    s->PlayOneShot(&shortClip);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->oneShotsPlaying(), 2u);

    s->SetClip(nullptr);
    s->Play();  // no clip: only its own voice stops
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->oneShotsPlaying(), 2u);

    s->Stop();
    EXPECT_EQ(audio.Voices().size(), 0u);

    s->PlayOneShot(&longClip);
    s.reset();  // a destroyed source leaves nothing playing
    EXPECT_EQ(audio.Voices().size(), 0u);

    // Held by pointer so that the system can be destroyed before its source, the reverse of the
    // usual order.
    auto orphan = std::make_unique<AudioSystem>(DeviceDef::Silent());
    auto late = orphan->CreateSource("late", Group::Music);
    orphan.reset();
    late->SetClip(&shortClip);
    late->Play();  // outlived its system: does nothing
    EXPECT_FALSE(late->isPlaying());
}

// The gain is the source's volume times the group's and the master's gain, and mute makes it 0. A
// level of -6.0206 dB is a factor of 0.5, so with a volume of 0.5 the result is 0.25.
TEST_F(AudioSystemTest, LevelsFollowSourceMuteGroupAndMaster) {
    struct Case {
        float masterDb, groupDb, volume;
        bool mute;
        float gain;
    } cases[] = {
        {0, 0, 1, false, 1},           {0, 0, 0.5f, false, 0.5f},
        {-6.0206f, 0, 1, false, 0.5f}, {0, -6.0206f, 0.5f, false, 0.25f},
        {0, -80, 1, false, 0},         {-80, 0, 1, false, 0},
        {-100, 0, 1, false, 0},        {0, 0, 1, true, 0},
    };
    for (const Case& c : cases) {
        AudioSystem audio(DeviceDef::Silent());
        auto fx = audio.CreateSource("fx", Group::SoundFX);
        auto music = audio.CreateSource("music", Group::Music);
        music->SetClip(&longClip);
        // The music starts first and so is voice 0, with the effect as voice 1. Levels are set
        // only after both have started, so they must also reach voices that are already playing.
        music->Play();
        fx->PlayOneShot(&longClip);
        EXPECT_TRUE(audio.mixer().SetFloat("Master", c.masterDb));
        EXPECT_TRUE(audio.mixer().SetFloat("SoundFX", c.groupDb));
        fx->SetVolume(c.volume);
        fx->SetMute(c.mute);
        auto v = audio.Voices();
        ASSERT_EQ(v.size(), 2u);
        EXPECT_NEAR(v[1].gain, c.gain, 1e-4)
            << c.masterDb << " " << c.groupDb << " " << c.volume << " " << c.mute;
        // The other group only follows the master.
        EXPECT_NEAR(v[0].gain, Mixer::DecibelsToGain(c.masterDb), 1e-4);
        // Starts at a value that no case uses, so a call that leaves it untouched is noticed.
        float db = 1;
        EXPECT_TRUE(audio.mixer().GetFloat("SoundFX", db));
        EXPECT_FLOAT_EQ(db, c.groupDb);
    }
    ngtest::LogCapture log;
    Mixer m;
    // An unknown name is refused and logged, and no new level is created for it.
    EXPECT_FALSE(m.SetFloat("Voice", 0));
    EXPECT_TRUE(log.ContainsSubstring("\"Voice\""));
}

TEST_F(AudioSystemTest, WithoutASoundCardTheDummyDriverOpensAndElseItRunsSilent) {
    const AudioFormat f{22050, 2};
    // Declared outside the block below because the systems in both parts of the test play it, and
    // a clip must outlive them.
    Clip beep = MakeClip("beep", 0.3, f);
    {
        DeviceDef def;
        // Drivers are tried in order: the first cannot be opened, so the second is used.
        def.drivers = {"nosuchdriver", "dummy"};
        def.format = f;
        AudioSystem audio(def);
        EXPECT_EQ(audio.deviceKind(), DeviceKind::Dummy);
        EXPECT_EQ(audio.driver(), "dummy");
        EXPECT_EQ(audio.format(), f);
        auto s = audio.CreateSource("s", Group::SoundFX);
        s->PlayOneShot(&beep);
        ASSERT_EQ(audio.Voices().size(), 1u);
        EXPECT_TRUE(audio.Voices()[0].audible);  // on a mixer channel
        EXPECT_TRUE(beep.rendered());

        // One device per process: a second one runs silent instead of sharing the channels.
        AudioSystem second(def);
        EXPECT_EQ(second.deviceKind(), DeviceKind::Silent);
        // Forgetting a clip also ends the voices that play it, so that none is left pointing at a
        // clip its owner is about to destroy.
        audio.ForgetClip(&beep);
        EXPECT_EQ(audio.Voices().size(), 0u);
    }
    // Has to exist before the system is created, as the message is logged while the constructor
    // looks for a device.
    ngtest::LogCapture log;
    DeviceDef none;
    none.drivers = {"nosuchdriver"};
    AudioSystem silent(none);
    EXPECT_EQ(silent.deviceKind(), DeviceKind::Silent);
    EXPECT_TRUE(log.ContainsSubstring("no sound device could be opened; running silent"));
    auto s = silent.CreateSource("s", Group::SoundFX);
    s->PlayOneShot(&beep);
    EXPECT_EQ(silent.Voices().size(), 1u);
    EXPECT_FALSE(silent.Voices()[0].audible);
}

TEST_F(AudioSystemTest, TheEngineAdvancesTheClockOnRealTime) {
    ng::Engine engine;
    AudioSystem* added = engine.AddSystem<AudioSystem>(DeviceDef::Silent());
    EXPECT_EQ(&AudioSystem::Of(engine), added);
    auto s = added->CreateSource("s", Group::SoundFX);
    s->PlayOneShot(&shortClip);
    engine.time().timeScale = 0;  // paused: sounds still run out
    // 31 ticks are about 0.517 seconds, just past the clip's 0.5. With 30 the end would fall right
    // on the edge, where rounding decides.
    for (int i = 0; i < 31; ++i) engine.Tick(1.0f / 60);
    EXPECT_NEAR(added->clock(), 31.0 / 60, 1e-4);
    EXPECT_EQ(added->Voices().size(), 0u);
}

// A bank that fails to load is kept too, as an empty one. The second call therefore returns the
// same object without reading the file or warning again.
TEST_F(AudioSystemTest, BanksAreReadOncePerFile) {
    ngtest::LogCapture log;
    AudioSystem audio(DeviceDef::Silent());
    SoundBank& a = audio.LoadBank("/nonexistent/bank.json");
    SoundBank& b = audio.LoadBank("/nonexistent/bank.json");
    EXPECT_EQ(&a, &b);
    size_t warnings = 0;
    // Counts the log lines that name the file, whatever else they say.
    for (const auto& line : log.lines)
        warnings += line.text.find("/nonexistent/bank.json") != std::string::npos;
    EXPECT_EQ(warnings, 1u);
    EXPECT_TRUE(a.entries().empty());
}

}  // namespace

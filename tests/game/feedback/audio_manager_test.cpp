/*
 * Drives the audio manager, the sound components and the vibration manager against a silent audio
 * device, and judges them by what the audio system records: its play history, live voices and
 * mixer levels. The fixture adds the audio system and the game data but leaves the manager to each
 * test, because saved volumes have to be in place before it is created. Time moves only through
 * Frame and Run, so fades and repeat limits are checked at chosen moments. Several tests set
 * timeScale to 0 to prove that a behaviour follows real time and not game time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/data/game_data.h"
#include "game/feedback/audio_manager.h"
#include "game/feedback/button_click_sound.h"
#include "game/feedback/character_audio_controller.h"
#include "game/feedback/toggle_sound_controller.h"
#include "game/feedback/vibration_manager.h"
#include "game/foundation/event_dispatcher.h"
#include "support/engine_fixture.h"
#include "support/log_capture.h"
#include "support/save_folder.h"

namespace {

using ng::audio::AudioSystem;
using ng::audio::Group;

// The pointers belong to the engine and are valid after SetUp. The manager is not made here, so
// that a test can change the saved settings first or see what happens without one.
struct AudioManagerTest : ngtest::EngineFixture {
    ngtest::SaveFolder folder;
    AudioSystem* audio = nullptr;
    GameData* data = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        audio = engine.AddSystem<AudioSystem>(ng::audio::DeviceDef::Silent());
        data = engine.CreateObject("GameData")->AddComponent<GameData>();
    }
    AudioManager* Make() { return engine.CreateObject("AudioManager")->AddComponent<AudioManager>(); }

    // Counts starts since the test began, not since the last call. A clip matches by its exact
    // name or by the name followed by #, so "Pop" would count "Pop#2" but not "PopCollect".
    size_t Started(const std::string& clip) const {
        const auto& h = audio->History();
        return static_cast<size_t>(std::count_if(h.begin(), h.end(), [&](const AudioSystem::PlayRecord& r) {
            return r.clip == clip || r.clip.rfind(clip + "#", 0) == 0;
        }));
    }
    float Db(const char* group) const {
        // 99 is far from any level the tests expect, so a lookup that leaves db untouched shows up
        // as a failed comparison.
        float db = 99;
        audio->mixer().GetFloat(group, db);
        return db;
    }
};

TEST_F(AudioManagerTest, EverySoundTheGamePlaysIsInTheBank) {
    AudioManager* am = Make();
    const char* names[] = {
        "button", "ButtonClick", "PlayerLaugh", "NeatCollect", "SuccessMarbles", "YeahMarbles", "Wee",
        "CharacterDance", "RewardSuccess", "UnlockAchievement", "Victory", "Lose", "FearBoss", "CollectCoin",
        "CollectDiamond", "PopCollect", "WarningTime", "OpenCabinet", "CloseCabinet", "DoorOpen", "DoorClose",
        "CharacterFootStep", "CharacterTalk", "Helpme", "MonsterFootStep_L", "MonsterFootStep_R",
        "CollectedItem", "CollectItem", "Achievement", "Pop", "Success", "CompleteTask", "ClickMiniTaskBtn",
        "ClickRemember", "ShowRemember", "SliderCardComplete", "SliderCardFail", "SwitchLevelButton",
        "TurnOnCamera", "Upload", "FillWater", "MusicPlayer", "OpenMinitaskCabinet", "WifiProgress",
        // piano keys: "piano" followed by the key index
        "piano0", "piano1", "piano2", "piano3", "piano4", "piano5", "piano6", "piano7", "piano8", "piano9",
        "piano10", "piano11",
        // the clips of the spin wheel's, the machines' and the doors' own sources
        "SpinTick", "MachineWork", "DoorSlide"};
    for (const char* n : names) {
        const AudioManager::Sound* s = am->GetSoundByName(n);
        // ASSERT, because the next line dereferences the pointer.
        ASSERT_TRUE(s) << n;
        EXPECT_FALSE(s->clips.empty()) << n;
        EXPECT_TRUE(am->GetAudioClip(n)) << n;
    }
    ASSERT_EQ(
        std::count_if(am->tracks.begin(), am->tracks.end(), [](auto& t) { return t.name == "BGGameplay"; }),
        1);
    EXPECT_FALSE(am->GetSoundByName("BGGameplay"));  // music is not an effect
    ngtest::LogCapture log;
    EXPECT_FALSE(am->GetAudioClip("Nope"));
    EXPECT_TRUE(log.ContainsSubstring("no sound named \"Nope\""));
}

TEST_F(AudioManagerTest, AnEffectStartsAtMostOncePerWindowOnRealTime) {
    AudioManager* am = Make();
    engine.time().timeScale = 0;  // the window runs on real time: pausing does not hold it
    Frame();
    am->Shot("CompleteTask");
    am->Shot("CompleteTask");
    am->Shot("Pop");  // another name has its own entry
    EXPECT_EQ(Started("CompleteTask"), 1u);
    EXPECT_EQ(Started("Pop"), 1u);
    // 0.1 s is longer than the 0.05 s window, so the same name may start again.
    Run(0.1);
    am->Shot("CompleteTask");
    EXPECT_EQ(Started("CompleteTask"), 2u);

    // Ten reward icons landing in the same frame start one sound.
    Run(0.1);
    for (int i = 0; i < 10; ++i) am->Shot("CollectCoin");
    EXPECT_EQ(Started("CollectCoin"), 1u);

    // Asked every frame for half a second: one start per 0.05 s window (the first one may fall
    // just before a window ends).
    Run(0.1);
    // 30 frames make half a second, and 0.5 / 0.05 gives 10 windows. The eleventh start is allowed
    // for the case where the first falls at the end of a window.
    for (int i = 0; i < 30; ++i) {
        am->Shot("WarningTime");
        Frame();
    }
    EXPECT_GE(Started("WarningTime"), 10u);
    EXPECT_LE(Started("WarningTime"), 11u);

    am->Shot("NoSuchSound");  // nothing, and nothing remembered
    // mixBuffer is static and holds names, so an entry left by a failed lookup would outlive this
    // call.
    EXPECT_TRUE(std::find(AudioManager::mixBuffer.begin(), AudioManager::mixBuffer.end(), "NoSuchSound") ==
                AudioManager::mixBuffer.end());
    // Effects play once on the effects channel, in the effects group.
    const auto& last = audio->History().back();
    EXPECT_EQ(last.source, "sfx");
    EXPECT_EQ(last.group, Group::SoundFX);
    EXPECT_TRUE(last.oneShot);
}

TEST_F(AudioManagerTest, StopShotSilencesTheEffectsChannelOnly) {
    AudioManager* am = Make();
    am->PlayMusic("BGGameplay");
    // Despite its name, MusicPlayer is an effect. The two shots have different names, so the
    // repeat window does not drop either, and both must be stopped while the music goes on.
    am->Shot("MusicPlayer");
    am->Shot("Upload");
    EXPECT_EQ(am->sfx->oneShotsPlaying(), 2u);
    am->StopShot();
    EXPECT_EQ(am->sfx->oneShotsPlaying(), 0u);
    EXPECT_TRUE(am->music->isPlaying());
}

TEST_F(AudioManagerTest, VolumeGroupsFollowTheSavedSettings) {
    // Saved before the manager exists: applied when it is created.
    data->SetMasterVolume(0.5f);
    data->SetMusicVolume(0.25f);
    data->SetSoundFXVolume(0);
    AudioManager* am = Make();
    // The levels are 20 * log10(volume): 0.5 gives -6.0206 dB and 0.25 gives -12.0412 dB. Zero has
    // no logarithm and is set to the floor of -80 dB.
    EXPECT_NEAR(Db("Master"), -6.0206f, 1e-3);
    EXPECT_NEAR(Db("Music"), -12.0412f, 1e-3);
    EXPECT_FLOAT_EQ(Db("SoundFX"), -80);

    // Out-of-range volumes are clamped before conversion: -1 acts as 0 and gives -80 dB, 2 acts as
    // 1 and gives 0 dB. The saved value is the clamped one as well.
    struct Case {
        float volume;
        float db;
    } cases[] = {{1, 0}, {0.5f, -6.0206f}, {0.1f, -20}, {0, -80}, {-1, -80}, {2, 0}};
    for (const Case& c : cases) {
        am->SetMusicVolume(c.volume);
        am->SetSoundFXVolume(c.volume);
        am->SetMasterWithVolume(c.volume);
        for (const char* g : {"Music", "SoundFX", "Master"})
            EXPECT_NEAR(Db(g), c.db, 1e-3) << g << " " << c.volume;
        EXPECT_FLOAT_EQ(data->MusicVolume(), std::clamp(c.volume, 0.0f, 1.0f));
    }

    am->SetMasterWithVolume(1);
    // Switching music off also writes 0 as the saved volume, so the switch and the volume cannot
    // disagree.
    am->SetMusic(false);
    EXPECT_FALSE(data->Music());
    EXPECT_FLOAT_EQ(data->MusicVolume(), 0);
    EXPECT_FLOAT_EQ(Db("Music"), -80);
    am->SetSoundFX(false);
    EXPECT_FALSE(data->SoundFX());
    am->Shot("Pop");
    // The gain is exactly 0, not the 0.0001 that -80 dB would work out to, so the floor means full
    // silence. No time passes from here on, so the later checks see this same voice change its
    // gain as the settings change.
    EXPECT_FLOAT_EQ(audio->Voices().back().gain, 0);  // it plays, unheard
    am->SetSoundFX(true);
    EXPECT_TRUE(data->SoundFX());
    EXPECT_FLOAT_EQ(audio->Voices().back().gain, 1);

    // Muting lowers only the master group. Sound effects stay switched on, which is why the voice
    // returns to a gain of 1 once the mute is lifted.
    am->Mute(true);
    EXPECT_TRUE(data->MuteAll());
    EXPECT_FLOAT_EQ(data->MasterVolume(), 0);
    EXPECT_FLOAT_EQ(Db("Master"), -80);
    EXPECT_FLOAT_EQ(audio->Voices().back().gain, 0);
    am->Mute(false);
    EXPECT_FALSE(data->MuteAll());
    EXPECT_FLOAT_EQ(Db("Master"), 0);
    EXPECT_FLOAT_EQ(audio->Voices().back().gain, 1);

    // A damaged record's volume is read as silence, not passed on as NaN.
    data->Data.MusicVolume = std::nanf("");
    am->ApplySavedVolumes();
    EXPECT_FLOAT_EQ(Db("Music"), -80);
}

TEST_F(AudioManagerTest, TheFirstTrackFadesInOnRealTimeAndIsNotRestarted) {
    AudioManager* am = Make();
    // This saved level is where the fade has to end, instead of at full volume.
    data->SetMusicVolume(0.8f);
    engine.time().timeScale = 0;
    Frame();
    am->PlayMusic("BGGameplay");
    EXPECT_EQ(am->currentTrack, "BGGameplay");
    EXPECT_TRUE(am->music->isPlaying());
    EXPECT_TRUE(am->music->loop());
    EXPECT_EQ(audio->Voices().front().group, Group::Music);
    Run(0.15);
    // Halfway: the group sits near 0.15 × MusicVolume.
    EXPECT_NEAR(Db("Music"), MixerAudioManager::ToDecibels(0.15f * 0.8f), 1.5f);
    // 0.35 s in total, just past the end of the fade.
    Run(0.2);
    EXPECT_NEAR(Db("Music"), MixerAudioManager::ToDecibels(0.8f), 1e-3);

    Run(1);
    am->PlayMusic("BGGameplay");  // the same name: keeps playing where it is
    EXPECT_EQ(Started("BGGameplay"), 1u);
    // A restart would have put elapsed back to zero, so more than one second shows the voice was
    // never interrupted.
    EXPECT_GT(audio->Voices().front().elapsed, 1.0);
}

TEST_F(AudioManagerTest, SwitchingTracksFadesOutThenInAndAnEmptyNameStops) {
    AudioManager* am = Make();
    // Borrows the clip of an effect so that there is a second track to switch to.
    am->tracks.push_back({"Other", am->GetAudioClip("Victory")});
    am->PlayMusic("BGGameplay");
    Run(0.5);
    am->PlayMusic("Other");
    Run(0.15);
    EXPECT_LT(Db("Music"), -10);  // fading out, the old track still on
    EXPECT_EQ(audio->Voices().front().clip, "BGGameplay");
    // 0.35 s after the switch the fade-out is over and the clip has been exchanged; the fade-in
    // needs the further 0.35 s below.
    Run(0.2);
    EXPECT_EQ(am->music->clip(), am->tracks.back().track);
    EXPECT_TRUE(am->music->isPlaying());
    Run(0.35);
    // The new track is heard at the saved level, not left at the faded-out one.
    EXPECT_NEAR(Db("Music"), 0, 1e-3);

    // An empty name fades out and stops the source, but leaves currentTrack as it was. Code that
    // asks whether music is on must therefore look at the source, not at the name.
    am->PlayMusic("");
    Run(0.4);
    EXPECT_FALSE(am->music->isPlaying());
    EXPECT_EQ(am->currentTrack, "Other");  // kept
}

// This fade moves the volume of the music source itself, while the track fades above move the
// mixer group. The two are independent factors of what is heard.
TEST_F(AudioManagerTest, TheChannelFadeTakesOneSecondOfRealTime) {
    AudioManager* am = Make();
    engine.time().timeScale = 0;
    Frame();
    am->FadeVolumnMusic(true);  // already at 1: ends at once
    EXPECT_FLOAT_EQ(am->music->volume(), 1);
    am->FadeVolumnMusic(false);
    Run(0.5);
    EXPECT_NEAR(am->music->volume(), 0.5f, 0.05f);  // the smooth step's middle
    Run(0.45);
    EXPECT_GT(am->music->volume(), 0);
    // The curve is 3t^2 - 2t^3. At t = 0.95 it has covered about 0.993 of the way, leaving 0.007,
    // where a straight line would still be at 0.05.
    EXPECT_LT(am->music->volume(), 0.01f);
    Run(0.1);
    EXPECT_FLOAT_EQ(am->music->volume(), 0);
    am->FadeVolumnMusic(true);
    Run(0.25);
    // The curve gives about 0.156 a quarter of the way in; a straight line would give 0.25 and
    // fail.
    EXPECT_NEAR(am->music->volume(), 0.175f, 0.03f);  // slow start
    Run(1);
    EXPECT_FLOAT_EQ(am->music->volume(), 1);
}

TEST_F(AudioManagerTest, OnlyOneManagerLivesAndItSurvivesSceneLoads) {
    AudioManager* am = Make();
    engine.RegisterScene("Next", [](ng::Engine&) {});
    EXPECT_EQ(AudioManager::Instance(), am);
    // A handle gives null once its component is destroyed, so the check after the frame does not
    // touch a dead pointer.
    ng::Handle<AudioManager> second(Make());
    Frame();
    EXPECT_EQ(AudioManager::Instance(), am);
    EXPECT_EQ(second.Get(), nullptr);  // the duplicate removed itself
    engine.LoadScene("Next");
    Frame();
    EXPECT_TRUE(AudioManager::Exists());
    EXPECT_EQ(AudioManager::Instance(), am);
}

TEST_F(AudioManagerTest, ObjectSoundsPlayOnTheirOwnSourceAndMuteWhilePaused) {
    ng::GameObject* cabinet = engine.CreateObject("Cabinet");
    auto* emitter = cabinet->AddComponent<CharacterAudioController>();
    emitter->ShotAudioClip("OpenCabinet");  // no audio manager yet: silent
    // Without a manager there is no clip to find, and the source is not created either.
    EXPECT_FALSE(emitter->audioSource);

    Make();
    emitter->ShotAudioClip("OpenCabinet");
    ASSERT_TRUE(emitter->audioSource);
    EXPECT_TRUE(emitter->audioSource->isPlaying());
    emitter->ShotAudioClip("CloseCabinet");  // replaces what it played
    EXPECT_EQ(emitter->audioSource->clip()->name(), "CloseCabinet");
    // The attempt made before the manager existed left no record, so there are two starts and not
    // three.
    EXPECT_EQ(Started("OpenCabinet") + Started("CloseCabinet"), 2u);
    // Not held back by the window: every footstep counts.
    emitter->ShotAudioClipNoAdd("CharacterFootStep");
    emitter->ShotAudioClipNoAdd("CharacterFootStep");
    // One-shots are layered over the source's main clip: two steps sound together and CloseCabinet
    // keeps playing under them.
    EXPECT_EQ(emitter->audioSource->oneShotsPlaying(), 2u);
    EXPECT_TRUE(emitter->audioSource->isPlaying());

    EventDispatcher::PostEvent(EventID::PauseGame, nullptr, {});
    // Voices carry the name of the object they play on. Pausing takes their gain to 0 but does not
    // stop them, so they are heard again after ContinueGame.
    for (const auto& v : audio->Voices()) {
        if (v.source == "Cabinet") {
            EXPECT_FLOAT_EQ(v.gain, 0);
        }
    }
    EventDispatcher::PostEvent(EventID::ContinueGame, nullptr, {});
    for (const auto& v : audio->Voices()) {
        if (v.source == "Cabinet") {
            EXPECT_FLOAT_EQ(v.gain, 1);
        }
    }

    emitter->StopAudioClip();
    EXPECT_FALSE(emitter->audioSource->isPlaying());
    EXPECT_EQ(emitter->audioSource->oneShotsPlaying(), 0u);
    // Set before Play, so that the source is still going two seconds later.
    emitter->SetLoop(true);
    emitter->Play();
    Run(2);
    EXPECT_TRUE(emitter->audioSource->isPlaying());

    engine.Destroy(cabinet);
    Frame();
    // The dispatcher is static and outlives the object; a listener left behind would be called on
    // a destroyed component.
    EXPECT_EQ(EventDispatcher::ListenerCount(EventID::PauseGame), 0u);
    for (const auto& v : audio->Voices()) EXPECT_NE(v.source, "Cabinet");
}

// Stands in for a controller and notes each pulse with its real time. Both pointers are borrowed,
// so the vector and the engine must still exist whenever a pulse is played.
struct RecordingHaptics : HapticBackend {
    struct Pulse {
        uint16_t low, high;
        uint32_t ms;
        double at;
    };
    std::vector<Pulse>* pulses;
    const ng::Engine* engine;
    bool available = true;
    RecordingHaptics(std::vector<Pulse>* p, const ng::Engine* e) : pulses(p), engine(e) {}
    bool Available() override { return available; }
    void Rumble(uint16_t low, uint16_t high, uint32_t ms) override {
        pulses->push_back({low, high, ms, engine->time().unscaledTime});
    }
};

TEST_F(AudioManagerTest, HapticsPlayTheirPatternOnlyWhenVibrationIsOn) {
    std::vector<RecordingHaptics::Pulse> pulses;
    auto* vm = engine.CreateObject("VibrationManager")->AddComponent<VibrationManager>();
    auto backend = std::make_unique<RecordingHaptics>(&pulses, &engine);
    // The manager takes ownership of the backend, so this pointer is kept to make the device
    // unavailable later.
    RecordingHaptics* rec = backend.get();
    vm->SetBackend(std::move(backend));

    vm->Vibrate(HapticType::MediumImpact);
    ASSERT_EQ(pulses.size(), 1u);
    EXPECT_EQ(pulses[0].ms, HapticPattern(HapticType::MediumImpact)[0].ms);

    data->SetVibrate(false);
    vm->Vibrate(HapticType::HeavyImpact);
    EXPECT_EQ(pulses.size(), 1u);
    data->SetVibrate(true);

    vm->Vibrate(HapticType::None);
    vm->Vibrate(static_cast<HapticType>(42));  // outside 0..8 plays None
    EXPECT_EQ(pulses.size(), 1u);

    // A pattern of several pulses plays them on real time.
    pulses.clear();
    engine.time().timeScale = 0;
    vm->Vibrate(HapticType::Failure);
    Run(1);
    const auto& pattern = HapticPattern(HapticType::Failure);
    ASSERT_EQ(pulses.size(), pattern.size());
    // The second pulse starts after the first one's length plus its pause. Pulses can only start
    // on a frame, hence a tolerance of 1/30 s.
    EXPECT_NEAR(pulses[1].at - pulses[0].at, (pattern[0].ms + pattern[0].pauseMs) / 1000.0, 1.0 / 30);
    for (HapticType t : {HapticType::Selection, HapticType::Success, HapticType::Warning,
                         HapticType::LightImpact, HapticType::RigidImpact, HapticType::SoftImpact})
        EXPECT_FALSE(HapticPattern(t).empty()) << ToString(t);

    ngtest::LogCapture log;
    rec->available = false;  // no controller: nothing but a debug line
    pulses.clear();
    vm->Vibrate(HapticType::Success);
    EXPECT_TRUE(pulses.empty());
    EXPECT_TRUE(log.Contains("Haptic Success (no haptic device)"));

    // What became of each request, in order (None and out-of-range types are no request).
    std::vector<std::string> results;
    // Requests that made no pulse are listed too, with the reason: the setting was off or there
    // was no device.
    for (const VibrationManager::Request& r : vm->history())
        results.push_back(ToString(r.type) + ":" + r.result);
    const std::vector<std::string> expected{"MediumImpact:played", "HeavyImpact:off", "Failure:played",
                                            "Success:no_device"};
    EXPECT_EQ(results, expected);
}

TEST_F(AudioManagerTest, ButtonsClickAndSoundTogglesShowTheSettings) {
    Make();
    ng::GameObject* b = engine.CreateObject("PlayButton");
    auto* button = b->AddComponent<ng::ui::Button>();
    b->AddComponent<ButtonSound>();
    button->Press();
    EXPECT_EQ(Started("button"), 1u);

    // Added before the button it serves: hooked when it starts.
    ng::GameObject* late = engine.CreateObject("LateButton");
    late->AddComponent<ButtonSound>();
    auto* lateButton = late->AddComponent<ng::ui::Button>();
    // Gives the component time to start and find the button, and puts more than the 0.05 s repeat
    // window between the two presses.
    Run(0.1);
    lateButton->Press();
    EXPECT_EQ(Started("button"), 2u);

    struct Case {
        // The flags choose what the toggle shows: isMusic the music setting, isAll music and sound
        // together, none of them the sound setting. The first four cases start in the wrong
        // position, so a toggle that is never set would fail. The vibration toggle stays on
        // although both settings are off.
        bool music, soundFx, isMusic, isAll, isVibrate, startOn, expectOn;
    } cases[] = {
        {true, false, true, false, false, false, true},   // music toggle
        {true, false, false, false, false, true, false},  // sound toggle
        {true, false, false, true, false, true, false},   // both: one is off
        {true, true, false, true, false, false, true},    // both on
        {false, false, false, false, true, true, true},   // vibration toggle: left alone
    };
    for (const Case& c : cases) {
        data->SetMusic(c.music);
        data->SetSoundFX(c.soundFx);
        ng::GameObject* t = engine.CreateObject("Toggle");
        // Kept inactive while it is put together, so that the flags are already in place when the
        // component is enabled.
        t->SetActive(false);
        auto* toggle = t->AddComponent<ng::ui::Toggle>();
        toggle->SetIsOnWithoutNotify(c.startOn);
        int notified = 0;
        toggle->onValueChanged.AddListener([&](bool) { ++notified; });
        auto* sound = t->AddComponent<ButtonSound>();
        sound->isMusic = c.isMusic;
        sound->isAll = c.isAll;
        sound->isVibrate = c.isVibrate;
        t->SetActive(true);  // set whenever enabled
        EXPECT_EQ(toggle->isOn(), c.expectOn) << c.music << c.soundFx << c.isMusic << c.isAll << c.isVibrate;
        // The toggle only displays the setting here. A notification would be taken by listeners
        // for a change made by the player.
        EXPECT_EQ(notified, 0);
    }

    ng::GameObject* s = engine.CreateObject("SoundButton");
    auto* image = s->AddComponent<ng::ui::Image>();
    auto* controller = s->AddComponent<SoundController>();
    controller->SoundOn = "UI/sound_on";
    controller->SoundOff = "UI/sound_off";
    image->SetSprite("UI/sound_on");
    // The first click leads to sound_off even though the last toggle case left both music and
    // sound switched off.
    controller->OnClickSound();
    EXPECT_EQ(image->sprite, "UI/sound_off");
    controller->OnClickSound();
    EXPECT_EQ(image->sprite, "UI/sound_on");
}

}  // namespace

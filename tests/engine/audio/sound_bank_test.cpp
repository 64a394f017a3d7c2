/*
 * Builds sound banks from short JSON texts and checks the entries, clips and presets that come out
 * and the messages in problems(). Samples are made on demand, so some tests look at a clip first,
 * then call samples() or start the worker and look again. The cache test opens several banks on
 * one folder, where files left by an earlier bank decide whether a later one renders or reads. The
 * last two tests load from a path instead of a text.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/sound_bank.h"
#include "engine/core/content.h"
#include "engine/platform/temp_folder.h"
#include "support/log_capture.h"

namespace {

using namespace ng::audio;
using nlohmann::json;

const AudioFormat kMono{22050, 1};

// The text must be valid JSON, since json::parse throws on a syntax error before the bank sees it.
// The name given here turns up at the front of the bank's messages.
std::unique_ptr<SoundBank> Read(const std::string& text) {
    return SoundBank::FromJson(json::parse(text), "bank.json", kMono);
}

bool HasProblem(const SoundBank& bank, const std::string& part) {
    for (const std::string& p : bank.problems())
        if (p.find(part) != std::string::npos) return true;
    return false;
}

TEST(SoundBank, ReadsEffectsVariantsKeyedSeriesAndMusic) {
    auto bank = Read(R"({
      "music": [{"name": "Theme", "bpm": 60, "loopLength": 4,
                 "voices": [{"wave": "triangle", "note": 45, "notes": [[0, 1, 0], [2, 1, 7]]}]}],
      "sounds": [
        {"name": "Step", "variants": [1, 0.9, 1.1], "voices": [{"wave": "noise", "length": 0.05}]},
        {"name": "key", "keys": [0, 2, 4], "voices": [{"note": 60, "length": 0.2}]}
      ]})");
    EXPECT_TRUE(bank->problems().empty());
    // Step is one entry with three variants, key becomes three entries and Theme is one: 1 + 3 + 1
    // = 5.
    ASSERT_EQ(bank->entries().size(), 5u);
    // Effects first, music last, whatever the document's order.
    EXPECT_EQ(bank->entries().front()->name, "Step");
    EXPECT_EQ(bank->entries().back()->name, "Theme");

    const BankEntry* step = bank->Find("Step");
    ASSERT_TRUE(step);
    EXPECT_FALSE(step->music);
    ASSERT_EQ(step->clips.size(), 3u);
    EXPECT_EQ(step->clips[1]->name(), "Step#1");
    EXPECT_FLOAT_EQ(step->presets[2].pitch, 1.1f);

    for (int k = 0; k < 3; ++k) ASSERT_TRUE(bank->Find("key" + std::to_string(k))) << k;
    // The suffix is the position in keys, not the key itself: key2 is the third item, whose value
    // 4 becomes the transpose.
    EXPECT_FLOAT_EQ(bank->Find("key2")->presets[0].transpose, 4);
    EXPECT_FALSE(bank->Find("key"));

    const BankEntry* theme = bank->Find("Theme");
    ASSERT_TRUE(theme);
    EXPECT_TRUE(theme->music);
    EXPECT_TRUE(theme->presets[0].loop);  // music loops unless it says otherwise
    EXPECT_DOUBLE_EQ(theme->clips[0]->seconds(), 4.0);
}

TEST(SoundBank, ClipsRenderOnFirstUseOrOnTheWorker) {
    auto bank = Read(R"({"sounds": [{"name": "A", "voices": [{"length": 0.1}]},
                                    {"name": "B", "voices": [{"length": 0.1}]}]})");
    const Clip& a = *bank->Find("A")->clips[0];
    EXPECT_FALSE(a.rendered());
    // The document gives only a length of 0.1 s, so the other 0.05 s comes from the voice's
    // defaults.
    EXPECT_NEAR(a.seconds(), 0.15, 1e-6);  // known before rendering
    // 0.15 * 22050 is 3307.5, which rounds to 3308 samples.
    EXPECT_EQ(a.samples().size(), static_cast<size_t>(std::lround(0.15 * kMono.frequency)));
    EXPECT_TRUE(a.rendered());
    EXPECT_FALSE(bank->AllRendered());

    bank->RenderInBackground();
    // Polls for at most 500 * 10 ms = 5 s, so a fast worker ends the wait early and a stuck one
    // fails the check below instead of hanging the test.
    for (int i = 0; i < 500 && !bank->AllRendered(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(bank->AllRendered());
}

TEST(SoundBank, TheCacheFolderServesTheNextStartAndRendersChangedOrDamagedClipsAgain) {
    ngtest::TempFolder dir;
    const std::string doc = R"({"sounds": [{"name": "A", "voices": [{"note": 60, "length": 0.1}]}]})";
    std::vector<int16_t> first;
    {
        auto bank = SoundBank::FromJson(json::parse(doc), "bank.json", kMono, dir.path);
        first = bank->Find("A")->clips[0]->samples();
        EXPECT_EQ(bank->renderedCount(), 1);
        EXPECT_EQ(bank->cacheReadCount(), 0);
    }
    {
        // A new bank counts from 0, so one read and no render shows that the samples came from the
        // folder.
        auto bank = SoundBank::FromJson(json::parse(doc), "bank.json", kMono, dir.path);
        EXPECT_EQ(bank->Find("A")->clips[0]->samples(), first);
        EXPECT_EQ(bank->renderedCount(), 0);
        EXPECT_EQ(bank->cacheReadCount(), 1);
    }
    // Another device format or another sound is rendered, not read.
    {
        auto bank = SoundBank::FromJson(json::parse(doc), "bank.json", AudioFormat{44100, 2}, dir.path);
        bank->Find("A")->clips[0]->Prepare();
        EXPECT_EQ(bank->renderedCount(), 1);
        auto edited = SoundBank::FromJson(
            json::parse(R"({"sounds": [{"name": "A", "voices": [{"note": 62, "length": 0.1}]}]})"),
            "bank.json", kMono, dir.path);
        // Name, file name and format are unchanged and only the note differs, so the cache has to
        // tell sounds apart by content or the old samples would come back.
        EXPECT_NE(edited->Find("A")->clips[0]->samples(), first);
        EXPECT_EQ(edited->renderedCount(), 1);
    }
    // Damaged on disk: rendered again, and the same as the first time.
    for (const auto& e : std::filesystem::directory_iterator(dir.path)) {
        std::fstream f(e.path(), std::ios::in | std::ios::out | std::ios::binary);
        f.seekg(-3, std::ios::end);
        const char c = static_cast<char>(f.get());
        // A file stream has one position for reading and writing, and get() moved it on by one.
        // The seek returns to the same byte and is also required between a read and a write.
        f.seekp(-3, std::ios::end);
        // Flipping one bit guarantees a different byte while the file keeps its size, so a check
        // of the size alone would not notice.
        f.put(static_cast<char>(c ^ 0x10));
    }
    auto bank = SoundBank::FromJson(json::parse(doc), "bank.json", kMono, dir.path);
    EXPECT_EQ(bank->Find("A")->clips[0]->samples(), first);
    EXPECT_EQ(bank->renderedCount(), 1);
}

TEST(SoundBank, BadContentIsReportedByFileAndFieldAndTheRestStillLoads) {
    struct Case {
        const char* doc;
        const char* problem;   // part of the message
        const char* survivor;  // a sound that must still be there ("" for none)
    } cases[] = {
        {R"([1, 2])", "bank.json: (document): expected an object", ""},
        {R"({"sounds": {"name": "x"}})", "(document).sounds: expected an array", ""},
        {R"({"sounds": [{"voices": [{}]}, {"name": "Ok", "voices": [{}]}]})", "sounds[0].name: missing",
         "Ok"},
        {R"({"sounds": [{"name": "Mute"}]})", "sounds[0].voices: missing or empty", ""},
        {R"({"sounds": [{"name": "W", "voices": [{"wave": "sinx"}]}]})",
         "sounds[0].voices[0].wave: unknown waveform \"sinx\"", "W"},
        {R"({"sounds": [{"name": "F", "voices": [{"freq": 90000}]}]})",
         "voices[0].freq: 90000 is outside 1 to 20000; using 20000", "F"},
        {R"({"sounds": [{"name": "T", "voices": [{"gain": "loud"}]}]})", "voices[0].gain: expected a number",
         "T"},
        {R"({"sounds": [{"name": "N", "voices": [{"notes": [[0, 1]]}]}]})",
         "voices[0].notes[0]: expected [time, length, semitones]", "N"},
        {R"({"sounds": [{"name": "Y", "voices": [{"lenght": 1}]}]})", "voices[0].lenght: unknown member",
         "Y"},
        {R"({"sounds": [{"name": "D", "voices": [{}]}, {"name": "D", "voices": [{"freq": 100}]}]})",
         "\"D\" is already defined", "D"},
        {R"({"sounds": [{"name": "L", "voices": [{"length": 70}]}]})", "\"L\" lasts", ""},
        {R"({"sounds": [{"name": "R", "voices": [{"repeat": 2.5}]}]})",
         "voices[0].repeat: expected a whole number", "R"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so that a message logged by an earlier one cannot satisfy
        // the check.
        ngtest::LogCapture log;
        auto bank = Read(c.doc);
        EXPECT_TRUE(HasProblem(*bank, c.problem))
            << c.doc << "\n first problem: " << (bank->problems().empty() ? "none" : bank->problems()[0]);
        EXPECT_TRUE(log.ContainsSubstring(c.problem)) << c.doc;
        // An empty survivor only skips this part; it does not check that the sound is gone.
        if (*c.survivor) {
            ASSERT_TRUE(bank->Find(c.survivor)) << c.doc;
            EXPECT_GT(bank->Find(c.survivor)->clips[0]->samples().size(), 0u) << c.doc;
        }
    }
    // The first of two equal names is the one kept.
    auto dup =
        Read(R"({"sounds": [{"name": "D", "voices": [{}]}, {"name": "D", "voices": [{"freq": 100}]}]})");
    // The first D leaves freq out and gets the default of 440; 100 here would mean the second one
    // had replaced it.
    EXPECT_FLOAT_EQ(dup->Find("D")->presets[0].voices[0].freq, 440);
}

TEST(SoundBank, AMissingOrBrokenFileGivesAnEmptyBank) {
    ngtest::LogCapture log;
    auto missing = SoundBank::Load("/nonexistent/bank.json", kMono);
    EXPECT_TRUE(missing->entries().empty());
    EXPECT_TRUE(log.ContainsSubstring("/nonexistent/bank.json"));
    missing->RenderInBackground();  // nothing to do, and no harm
    EXPECT_TRUE(missing->AllRendered());
}

TEST(SoundBank, TheShippedBankReadsCleanlyAndEverySoundIsAudible) {
    auto bank = SoundBank::Load(ng::content::Path("sounds/bank.json"), kMono);
    for (const std::string& p : bank->problems()) ADD_FAILURE() << p;
    // Stops here if the bank is nearly empty, because the loop below would then pass without
    // checking much.
    ASSERT_GT(bank->entries().size(), 40u);
    for (const auto& e : bank->entries()) {
        for (const auto& clip : e->clips) {
            const std::vector<int16_t>& s = clip->samples();
            int peak = 0;
            // Widened to int because the magnitude of -32768 is 32768, which does not fit int16_t.
            for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
            EXPECT_GT(peak, 3000) << clip->name() << " is nearly silent";
            EXPECT_LT(clip->seconds(), e->music ? 40.0 : 10.0) << clip->name();
        }
    }
    const BankEntry* music = bank->Find("BGGameplay");
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->music);
    EXPECT_TRUE(music->presets[0].loop);
    EXPECT_GE(music->clips[0]->seconds(), 20.0);
    EXPECT_LE(music->clips[0]->seconds(), 40.0);
}

}  // namespace

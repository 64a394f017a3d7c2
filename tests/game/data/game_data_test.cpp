/*
 * Checks the player record that GameData holds: its defaults, when changes reach the save file,
 * and how stored JSON is read back. Most tests create the component in an engine, change the
 * record through its methods and then look at the file's existence or modification time.
 * Destroying the component and making another plays the part of a restart, so what the second one
 * knows must have come from the file. The last test calls FromJson directly, without an engine, to
 * check number ranges.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "game/data/firebase_remote.h"
#include "game/data/game_data.h"
#include "game/data/game_data_save.h"
#include "game/foundation/save_game_manager.h"
#include "support/engine_fixture.h"
#include "support/log_capture.h"
#include "support/save_folder.h"

namespace {

constexpr const char* kMain = SaveGameManager::MANDATORY_SAVE_NAME;

struct GameDataTest : ngtest::EngineFixture {
    ngtest::SaveFolder folder;
    GameData* Make() { return engine.CreateObject("GameData")->AddComponent<GameData>(); }
    void Drop(GameData* g) {
        engine.Destroy(&g->gameObject());
        Frame();
    }
    // Shows whether a write took place without reading the contents. This overload throws if the
    // file does not exist, so a test has to cause one write before calling it.
    std::filesystem::file_time_type Stamp() { return std::filesystem::last_write_time(folder.File(kMain)); }
};

TEST_F(GameDataTest, FreshRecordHasItsDefaults) {
    GameData* g = Make();
    EXPECT_EQ(GameData::I(), g);
    const GameDataSave& d = g->Data;
    // Skin 0 is both unlocked and selected from the start, so a new record never has a selected
    // skin that is not owned.
    EXPECT_EQ(d.listSkinUnlocked, std::vector<int32_t>{0});
    EXPECT_EQ(d.skinSelectedID, 0);
    EXPECT_EQ(d.trySkinSelectedID, -1);
    EXPECT_TRUE(d.GDPR);
    EXPECT_TRUE(d.Music && d.SoundFX && d.Vibrate);
    EXPECT_EQ(d.MasterVolume, 1.0f);
    EXPECT_EQ(d.StartAngleSpin, 22.5f);
    EXPECT_EQ(d.PlayerName, "玩家 0");
    EXPECT_EQ(d.StickMode, "fixed");
    EXPECT_EQ(d.StickDeadZone, 0.1f);
    EXPECT_EQ(d.StickSize, 1.0f);
    // Keys are written in declaration order.
    auto j = g->GetData();
    EXPECT_EQ(j.begin().key(), "FirstOpen");
    EXPECT_EQ((--j.end()).key(), "dayClamRewardDate");  // the daily claim's calendar day comes last
    // Adding or dropping a key changes this count, so the number has to be updated together with
    // the record.
    EXPECT_EQ(j.size(), 54u);
}

TEST_F(GameDataTest, EveryChangeIsWrittenAndSurvivesARestart) {
    GameData* g = Make();
    // Creating the component writes nothing; the first setter call below creates the file.
    EXPECT_FALSE(folder.Exists(kMain));
    g->SetCoin(120);
    EXPECT_TRUE(folder.Exists(kMain));
    // Asking for 9 gives 5, so the setter caps the level, and the capped value is also what the
    // restart below reads.
    g->SetLevelUnlocked(9);
    EXPECT_EQ(g->LevelUnlocked(), 5);
    g->UnlockSkin(7);
    // The getter returns a reference into the record, so this assignment changes memory alone.
    // Passing the entry back through the setter is what lets GameData write it.
    g->GetNightGamePlayData(ModeGameType::Night2).CountWinNights = 3;
    g->SetNightGamePlayData(g->GetNightGamePlayData(ModeGameType::Night2));
    g->SetLevelCurrentChallenge(4);  // kept in memory only
    Drop(g);

    GameData* again = Make();
    EXPECT_EQ(again->Coin(), 120);
    EXPECT_EQ(again->LevelUnlocked(), 5);
    EXPECT_TRUE(again->CheckSkinUnlock(7));
    EXPECT_EQ(again->GetNightGamePlayData(ModeGameType::Night2).CountWinNights, 3);
    EXPECT_EQ(again->LevelCurrentChallenge(), 0);
}

TEST_F(GameDataTest, ListOperationsOnlyWriteWhenTheyChangeSomething) {
    GameData* g = Make();
    // Makes sure that the save file exists, since Stamp needs one.
    g->SetCoin(1);
    auto before = Stamp();
    ASSERT_EQ(g->Data.ListNightGamePlayData.size(), 0u);
    // Asking for a night that has no entry adds one; the second request finds it and returns the
    // same address, so the list stays at one entry.
    NightGamePlayData& n = g->GetNightGamePlayData(ModeGameType::Night2);
    EXPECT_EQ(g->Data.ListNightGamePlayData.size(), 1u);
    NightGamePlayData& same = g->GetNightGamePlayData(ModeGameType::Night2);
    EXPECT_EQ(&n, &same);
    EXPECT_EQ(g->Data.ListNightGamePlayData.size(), 1u);

    // No-op changes leave the file alone.
    std::filesystem::last_write_time(folder.File(kMain), before - std::chrono::hours(1));
    // The file has just been dated back by an hour, so a new write gives a different stamp even
    // where file times are coarse. The stamp is read back because the file system may round what
    // was set.
    auto old = Stamp();
    // Skin 0 is owned already, skin 42 was never owned, and no skill 999 has been given to the
    // record, so these calls have nothing to change.
    g->UnlockSkin(0);
    g->LockSkin(42);
    g->AddListSkinIDPersonal(0);
    g->UpgradeSkill(999);
    EXPECT_EQ(Stamp(), old);
    g->UnlockSkin(3);
    EXPECT_NE(Stamp(), old);
}

TEST_F(GameDataTest, SkillsUpgradeUpToTheirMaximum) {
    GameData* g = Make();
    g->skillInfoData.listSkillInfo = {{"Speed", 4, SkillNameType::BoostSpeed, "skills/boost_speed", 2}};
    EXPECT_FALSE(g->IsSkillUnlocked(SkillNameType::BoostSpeed));
    // Skill 4 starts at level 1. The upgrade by type raises it to 2, and the one by number leaves
    // it at 2, the maximum. Both overloads have to reach the same entry for this to hold.
    g->SetSkillData({4, 1});
    EXPECT_TRUE(g->IsSkillUnlocked(SkillNameType::BoostSpeed));
    g->UpgradeSkill(SkillNameType::BoostSpeed);
    EXPECT_EQ(g->GetSkillData(4)->level, 2);
    g->UpgradeSkill(4);
    EXPECT_EQ(g->GetSkillData(SkillNameType::BoostSpeed)->level, 2);
}

TEST_F(GameDataTest, StoredRecordsWithMissingUnknownOrBadKeysKeepDefaults) {
    ngtest::LogCapture logs;
    GameData* g = Make();
    // Good, unknown and wrongly typed keys share one record: "Diamond" falls back to its default
    // with a warning, while "Coin" and "Music" are still taken. The stored number 2 reads as
    // Night3.
    g->SetData(
        R"({"Coin":50,"Music":false,"FutureKey":[1,2],"Diamond":"lots","ListNightGamePlayData":[{"modeGameType":2,"CountWinNights":1}]})");
    EXPECT_EQ(g->Coin(), 50);
    EXPECT_FALSE(g->Music());
    EXPECT_EQ(g->Diamond(), 0);
    EXPECT_EQ(g->Data.StartAngleSpin, 22.5f);
    EXPECT_EQ(g->Data.listSkinUnlocked, std::vector<int32_t>{0});
    ASSERT_EQ(g->Data.ListNightGamePlayData.size(), 1u);
    EXPECT_EQ(g->Data.ListNightGamePlayData[0].modeGameType, ModeGameType::Night3);
    EXPECT_TRUE(logs.ContainsSubstring("GameDataSave.Diamond"));
    // Text that does not parse resets the whole record, so Coin goes from 50 to 0. This differs
    // from FirebaseRemote, where an unreadable value keeps the previous record.
    g->SetData("not json");
    EXPECT_EQ(g->Coin(), 0);
    g->SetData("");
    EXPECT_EQ(g->Data.PlayerName, "玩家 0");
}

TEST_F(GameDataTest, BotNamesComeFromTheDataConfiguration) {
    ngtest::LogCapture logs;
    GameData* g = Make();
    ASSERT_NE(FirebaseRemote::Instance(), nullptr);
    g->LoadAsset();
    EXPECT_GE(GameData::ListNamePlayerRandom.size(), 9u);
    EXPECT_TRUE(logs.Contains("All Data Loaded!!!"));
}

}  // namespace

namespace {

// Numbers are range-checked on their stored type before any conversion: out of range keeps the
// field's default with a warning, like a wrong type.
TEST(GameDataSaveNumbers, OutOfRangeNumbersKeepTheDefaultWithAWarning) {
    struct Case {
        const char* coin;
        int32_t expected;
        bool warned;
    };
    // The pairs sit on both sides of the 32-bit limits: 2147483647 is kept and 2147483648 refused.
    // 18446744073709551615 fits only an unsigned 64-bit number and would turn into -1 if it were
    // simply cast. A fraction such as 1.5 is refused, but 7.0 is a whole number and reads as 7.
    const Case cases[] = {
        {"1e19", 0, true},
        {"-1e19", 0, true},
        {"18446744073709551615", 0, true},
        {"2147483648", 0, true},
        {"-2147483649", 0, true},
        {"1.5", 0, true},
        {"1e400", 0, true},
        {"2147483647", 2147483647, false},
        {"-2147483648", -2147483647 - 1, false},
        {"7.0", 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coin);
        const nlohmann::json json =
            nlohmann::json::parse(std::string(R"({"Coin":)") + c.coin + "}", nullptr, false);
        if (json.is_discarded()) continue;  // a number the parser itself refuses never reaches the reader
        GameDataSave data;
        std::vector<std::string> warnings;
        // A refused number is no failure of the whole read: FromJson still returns true and
        // reports the field through the warnings.
        ASSERT_TRUE(FromJson(json, data, warnings));
        EXPECT_EQ(data.Coin, c.expected);
        EXPECT_EQ(!warnings.empty(), c.warned);
    }
    // 1e39 fits a double but not a float, whose largest value is about 3.4e38, so the check has to
    // come before narrowing.
    for (const char* angle : {"1e39", "-1e300", "1e400"}) {
        SCOPED_TRACE(angle);
        const nlohmann::json json =
            nlohmann::json::parse(std::string(R"({"StartAngleSpin":)") + angle + "}", nullptr, false);
        if (json.is_discarded()) continue;
        GameDataSave data;
        std::vector<std::string> warnings;
        FromJson(json, data, warnings);
        EXPECT_EQ(data.StartAngleSpin, GameDataSave{}.StartAngleSpin);
        EXPECT_EQ(warnings.size(), 1u);
    }
}

}  // namespace

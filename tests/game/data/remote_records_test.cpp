/*
 * Checks that JSON text becomes configuration records and settings as intended, and that the
 * bundled data files agree with each other. Two helpers feed the record tests: one loads the
 * defaults document, the other reads one record out of it under the record type's own key. The
 * tests lay further text over such a record and compare records through their JSON form, so one
 * check covers many fields. The settings test works the same way, except that it writes each
 * variant to a temporary file and loads it over settings that are already filled.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/content.h"
#include "game/data/content_tables_loader.h"
#include "game/data/remote_records.h"
#include "game/data/vexlo_settings.h"
#include "support/log_capture.h"

using nlohmann::json;

namespace {

// Uses EXPECT because ASSERT cannot appear in a function that returns a value. If a failed load
// leaves the document null, the first doc.at() throws and the calling test still fails.
json AuthoredDefaults() {
    json doc;
    std::string error;
    EXPECT_TRUE(ng::content::LoadJson(ng::content::Path("config/remote_defaults.json"), doc, error)) << error;
    return doc;
}

// at() throws when the document has no entry under the key, so a missing record fails the test
// instead of passing as a default one.
template <class R>
R Authored(const json& doc) {
    R r;
    std::string error;
    EXPECT_TRUE(RecordFromJson(doc.at(R::kRemoteKey), r, error)) << error;
    return r;
}

}  // namespace

TEST(RemoteRecords, OtherMemberOrderAndExtraMembersReadTheSame) {
    const std::string usual =
        R"({"NoInternetBlock":false,"CoinGetInReward":200,"DiamondGetInReward":5,"CoinWinMode":[150,200,250],)"
        R"("DiamondWinMode":2,"SizeCameraGameplay":6.5,"useAdsIngame":true,"DiamondGetInGift":10,)"
        R"("useAppopenFloor":false,"ShowMoregameVictory":true,"BonusDiamondRewardAds":1,"MoreTimeLoseNormal":15})";
    const std::string shuffled =
        R"({"MoreTimeLoseNormal":15,"newFeatureFlag":true,"CoinWinMode":[150,200,250],"BonusDiamondRewardAds":1,)"
        R"("ShowMoregameVictory":true,"useAppopenFloor":false,"DiamondGetInGift":10,"useAdsIngame":true,)"
        R"("SizeCameraGameplay":6.5,"DiamondWinMode":2,"DiamondGetInReward":5,"CoinGetInReward":200,)"
        R"("NoInternetBlock":false,"extra":{"nested":[1,2]}})";
    GameRemote a, b;
    std::string error;
    ASSERT_TRUE(RecordFromText(usual, a, error)) << error;
    ASSERT_TRUE(RecordFromText(shuffled, b, error)) << error;
    // Two records that had both read nothing would compare equal too, so three members are also
    // checked against the values in the text.
    EXPECT_EQ(RecordToJson(a), RecordToJson(b));
    EXPECT_EQ(b.MoreTimeLoseNormal, 15);
    EXPECT_TRUE(b.ShowMoregameVictory);
    EXPECT_FLOAT_EQ(b.SizeCameraGameplay, 6.5f);
}

// The record is filled from the defaults first and then read again from a text with one member.
// CoinWinMode has three authored entries and must end as exactly [40], not as 40 followed by the
// two old ones.
TEST(RemoteRecords, AbsentMembersKeepValuesAndAShorterArrayReplaces) {
    const json doc = AuthoredDefaults();
    GameRemote r = Authored<GameRemote>(doc);
    std::string error;
    ASSERT_TRUE(RecordFromText(R"({"CoinWinMode":[40]})", r, error)) << error;
    EXPECT_EQ(r.CoinWinMode, std::vector<int32_t>{40});
    EXPECT_EQ(r.MoreTimeLoseNormal, 15);
    EXPECT_EQ(r.CoinGetInReward, 200);
}

TEST(RemoteRecords, AWrongTypeFailsTheWholeRecordAndChangesNothing) {
    struct Case {
        const char* text;
        const char* member;
    };
    // The first case puts a valid member beside the bad one, so CoinGetInReward must not become 7.
    // 2147483648 is one more than int32_t holds, and 1e39 is beyond the float maximum of about
    // 3.4e38. A null counts as a wrong type, not as an absent member. The last three texts fail
    // before any member is reached, so the error names only the record.
    const Case cases[] = {
        {R"({"CoinGetInReward":7,"MoreTimeLoseNormal":"15"})", "GameRemote.MoreTimeLoseNormal"},
        {R"({"MoreTimeLoseNormal":1.5})", "GameRemote.MoreTimeLoseNormal"},
        {R"({"MoreTimeLoseNormal":2147483648})", "GameRemote.MoreTimeLoseNormal"},
        {R"({"CoinWinMode":[1,"2"]})", "GameRemote.CoinWinMode"},
        {R"({"CoinWinMode":5})", "GameRemote.CoinWinMode"},
        {R"({"useAdsIngame":1})", "GameRemote.useAdsIngame"},
        {R"({"SizeCameraGameplay":null})", "GameRemote.SizeCameraGameplay"},
        {R"({"SizeCameraGameplay":1e39})", "GameRemote.SizeCameraGameplay"},
        {R"([1,2])", "GameRemote"},
        {R"({"MoreTimeLoseNormal":15)", "GameRemote"},
        {R"(not json)", "GameRemote"},
    };
    const GameRemote before = Authored<GameRemote>(AuthoredDefaults());
    for (const Case& c : cases) {
        GameRemote r = before;
        std::string error;
        EXPECT_FALSE(RecordFromText(c.text, r, error)) << c.text;
        // rfind with position 0 matches only at the start, so the message has to begin with the
        // member's name.
        EXPECT_EQ(error.rfind(c.member, 0), 0u) << c.text << " -> " << error;
        EXPECT_EQ(RecordToJson(r), RecordToJson(before)) << c.text;
    }
    // Integers written with a fraction part of zero are still integers.
    GameRemote r = before;
    std::string error;
    // The other direction works as well: 7 without a fraction is accepted for a float member.
    EXPECT_TRUE(RecordFromText(R"({"MoreTimeLoseNormal":20.0,"SizeCameraGameplay":7})", r, error)) << error;
    EXPECT_EQ(r.MoreTimeLoseNormal, 20);
    EXPECT_FLOAT_EQ(r.SizeCameraGameplay, 7.0f);
}

TEST(RemoteRecords, AuthoredDefaultsSpellEveryFieldAndRoundTrip) {
    const json doc = AuthoredDefaults();
    // A misspelt member in the defaults file would be ignored silently and leave a zero.
    auto check = [&](auto record) {
        using R = decltype(record);
        const json& authored = doc.at(R::kRemoteKey);
        const json written = RecordToJson(Authored<R>(doc));
        // Equal sizes plus the loop below prove that both sides have the same member names; either
        // check alone would miss a difference on one side.
        EXPECT_EQ(written.size(), authored.size()) << R::kRemoteKey;
        for (auto it = authored.begin(); it != authored.end(); ++it) {
            EXPECT_TRUE(written.contains(it.key())) << R::kRemoteKey << "." << it.key();
        }
        R again;
        std::string error;
        // A failed ASSERT leaves only this lambda, so the remaining record types are still
        // checked.
        ASSERT_TRUE(RecordFromText(RecordToText(Authored<R>(doc)), again, error)) << error;
        EXPECT_EQ(RecordToJson(again), written) << R::kRemoteKey;
    };
    // The argument only supplies the type; its value is not read.
    check(GameRemote{});
    check(SpinConfig{});
    check(IAPConfig{});
    check(DailyRewardConfig{});
    check(SkinConfig{});
    check(SelectModeConfig{});
    check(DataConfig{});
    check(GamePlayConfig{});
    check(BoosterNormalConfig{});
    // One entry for each check above, so a record added to the defaults without a check fails
    // here.
    EXPECT_EQ(doc.size(), 9u);
}

TEST(RemoteRecords, AuthoredDefaultsFitTheGame) {
    const json doc = AuthoredDefaults();
    const auto game = Authored<GameRemote>(doc);
    EXPECT_EQ(game.CoinWinMode.size(), 3u) << "one entry per playable night";
    EXPECT_EQ(game.MoreTimeLoseNormal, 15);
    EXPECT_EQ(Authored<BoosterNormalConfig>(doc).MoreTimeBooster, 10);
    EXPECT_EQ(Authored<SelectModeConfig>(doc).DiamondUnlockNight.size(), 10u);

    const auto names = Authored<DataConfig>(doc).ListNamePlayer;
    // Names are separated by semicolons: 11 separators make 12 names. Two in a row would mean an
    // empty name.
    EXPECT_GE(std::count(names.begin(), names.end(), ';') + 1, 12);
    EXPECT_EQ(names.find(";;"), std::string::npos);

    const auto spin = Authored<SpinConfig>(doc);
    // The four spin lists must have the same length, measured against the percentages.
    const size_t pieces = spin.ListPercentageSpin.size();
    EXPECT_GE(pieces, 2u);
    EXPECT_EQ(spin.ListTypeSpinReward.size(), pieces);
    EXPECT_EQ(spin.ListTypeSpin.size(), pieces);
    EXPECT_EQ(spin.ListValueSpin.size(), pieces);

    // Every skin id the configuration names has a row in the skin table.
    ContentTables tables;
    std::string error;
    ASSERT_TRUE(LoadContentTables(tables, error)) << error;
    const auto skins = Authored<SkinConfig>(doc);
    // Ids from the full list, the three random pages and the daily rewards are pooled; repeats do
    // no harm, they are just looked up again.
    std::vector<int32_t> ids = skins.ListTotalSkin;
    for (const auto* page :
         {&skins.ListSkinRandompage1, &skins.ListSkinRandompage2, &skins.ListSkinRandompage3}) {
        ids.insert(ids.end(), page->begin(), page->end());
    }
    const auto daily = Authored<DailyRewardConfig>(doc);
    ids.insert(ids.end(), {daily.DailySkinDay3, daily.DailySkinDay5, daily.DailySkinDay7});
    for (int32_t id : ids) EXPECT_NE(tables.skinResourceData.GetSkinResourceInfo(id), nullptr) << id;
    // The list must be exactly 0, 1, ... 23 in that order, which is what lets SkinProgress be
    // indexed by skin id.
    std::vector<int32_t> all(24);
    for (int32_t i = 0; i < 24; ++i) all[static_cast<size_t>(i)] = i;
    EXPECT_EQ(skins.ListTotalSkin, all);
    EXPECT_EQ(skins.SkinProgress.size(), all.size()) << "indexed by skin id";
}

TEST(VexloSettings, LoadsTheBundledSettingsAndRejectsWrongTypes) {
    VexloSettings s;
    std::string error;
    ASSERT_TRUE(LoadVexloSettings(ng::content::Path(kVexloSettingsFile), s, error)) << error;
    EXPECT_FALSE(s.buildVersion.empty());
    EXPECT_FALSE(s.afDevKey.empty());
    EXPECT_EQ(s.adAppKey.size(), 9u);
    for (const auto& id : s.appOpenAdUnitIds) EXPECT_FALSE(id.empty());
    EXPECT_TRUE(s.remoteConfigUrl.empty());

    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time from writing to one file.
    const fs::path file = fs::temp_directory_path() / ("ng_settings_" + std::to_string(::getpid()) + ".json");
    const VexloSettings before = s;
    struct Case {
        const char* text;
        const char* expected;
    };
    // In the third case remoteConfigUrl is valid and only the last array element is wrong, so the
    // checks below show that the good member was not taken over either.
    const Case cases[] = {
        {R"({"buildVersion": 3})", "buildVersion: expected a string"},
        {R"({"appOpenAdUnitIds": ["a", "b", "c"]})", "appOpenAdUnitIds: expected an array of 4 strings"},
        {R"({"remoteConfigUrl": "x", "appOpenAdUnitIds": ["a", "b", "c", 4]})", "appOpenAdUnitIds[3]"},
        {R"({"buildVersion": )", ": "},
    };
    for (const Case& c : cases) {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the load reads it.
        std::ofstream(file) << c.text;
        EXPECT_FALSE(LoadVexloSettings(file.string(), s, error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(error.rfind(file.string(), 0), 0u) << error;
        EXPECT_EQ(s.remoteConfigUrl, before.remoteConfigUrl);
        EXPECT_EQ(s.appOpenAdUnitIds, before.appOpenAdUnitIds);
    }
    ngtest::LogCapture log;
    // Member names are case-sensitive: this one differs from remoteConfigUrl only in its last
    // letters. It is logged and skipped, and the load still succeeds.
    std::ofstream(file) << R"({"remoteConfigURL": "typo", "buildVersion": "9"})";
    EXPECT_TRUE(LoadVexloSettings(file.string(), s, error));
    EXPECT_EQ(s.buildVersion, "9");
    EXPECT_EQ(s.afDevKey, before.afDevKey) << "absent members keep their values";
    EXPECT_TRUE(log.ContainsSubstring("remoteConfigURL: unknown member"));
    fs::remove(file);
}

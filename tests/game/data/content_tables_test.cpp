/*
 * Checks the content tables at three levels: lookups on tables built in memory, parsers fed JSON
 * documents, and the loader reading files from the content folder. The parser tests start from a
 * document that passes, spoil one thing and look for the message that names the file, row and
 * member. Parsers collect messages and keep the rows they can use, so the tests look at both the
 * error list and the filled table. The content folder is a shared setting, so the test that
 * redirects it must put it back for the tests that read the real content.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

#include "engine/core/content.h"
#include "game/data/content_tables_loader.h"
#include "support/log_capture.h"

using nlohmann::json;

namespace {

// Runs a parser that fills a SkinResourceData and hands back only its messages; the table and the
// parser's own result are dropped. No file is read: "skins.json" is just the name the messages
// start with.
std::vector<std::string> Parse(bool (*parse)(const json&, const std::string&, SkinResourceData&,
                                             std::vector<std::string>&),
                               const json& doc) {
    SkinResourceData out;
    std::vector<std::string> errors;
    parse(doc, "skins.json", out, errors);
    return errors;
}

// Rows that keep the rule that row i has id i. SkinRows(2) gives ids 0 and 1 with icons
// portraits/skin_0 and portraits/skin_1.
json SkinRows(int count) {
    json rows = json::array();
    for (int i = 0; i < count; ++i)
        rows.push_back({{"id", i}, {"icon", "portraits/skin_" + std::to_string(i)}});
    return rows;
}

// Matches part of a line, in any position of the list, so a case does not depend on the order of
// messages or on others reported beside it.
bool AnyContains(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& l : lines) {
        if (l.find(text) != std::string::npos) return true;
    }
    return false;
}

// Points the content folder somewhere else for one test.
class ContentDirScope {
  public:
    // The old folder is stored by the initializer, which runs before the body changes the setting.
    explicit ContentDirScope(const std::string& dir) : previous_(ng::content::Dir()) {
        ng::content::SetDir(dir);
    }
    // Puts the old folder back however the scope is left, including an early return from a failed
    // ASSERT.
    ~ContentDirScope() { ng::content::SetDir(previous_); }

  private:
    // Held by value, so the old path is still here after SetDir has replaced the setting.
    std::string previous_;
};

}  // namespace

// Each table is built with a repeated key whose rows differ in another field, so the value
// returned tells which row was found.
TEST(ContentTables, LookupsReturnTheFirstOfDuplicateKeys) {
    ItemResourceData items{
        {{ItemResourceType::Coin, "a"}, {ItemResourceType::Diamond, "b"}, {ItemResourceType::Coin, "c"}}};
    EXPECT_EQ(items.GetItemResourceInfo(ItemResourceType::Coin)->icon, "a");
    EXPECT_EQ(items.GetIndexItemByType(ItemResourceType::Coin), 0);
    EXPECT_EQ(items.GetIndexItemByType(ItemResourceType::Diamond), 1);

    SkinResourceData skins;
    // Both rows have id 3 but sit at positions 0 and 1, which shows that the lookup goes by id and
    // not by position.
    skins.listSkinResource = {{3, "a"}, {3, "b"}};
    EXPECT_EQ(skins.GetSkinResourceInfo(3)->icon, "a");
    EXPECT_EQ(skins.GetSkinResourceInfo(4), nullptr);

    MapModeResourceData nights{{{ModeGameType::Night2, "a", "A"}, {ModeGameType::Night2, "b", "B"}}};
    EXPECT_EQ(nights.GetInfoMap(ModeGameType::Night2)->ModeText, "A");
    EXPECT_EQ(nights.GetInfoMap(ModeGameType::Night1), nullptr);

    MissionIngameData missions{{{MissionIngameName::Camera, "a"}, {MissionIngameName::Camera, "b"}}};
    EXPECT_EQ(missions.GetMissionIngameInfo(MissionIngameName::Camera)->normalSprite, "a");
    EXPECT_EQ(missions.GetMissionIngameInfo(MissionIngameName::None), nullptr);

    SkillInfoData skills{{{"first", 7, SkillNameType::Shield}, {"second", 7, SkillNameType::Shield}}};
    EXPECT_EQ(skills.GetSkillInfo(7)->skillNameString, "first");
    // The table can be searched by number or by skill type, and both searches must stop at the
    // first row.
    EXPECT_EQ(skills.GetSkillInfo(SkillNameType::Shield)->skillNameString, "first");
    EXPECT_EQ(skills.GetSkillInfo(SkillNameType::MoreTime), nullptr);
}

// A missing type gives -1 because 0 is a real position, while the row lookup gives null. An empty
// table answers the same way.
TEST(ContentTables, IndexOfAMissingItemTypeIsMinusOne) {
    ItemResourceData items{{{ItemResourceType::Coin, "c"}, {ItemResourceType::Diamond, "d"}}};
    EXPECT_EQ(items.GetIndexItemByType(ItemResourceType::Skin), -1);
    EXPECT_EQ(items.GetItemResourceInfo(ItemResourceType::Skin), nullptr);
    EXPECT_EQ(ItemResourceData{}.GetIndexItemByType(ItemResourceType::Coin), -1);
}

TEST(ContentTables, EnumerationNamesRoundTrip) {
    for (int32_t i = 0; i < kMissionIngameNameCount; ++i) {
        MissionIngameName kind{};
        // ASSERT ends the test at the first number whose name does not convert back, and prints
        // that number.
        ASSERT_TRUE(FromString(ToString(static_cast<MissionIngameName>(i)), kind)) << i;
        EXPECT_EQ(static_cast<int32_t>(kind), i);
    }
    EXPECT_STREQ(ToString(MissionIngameName::Memory2Button), "Memory2Button");
    EXPECT_STREQ(ToString(ModeGameType::Night10), "Night10");
    EXPECT_STREQ(ToString(static_cast<SkillNameType>(13)), "");
    // Starts from a recognizable value, so the last check can show that a failed conversion leaves
    // the output alone. The lower-case "showmap" is refused although the enumerator is ShowMap, so
    // case matters.
    SkillNameType skill = SkillNameType::Hulk;
    EXPECT_FALSE(FromString("showmap", skill));
    EXPECT_FALSE(FromInt(13, skill));
    EXPECT_EQ(skill, SkillNameType::Hulk);
}

TEST(ContentTablesValidation, MisorderedSkinListIsReportedAndItsRowsKept) {
    json rows = SkinRows(24);
    // One swap breaks two rows: row 5 now holds id 6 and row 6 holds id 5. That is why two
    // messages are expected.
    std::swap(rows[5], rows[6]);
    SkinResourceData out;
    std::vector<std::string> errors;
    EXPECT_FALSE(ParseSkinResourceData({{"listSkinResource", rows}, {"listSkinBot", SkinRows(9)}},
                                       "skins.json", out, errors));
    // ASSERT, because the next lines index the list and would read past its end if it were
    // shorter.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "skins.json: listSkinResource[5].id: expected 5, found 6 (row i must have id i)");
    EXPECT_EQ(errors[1], "skins.json: listSkinResource[6].id: expected 6, found 5 (row i must have id i)");
    // The game goes on with what loaded.
    EXPECT_EQ(out.listSkinResource.size(), 24u);
    EXPECT_EQ(out.listSkinBot.size(), 9u);
}

TEST(ContentTablesValidation, BrokenTablesNameTheFileAndField) {
    // The valid document. Cases that spoil a single member copy it inside a lambda called on the
    // spot, so no case sees another's damage.
    json goodSkins = {{"listSkinResource", SkinRows(24)}, {"listSkinBot", SkinRows(9)}};
    struct Case {
        const char* name;
        json doc;
        const char* expected;
    };
    const Case skinCases[] = {
        {"too few bot skins",
         {{"listSkinResource", SkinRows(24)}, {"listSkinBot", SkinRows(8)}},
         "skins.json: listSkinBot: has 8 rows, at least 9 are needed"},
        {"list missing", {{"listSkinBot", SkinRows(9)}}, "skins.json: listSkinResource: missing"},
        {"id as text",
         [&] {
             json d = goodSkins;
             d["listSkinResource"][2]["id"] = "2";
             return d;
         }(),
         "skins.json: listSkinResource[2].id: expected a 32-bit integer"},
        {"row not an object",
         [&] {
             json d = goodSkins;
             d["listSkinBot"][1] = 1;
             return d;
         }(),
         "skins.json: listSkinBot[1]: expected an object"},
        {"typo in a member",
         [&] {
             json d = goodSkins;
             // Added beside the correct icon member, so the row lacks nothing and the complaint is
             // about the extra name alone.
             d["listSkinBot"][0]["icn"] = "x";
             return d;
         }(),
         "skins.json: listSkinBot[0].icn: unknown member"},
        {"document not an object", json::array(), "skins.json: (document): expected an object"},
    };
    for (const Case& c : skinCases) {
        auto errors = Parse(ParseSkinResourceData, c.doc);
        // The first message is printed to help with a failed case. The list can be empty then, so
        // it is tested before errors[0] is read.
        EXPECT_TRUE(AnyContains(errors, c.expected)) << c.name << ": " << (errors.empty() ? "" : errors[0]);
    }
    // The unspoiled document must give no messages at all, which ties the ones above to the damage
    // done in each case.
    EXPECT_TRUE(Parse(ParseSkinResourceData, goodSkins).empty());

    // Other tables' rules.
    std::vector<std::string> errors;
    MissionIngameData missions;
    // Row 0 is right and row 1 skips ahead: the rows must follow the enumeration's order, where
    // Wiring comes after None. The short table is reported as well, so one fault does not hide the
    // other.
    ParseMissionIngameData(
        {{"missionIngameInfo", {{{"missionIngameName", "None"}}, {{"missionIngameName", "RebootWifi"}}}}},
        "missions.json", missions, errors);
    EXPECT_TRUE(AnyContains(errors,
                            "missions.json: missionIngameInfo[1].missionIngameName: expected Wiring, "
                            "found RebootWifi"));
    EXPECT_TRUE(AnyContains(errors, "missions.json: missionIngameInfo: has 2 rows, expected 20"));

    // The list is reused for the next table. Without clearing it, a message from the table before
    // could satisfy a check here.
    errors.clear();
    MapModeResourceData nights;
    // The braces matter: the innermost pair is a member, the next makes an object of it and the
    // one around that an array with a single row. Hence the messages speak of ListInfoMap[0] and
    // of 1 rows.
    ParseMapModeResourceData({{"ListInfoMap", {{{"modeGameType", "Night11"}}}}}, "nights.json", nights,
                             errors);
    EXPECT_TRUE(
        AnyContains(errors, "nights.json: ListInfoMap[0].modeGameType: unknown ModeGameType \"Night11\""));
    EXPECT_TRUE(AnyContains(errors, "nights.json: ListInfoMap: has 1 rows, expected 10"));

    errors.clear();
    ItemsIngameData sets;
    ParseItemsIngameData({{"listItemIngame", {{{"items", {"a", "b"}}, {"iconWin", "w"}}}}},
                         "collectables.json", sets, errors);
    EXPECT_TRUE(AnyContains(errors, "collectables.json: listItemIngame[0].items: has 2 pieces, at least 6"));
    EXPECT_TRUE(AnyContains(errors, "collectables.json: listItemIngame: has 1 sets, at least 4"));

    errors.clear();
    SkillInfoData skills;
    // Two faults in one row, an unknown skill name and a level limit below 1. Both must be
    // reported and the row kept, with its skill set to None.
    ParseSkillInfoData({{"listSkillInfo", {{{"skillName", "Flying"}, {"levelMax", 0}}}}}, "skills.json",
                       skills, errors);
    EXPECT_TRUE(
        AnyContains(errors, "skills.json: listSkillInfo[0].skillName: unknown SkillNameType \"Flying\""));
    EXPECT_TRUE(AnyContains(errors, "skills.json: listSkillInfo[0].levelMax: must be at least 1"));
    ASSERT_EQ(skills.listSkillInfo.size(), 1u);
    EXPECT_EQ(skills.listSkillInfo[0].skillName, SkillNameType::None);
}

TEST(ContentTablesValidation, MissingAndDamagedFilesAreLoggedAndTheRestLoads) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    // Anything left there by an earlier run is removed first.
    const fs::path dir = fs::temp_directory_path() / ("ng_tables_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "tables");
    for (const char* f :
         {kItemsTableFile, kNightsTableFile, kMissionsTableFile, kSkillsTableFile, kCollectablesTableFile}) {
        // Copied while the content folder is still the usual one; ContentDirScope redirects it
        // only later. The tables folder was made beforehand because copy_file does not create
        // folders.
        fs::copy_file(ng::content::Path(f), dir / f);
    }
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the loader opens the file.
    std::ofstream(dir / kStatsTableFile) << "{ \"skillplayer\": ";  // cut short
    // skins.json is missing.

    ngtest::LogCapture log;
    ContentTables tables;
    // A row left from an earlier load. It must be gone afterwards, so a missing file leaves an
    // empty table and not old content.
    tables.skinResourceData.listSkinResource.push_back({0, "stale"});
    std::string error;
    bool ok;
    {
        // Redirects the folder for this one call; the closing brace restores it before anything is
        // checked.
        ContentDirScope scope(dir.string());
        ok = LoadContentTables(tables, error);
    }
    fs::remove_all(dir);

    EXPECT_FALSE(ok);
    // The one error text must name both bad files, so the loader has to carry on after the first
    // failure.
    EXPECT_NE(error.find((dir / kSkinsTableFile).string() + ": cannot open file"), std::string::npos)
        << error;
    EXPECT_NE(error.find((dir / kStatsTableFile).string() + ": "), std::string::npos) << error;
    EXPECT_TRUE(log.ContainsSubstring("cannot open file"));
    EXPECT_TRUE(tables.skinResourceData.listSkinResource.empty());
    EXPECT_EQ(tables.statsCharacter.skillplayer.plusSpeedMove, 0.0f);
    // Full row counts for two of the intact tables show that the bad files did not stop the others
    // from loading.
    EXPECT_EQ(tables.missionIngameData.missionIngameInfo.size(), 20u);
    EXPECT_EQ(tables.mapModeResourceData.ListInfoMap.size(), 10u);
}

TEST(ContentTablesRealContent, LoadsCleanAndFollowsTheGameRules) {
    ContentTables tables;
    std::string error;
    // Stops here if loading fails, since the checks below index rows and rely on complete tables.
    ASSERT_TRUE(LoadContentTables(tables, error)) << error;

    const auto& nights = tables.mapModeResourceData.ListInfoMap;
    EXPECT_TRUE(nights[0].isUnlockFree);
    for (size_t i = 0; i < nights.size(); ++i) {
        EXPECT_FALSE(nights[i].ModeText.empty()) << i;
        EXPECT_EQ(nights[i].isCommingSoon, i >= 3) << i;  // only the first three nights have objectives
    }
    for (SkillNameType s : {SkillNameType::BoostSpeed, SkillNameType::ShowMap, SkillNameType::MoreTime,
                            SkillNameType::Shield}) {
        const SkillInfo* info = tables.skillInfoData.GetSkillInfo(s);
        ASSERT_NE(info, nullptr) << ToString(s);
        EXPECT_FALSE(info->skillNameString.empty());
        // Compares addresses, not contents. A lookup returns the first row with an id, so if an
        // earlier row had the same id, this would give that row's address and fail.
        EXPECT_EQ(tables.skillInfoData.GetSkillInfo(info->id), info) << "skill ids must be unique";
    }
    for (const auto& m : tables.missionIngameData.missionIngameInfo) {
        // Compares two truths, so it works both ways: the None row must have no description and
        // every other mission must have one.
        EXPECT_EQ(m.description.empty(), m.missionIngameName == MissionIngameName::None)
            << ToString(m.missionIngameName);
    }
    EXPECT_GT(tables.statsCharacter.skillplayer.plusSpeedMove, 0.0f);
    // Position 0 is valid and a missing type gives -1, so this only asks that the type is in the
    // table.
    EXPECT_GE(tables.itemResourceData.GetIndexItemByType(ItemResourceType::Coin), 0);
    EXPECT_GE(tables.itemResourceData.GetIndexItemByType(ItemResourceType::Diamond), 0);
}

TEST(ContentTablesRealContent, EveryPictureIsOnTheArtistsList) {
    ContentTables t;
    std::string error;
    LoadContentTables(t, error);
    // A set, so a picture used by several rows counts once. The size comparison at the end depends
    // on that.
    std::set<std::string> pictures;
    for (const auto& r : t.itemResourceData.listItemResource) pictures.insert(r.icon);
    for (const auto& r : t.skinResourceData.listSkinResource) pictures.insert(r.icon);
    for (const auto& r : t.skinResourceData.listSkinBot) pictures.insert(r.icon);
    for (const auto& r : t.mapModeResourceData.ListInfoMap) pictures.insert(r.ModeIMG);
    for (const auto& r : t.missionIngameData.missionIngameInfo) {
        pictures.insert(r.normalSprite);
        pictures.insert(r.completedSprite);
    }
    for (const auto& r : t.skillInfoData.listSkillInfo) pictures.insert(r.icon);
    for (const auto& r : t.itemsIngameData.listItemIngame) {
        pictures.insert(r.items.begin(), r.items.end());
        pictures.insert(r.iconWin);
    }

    // The source tree's docs, whatever content folder the run uses.
    std::ifstream in(std::string(NG_DEFAULT_CONTENT_DIR) + "/../docs/art-names.md");
    ASSERT_TRUE(in) << "docs/art-names.md";
    // Only the sections of the tables' pictures count; other sections list level art.
    std::set<std::string> listed;
    bool tableSection = false;
    for (std::string line; std::getline(in, line);) {
        // rfind with position 0 tests whether the line starts with the text. Each "## " heading
        // switches the flag, so a section whose heading lacks "(tables/" closes the one before it.
        if (line.rfind("## ", 0) == 0) tableSection = line.find("(tables/") != std::string::npos;
        if (tableSection && line.rfind("- `", 0) == 0) {
            // The name starts after the three characters of the list mark and runs to the next
            // backtick. For tasks/memory2_button that backtick is at 23, so 20 characters are
            // taken.
            listed.insert(line.substr(3, line.find('`', 3) - 3));
        }
    }
    for (const auto& p : pictures) EXPECT_TRUE(listed.count(p)) << p << " is not in docs/art-names.md";
    // Every picture was just looked up in the list, so equal sizes mean the list holds nothing
    // more. A larger list has names that no table uses.
    EXPECT_EQ(listed.size(), pictures.size()) << "docs/art-names.md lists pictures no table names";
    // Two names are asked for outright, since two empty sets would agree with each other and pass
    // the checks above.
    EXPECT_TRUE(listed.count("tasks/reboot_wifi_done"));
    EXPECT_TRUE(listed.count("tasks/memory2_button"));
}

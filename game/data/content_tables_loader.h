#pragma once
// Loads the content tables from content/tables/*.json and checks the rules the code relies on
// (row positions, sizes, known enumeration names). Formats: docs/content-formats.md.
//
// A table with problems keeps every row that could be read, so the game still starts with what
// loaded; a field that cannot be read keeps its default and its row keeps its position. Every
// problem becomes one message "<file>: <field>: <reason>".
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/data/content_tables.h"

// The table files, relative to the content folder.
inline constexpr const char* kItemsTableFile = "tables/items.json";
inline constexpr const char* kSkinsTableFile = "tables/skins.json";
inline constexpr const char* kNightsTableFile = "tables/nights.json";
inline constexpr const char* kMissionsTableFile = "tables/missions.json";
inline constexpr const char* kSkillsTableFile = "tables/skills.json";
inline constexpr const char* kCollectablesTableFile = "tables/collectables.json";
inline constexpr const char* kStatsTableFile = "tables/stats.json";

// Loads all seven tables through ng::content::Path. Each table is replaced by what its file gave
// (empty when the file is missing or not JSON). Logs every problem as a warning. Returns false when
// there was any; error then holds all messages, one a line. Never throws.
bool LoadContentTables(ContentTables& out, std::string& error);

// One table from a parsed document. `file` names the source in messages. `out` is replaced.
// Appends every problem to `errors`; returns true when there was none. Never throws.
bool ParseItemResourceData(const nlohmann::json& doc, const std::string& file, ItemResourceData& out,
                           std::vector<std::string>& errors);
bool ParseSkinResourceData(const nlohmann::json& doc, const std::string& file, SkinResourceData& out,
                           std::vector<std::string>& errors);
bool ParseMapModeResourceData(const nlohmann::json& doc, const std::string& file, MapModeResourceData& out,
                              std::vector<std::string>& errors);
bool ParseMissionIngameData(const nlohmann::json& doc, const std::string& file, MissionIngameData& out,
                            std::vector<std::string>& errors);
bool ParseSkillInfoData(const nlohmann::json& doc, const std::string& file, SkillInfoData& out,
                        std::vector<std::string>& errors);
bool ParseItemsIngameData(const nlohmann::json& doc, const std::string& file, ItemsIngameData& out,
                          std::vector<std::string>& errors);
bool ParseStatsCharacter(const nlohmann::json& doc, const std::string& file, StatsCharacter& out,
                         std::vector<std::string>& errors);

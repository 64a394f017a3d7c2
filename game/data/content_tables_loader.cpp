/*
 * Turns the JSON table files into typed tables and gathers every problem as text instead of
 * stopping at the first. LoadContentTables runs LoadTable once per file; that loads the document
 * and passes it to the matching Parse function. There a Reader checks and copies members, ReadRows
 * builds the rows, and the Check helpers then test the finished list, since positions and sizes
 * can be judged only once all rows are in. All tables append to one shared errors vector, and each
 * Reader remembers its length at the start to tell its own problems from earlier ones.
 */
#include "game/data/content_tables_loader.h"

#include <initializer_list>
#include <limits>

#include "engine/core/content.h"
#include "engine/core/log.h"

using nlohmann::json;

namespace {

// These overloads are chosen by the argument's type alone; its value is ignored. An enumeration
// used with GetEnum or CheckRowPerValue needs an overload here as well as its FromString or
// ToString, or the template does not compile.
const char* EnumTypeName(ItemResourceType) {
    return "ItemResourceType";
}
const char* EnumTypeName(SkillNameType) {
    return "SkillNameType";
}
const char* EnumTypeName(ModeGameType) {
    return "ModeGameType";
}
const char* EnumTypeName(MissionIngameName) {
    return "MissionIngameName";
}

// Builds the path of a list element for messages: list "ListInfoMap" and index 3 give
// "ListInfoMap[3]". Indices count from 0, as the rows do.
std::string At(const std::string& list, size_t i) {
    return list + "[" + std::to_string(i) + "]";
}
// Extends a path by a member name, as in "ListInfoMap[3].ModeIMG". An empty path stands for the
// document itself, so its members get no leading dot.
std::string Member(const std::string& where, const char* name) {
    return where.empty() ? std::string(name) : where + "." + name;
}

// Reads members into rows, reporting what is wrong with the file and field named. A member that
// is absent keeps the field's default; one of the wrong type is reported and keeps it too.
class Reader {
  public:
    // Records how many messages are already there. If earlier tables left 3, Ok() holds for this
    // reader as long as the count is still 3, so old problems do not fail a new table.
    Reader(const std::string& file, std::vector<std::string>& errors)
        : file_(file), errors_(errors), before_(errors.size()) {}

    bool Ok() const { return errors_.size() == before_; }

    // Only appends and never throws the problem at the caller, so reading goes on and one run can
    // report several faults in a file. An empty path is printed as "(document)".
    void Error(const std::string& where, const std::string& what) {
        errors_.push_back(file_ + ": " + (where.empty() ? std::string("(document)") : where) + ": " + what);
    }

    bool IsObject(const json& v, const std::string& where) {
        if (v.is_object()) return true;
        Error(where, "expected an object");
        return false;
    }

    // A required array member of the document; nullptr when it is missing or not an array.
    const json* List(const json& doc, const char* name) {
        // A missing list and one of the wrong type get different messages. An empty array is
        // accepted here; whether it has enough rows is for the later size checks to decide.
        auto it = doc.find(name);
        if (it == doc.end()) {
            Error(name, "missing");
            return nullptr;
        }
        if (!it->is_array()) {
            Error(name, "expected an array");
            return nullptr;
        }
        return &*it;
    }

    // Unknown members are most likely typos of a field name, which would silently keep a default.
    void KnownMembers(const json& obj, const std::string& where, std::initializer_list<const char*> known) {
        // Compares each key with the full list of names, case included, so "Icon" is reported
        // where "icon" is known. A field added to a row type must be added to its list here too,
        // or valid files are reported.
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool found = false;
            for (const char* k : known) found = found || it.key() == k;
            if (!found) Error(Member(where, it.key().c_str()), "unknown member");
        }
    }

    void Get(const json& obj, const std::string& where, const char* name, std::string& out) {
        if (const json* v = Find(obj, name)) {
            if (v->is_string())
                out = v->get<std::string>();
            else
                Error(Member(where, name), "expected a string");
        }
    }
    void Get(const json& obj, const std::string& where, const char* name, bool& out) {
        if (const json* v = Find(obj, name)) {
            if (v->is_boolean())
                out = v->get<bool>();
            else
                Error(Member(where, name), "expected true or false");
        }
    }
    void Get(const json& obj, const std::string& where, const char* name, int32_t& out) {
        if (const json* v = Find(obj, name)) {
            // The range test comes before the narrowing cast, which would otherwise change large
            // values unnoticed: 2147483647 is accepted, 2147483648 is reported. A number written
            // as 5.0 is stored as floating point, so it is refused as well.
            if (v->is_number_integer() && FitsInt32(*v))
                out = static_cast<int32_t>(v->get<int64_t>());
            else
                Error(Member(where, name), "expected a 32-bit integer");
        }
    }
    void Get(const json& obj, const std::string& where, const char* name, float& out) {
        if (const json* v = Find(obj, name)) {
            // Unlike the integer reader, this takes any JSON number, so 2 and 2.0 both work for a
            // float field.
            if (v->is_number())
                out = v->get<float>();
            else
                Error(Member(where, name), "expected a number");
        }
    }
    template <class E>
    void GetEnum(const json& obj, const std::string& where, const char* name, E& out) {
        // FromString writes out only when it knows the name, so an unknown name leaves the field's
        // default in place. In both error branches out serves just to select the EnumTypeName
        // overload.
        if (const json* v = Find(obj, name)) {
            if (!v->is_string()) {
                Error(Member(where, name), std::string("expected a ") + EnumTypeName(out) + " name");
            } else if (!FromString(v->get_ref<const std::string&>(), out)) {
                Error(Member(where, name),
                      std::string("unknown ") + EnumTypeName(out) + " \"" + v->get<std::string>() + "\"");
            }
        }
    }
    void Get(const json& obj, const std::string& where, const char* name, std::vector<std::string>& out) {
        const json* v = Find(obj, name);
        if (!v) return;
        if (!v->is_array()) {
            Error(Member(where, name), "expected an array of strings");
            return;
        }
        // The default contents are dropped only once the value is known to be an array. Elements
        // that are not strings are reported and left out, so later ones move up: ["a", 5, "c"]
        // gives "a" and "c", with the error placed at index 1. This differs from ReadRows, which
        // keeps positions.
        out.clear();
        for (size_t i = 0; i < v->size(); ++i) {
            const json& e = (*v)[i];
            if (e.is_string())
                out.push_back(e.get<std::string>());
            else
                Error(At(Member(where, name), i), "expected a string");
        }
    }

  private:
    // Returns nullptr only when the member is absent. An explicit JSON null is found, fails the
    // type test in the Get functions and is reported, so null is no way to ask for the default.
    // The pointer aims into the document.
    static const json* Find(const json& obj, const char* name) {
        auto it = obj.find(name);
        return it == obj.end() ? nullptr : &*it;
    }
    static bool FitsInt32(const json& v) {
        // JSON integers may be held as unsigned 64-bit values. Those are compared unsigned first,
        // because reading one above the int64_t range as signed could turn it negative:
        // 18446744073709551615 would become -1 and pass the signed test below.
        if (v.is_number_unsigned()) return v.get<uint64_t>() <= uint64_t{std::numeric_limits<int32_t>::max()};
        const int64_t i = v.get<int64_t>();
        return i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max();
    }

    // Both members are references, so the file name and the errors vector must outlive the reader.
    // The Parse functions meet this by creating it as a local over their own parameters.
    const std::string& file_;
    std::vector<std::string>& errors_;
    // Length of errors_ at construction, which Ok() compares with the present length. This works
    // because messages are only ever appended.
    size_t before_;
};

// Reads every element of the document's array member `name` into rows; an element that is not an
// object becomes a default row, so later rows keep their positions.
template <class Row, class ReadRow>
std::vector<Row> ReadRows(Reader& r, const json& doc, const char* name, ReadRow readRow) {
    std::vector<Row> rows;
    const json* list = r.List(doc, name);
    if (!list) return rows;
    // All rows are created up front with their defaults, and each is then filled in place. If
    // element 1 of three is not an object, rows[1] stays a default row and element 2 still lands
    // in rows[2].
    rows.resize(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string where = At(name, i);
        // The callback runs only for objects. Per-row rules written inside a callback are
        // therefore not applied to an element that was refused here, which already has its own
        // message.
        if (r.IsObject((*list)[i], where)) readRow((*list)[i], where, rows[i]);
    }
    return rows;
}

// Skins can be indexed directly by id, so row i must carry id i. Ids 0, 1, 3 give
// "listSkinResource[2].id: expected 2, found 3". The minimum size is tested separately, because a
// short list can still be numbered correctly. Problems are reported but the rows are left as read.
void CheckSkinList(Reader& r, const std::vector<SkinResourceInfo>& rows, const char* name, size_t minRows) {
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].id != static_cast<int32_t>(i)) {
            r.Error(At(name, i) + ".id", "expected " + std::to_string(i) + ", found " +
                                             std::to_string(rows[i].id) + " (row i must have id i)");
        }
    }
    if (rows.size() < minRows) {
        r.Error(name, "has " + std::to_string(rows.size()) + " rows, at least " + std::to_string(minRows) +
                          " are needed");
    }
}

// Tables whose row k must describe enumeration value k, one row per value.
template <class E, class Row>
void CheckRowPerValue(Reader& r, const std::vector<Row>& rows, const char* list, const char* field,
                      int32_t count, E Row::*key) {
    // One row left out in the middle shifts all later ones, so each of them is reported too; the
    // first message shows where the gap is.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (static_cast<int32_t>(rows[i].*key) != static_cast<int32_t>(i)) {
            // A surplus row has no enumeration value to name. With a count of 10, row 9 expects
            // the last value and row 10 gets "expected no row".
            const char* expected = i < static_cast<size_t>(count) ? ToString(static_cast<E>(i)) : "no row";
            r.Error(At(list, i) + "." + field,
                    std::string("expected ") + expected + ", found " + ToString(rows[i].*key));
        }
    }
    // Catches what the loop cannot: a list that stops early but is in order so far. Eight correct
    // nights pass the loop and fail here with "has 8 rows, expected 10". A list that is missing
    // altogether gets this message as well as "missing".
    if (rows.size() != static_cast<size_t>(count)) {
        r.Error(list, "has " + std::to_string(rows.size()) + " rows, expected " + std::to_string(count) +
                          " (one per " + EnumTypeName(E{}) + ", in order)");
    }
}

// Guards the member lookups that follow. The empty path makes the message name the whole document.
bool IsDocument(Reader& r, const json& doc) {
    return r.IsObject(doc, "");
}

}  // namespace

bool ParseItemResourceData(const json& doc, const std::string& file, ItemResourceData& out,
                           std::vector<std::string>& errors) {
    Reader r(file, errors);
    // Clearing the table first means that nothing from an earlier load survives, even when the
    // document is refused on the next line.
    out = {};
    if (!IsDocument(r, doc)) return false;
    // No order or size is checked for this table, because its rows are found by searching for
    // their type rather than by position.
    out.listItemResource = ReadRows<ItemResourceInfo>(
        r, doc, "listItemResource", [&](const json& o, const std::string& w, ItemResourceInfo& row) {
            r.KnownMembers(o, w, {"type", "icon"});
            r.GetEnum(o, w, "type", row.type);
            r.Get(o, w, "icon", row.icon);
        });
    return r.Ok();
}

bool ParseSkinResourceData(const json& doc, const std::string& file, SkinResourceData& out,
                           std::vector<std::string>& errors) {
    Reader r(file, errors);
    out = {};
    if (!IsDocument(r, doc)) return false;
    // Player and bot skins have the same row format, so one callback reads both lists. Ids start
    // again from 0 in each list.
    auto readSkin = [&](const json& o, const std::string& w, SkinResourceInfo& row) {
        r.KnownMembers(o, w, {"id", "icon"});
        r.Get(o, w, "id", row.id);
        r.Get(o, w, "icon", row.icon);
    };
    out.listSkinResource = ReadRows<SkinResourceInfo>(r, doc, "listSkinResource", readSkin);
    out.listSkinBot = ReadRows<SkinResourceInfo>(r, doc, "listSkinBot", readSkin);
    // Both lists are checked even if the first has problems, each against its own minimum, so one
    // run reports the faults of both.
    CheckSkinList(r, out.listSkinResource, "listSkinResource", SkinResourceData::kMinPlayerSkins);
    CheckSkinList(r, out.listSkinBot, "listSkinBot", SkinResourceData::kMinBotSkins);
    return r.Ok();
}

bool ParseMapModeResourceData(const json& doc, const std::string& file, MapModeResourceData& out,
                              std::vector<std::string>& errors) {
    Reader r(file, errors);
    out = {};
    if (!IsDocument(r, doc)) return false;
    out.ListInfoMap =
        ReadRows<InfoMap>(r, doc, "ListInfoMap", [&](const json& o, const std::string& w, InfoMap& row) {
            r.KnownMembers(o, w,
                           {"modeGameType", "ModeIMG", "ModeText", "isUnlockFree", "isMostPlayer",
                            "isCommingSoon", "isSkipCheckUnlockFirst"});
            r.GetEnum(o, w, "modeGameType", row.modeGameType);
            r.Get(o, w, "ModeIMG", row.ModeIMG);
            r.Get(o, w, "ModeText", row.ModeText);
            r.Get(o, w, "isUnlockFree", row.isUnlockFree);
            r.Get(o, w, "isMostPlayer", row.isMostPlayer);
            r.Get(o, w, "isCommingSoon", row.isCommingSoon);
            r.Get(o, w, "isSkipCheckUnlockFirst", row.isSkipCheckUnlockFirst);
        });
    // The member pointer tells the check which field holds the row's night. A name that could not
    // be read left the default there, so such a row may be reported a second time for its
    // position.
    CheckRowPerValue(r, out.ListInfoMap, "ListInfoMap", "modeGameType", kModeGameTypeCount,
                     &InfoMap::modeGameType);
    return r.Ok();
}

bool ParseMissionIngameData(const json& doc, const std::string& file, MissionIngameData& out,
                            std::vector<std::string>& errors) {
    Reader r(file, errors);
    out = {};
    if (!IsDocument(r, doc)) return false;
    out.missionIngameInfo = ReadRows<MissionIngameInfo>(
        r, doc, "missionIngameInfo", [&](const json& o, const std::string& w, MissionIngameInfo& row) {
            r.KnownMembers(o, w, {"missionIngameName", "normalSprite", "completedSprite", "description"});
            r.GetEnum(o, w, "missionIngameName", row.missionIngameName);
            r.Get(o, w, "normalSprite", row.normalSprite);
            r.Get(o, w, "completedSprite", row.completedSprite);
            r.Get(o, w, "description", row.description);
        });
    // A mini-task's row index must equal its kind's value, so the row for None is needed too, at
    // index 0, and the table must have 20 rows.
    CheckRowPerValue(r, out.missionIngameInfo, "missionIngameInfo", "missionIngameName",
                     kMissionIngameNameCount, &MissionIngameInfo::missionIngameName);
    return r.Ok();
}

bool ParseSkillInfoData(const json& doc, const std::string& file, SkillInfoData& out,
                        std::vector<std::string>& errors) {
    Reader r(file, errors);
    out = {};
    if (!IsDocument(r, doc)) return false;
    out.listSkillInfo = ReadRows<SkillInfo>(
        r, doc, "listSkillInfo", [&](const json& o, const std::string& w, SkillInfo& row) {
            r.KnownMembers(o, w, {"skillNameString", "id", "skillName", "icon", "levelMax"});
            r.Get(o, w, "skillNameString", row.skillNameString);
            r.Get(o, w, "id", row.id);
            r.GetEnum(o, w, "skillName", row.skillName);
            r.Get(o, w, "icon", row.icon);
            // An absent or unreadable levelMax keeps the field's default, and the test below then
            // judges that default like any value from the file.
            r.Get(o, w, "levelMax", row.levelMax);
            // Upgrades are bounded by levelMax; below 1 a taken skill could never be at a valid level.
            if (row.levelMax < 1) r.Error(w + ".levelMax", "must be at least 1");
        });
    return r.Ok();
}

bool ParseItemsIngameData(const json& doc, const std::string& file, ItemsIngameData& out,
                          std::vector<std::string>& errors) {
    Reader r(file, errors);
    out = {};
    if (!IsDocument(r, doc)) return false;
    out.listItemIngame = ReadRows<ItemsIngame>(
        r, doc, "listItemIngame", [&](const json& o, const std::string& w, ItemsIngame& row) {
            r.KnownMembers(o, w, {"items", "iconWin"});
            r.Get(o, w, "items", row.items);
            r.Get(o, w, "iconWin", row.iconWin);
            // Counts the pieces that were actually read. An entry that is not a string was dropped
            // by Get, so it can bring the set below the minimum and cause a second message.
            if (row.items.size() < ItemsIngameData::kMinPiecesPerSet) {
                r.Error(w + ".items", "has " + std::to_string(row.items.size()) + " pieces, at least " +
                                          std::to_string(ItemsIngameData::kMinPiecesPerSet) + " are needed");
            }
        });
    // Counts all sets, including default ones that stand in for refused elements, since ReadRows
    // keeps their places.
    if (out.listItemIngame.size() < ItemsIngameData::kMinSets) {
        r.Error("listItemIngame", "has " + std::to_string(out.listItemIngame.size()) + " sets, at least " +
                                      std::to_string(ItemsIngameData::kMinSets) + " are needed");
    }
    return r.Ok();
}

bool ParseStatsCharacter(const json& doc, const std::string& file, StatsCharacter& out,
                         std::vector<std::string>& errors) {
    Reader r(file, errors);
    out = {};
    if (!IsDocument(r, doc)) return false;
    // This table is a nested object rather than a list, so the document's own members are checked
    // as well. The list tables check only the members of their rows.
    r.KnownMembers(doc, "", {"skillplayer"});
    auto it = doc.find("skillplayer");
    if (it == doc.end()) {
        // The object itself is required, but plusSpeedMove inside it is not: if it is absent, the
        // default stays and nothing is reported.
        r.Error("skillplayer", "missing");
    } else if (r.IsObject(*it, "skillplayer")) {
        r.KnownMembers(*it, "skillplayer", {"plusSpeedMove"});
        r.Get(*it, "skillplayer", "plusSpeedMove", out.skillplayer.plusSpeedMove);
    }
    return r.Ok();
}

namespace {
template <class Table, class Parse>
void LoadTable(const char* relative, Table& out, Parse parse, std::vector<std::string>& errors) {
    // Needed besides the reset in each Parse function, because a file that cannot be loaded
    // returns below without reaching one. The table is then empty rather than stale.
    out = {};
    const std::string path = ng::content::Path(relative);
    json doc;
    std::string error;
    if (!ng::content::LoadJson(path, doc, error)) {
        errors.push_back(error);
        return;
    }
    try {
        // The returned bool is not needed, as every problem is already in errors. If parsing
        // throws, the rows assigned to out before that point stay.
        parse(doc, path, out, errors);
    } catch (const std::exception& e) {  // the reader checks types first; this is a last guard
        errors.push_back(path + ": " + e.what());
    }
}
}  // namespace

bool LoadContentTables(ContentTables& out, std::string& error) {
    std::vector<std::string> errors;
    // Each table loads on its own, so a broken file does not stop the ones after it. The call
    // order only decides the order of the messages.
    LoadTable(kItemsTableFile, out.itemResourceData, ParseItemResourceData, errors);
    LoadTable(kSkinsTableFile, out.skinResourceData, ParseSkinResourceData, errors);
    LoadTable(kNightsTableFile, out.mapModeResourceData, ParseMapModeResourceData, errors);
    LoadTable(kMissionsTableFile, out.missionIngameData, ParseMissionIngameData, errors);
    LoadTable(kSkillsTableFile, out.skillInfoData, ParseSkillInfoData, errors);
    LoadTable(kCollectablesTableFile, out.itemsIngameData, ParseItemsIngameData, errors);
    LoadTable(kStatsTableFile, out.statsCharacter, ParseStatsCharacter, errors);
    error.clear();
    for (const std::string& e : errors) {
        ng::log::Warning("content tables: " + e);
        // The line break goes before every message but the first, so the joined text has none at
        // the end, and it stays empty when all tables loaded without a problem.
        if (!error.empty()) error += "\n";
        error += e;
    }
    return errors.empty();
}

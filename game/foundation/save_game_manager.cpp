/*
 * Turns registered records into one scrambled JSON file per set and back again. Saving serialises
 * a whole set when a record in it has changed, writes a temporary file and renames it into place,
 * optionally turning the previous file into the backup. Loading takes the main file or else its
 * backup, unscrambles and parses it, then hands out the texts by name before it sends any
 * notification. Both directions share the cached folder and key, and the list of blocked sets that
 * keeps an unreadable file from being replaced. Batches sit in front of Save and merge its calls
 * into one.
 */
#include "game/foundation/save_game_manager.h"

#include <algorithm>
#include <array>
#include <exception>

#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/device_id.h"
#include "engine/platform/files.h"
#include "game/foundation/i_save_data.h"

namespace {

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64Encode(const std::vector<uint8_t>& bytes) {
    std::string out;
    // Each started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out += kBase64Alphabet[(v >> 18) & 63];
        out += kBase64Alphabet[(v >> 12) & 63];
        out += kBase64Alphabet[(v >> 6) & 63];
        out += kBase64Alphabet[v & 63];
    }
    // One or two bytes remain, filled up with zero bits and padding. The single byte 0x4D gives v
    // = 0x4D0000, hence the indices 19 and 16 and the text "TQ==".
    if (i < bytes.size()) {
        const bool two = i + 1 < bytes.size();
        const uint32_t v = (uint32_t{bytes[i]} << 16) | (two ? uint32_t{bytes[i + 1]} << 8 : 0);
        out += kBase64Alphabet[(v >> 18) & 63];
        out += kBase64Alphabet[(v >> 12) & 63];
        out += two ? kBase64Alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Standard alphabet, padding required; ASCII whitespace (line breaks of mail-style text) is skipped.
bool Base64Decode(const std::string& text, std::vector<uint8_t>& out, std::string& error) {
    std::array<int, 256> value{};
    value.fill(-1);
    // The cast to uint8_t keeps the index from going negative where char is signed; characters
    // outside the alphabet stay at -1.
    for (int i = 0; i < 64; ++i) value[static_cast<uint8_t>(kBase64Alphabet[i])] = i;

    std::string digits;
    digits.reserve(text.size());
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        digits += c;
    }
    if (digits.size() % 4 != 0) {
        error = "Base64 text length " + std::to_string(digits.size()) + " is not a multiple of 4";
        return false;
    }
    out.clear();
    out.reserve(digits.size() / 4 * 3);
    for (size_t q = 0; q < digits.size(); q += 4) {
        const bool last = q + 4 == digits.size();
        int padding = 0;
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) {
            const char c = digits[q + k];
            // Padding counts only in the final group, as its last character or its last two.
            // Elsewhere '=' falls through to the table, where it is -1 and is rejected.
            if (c == '=' && last && k >= 2 && (k == 3 || digits[q + 3] == '=')) {
                ++padding;
                v <<= 6;
                continue;
            }
            const int d = value[static_cast<uint8_t>(c)];
            if (d < 0 || padding > 0) {
                // The position counts digits after whitespace was removed, so it can be lower than
                // the position in the original text.
                error = std::string("invalid Base64 character at ") + std::to_string(q + k);
                return false;
            }
            v = (v << 6) | static_cast<uint32_t>(d);
        }
        // Each padding character drops one output byte: "TQ==" rebuilds v = 0x4D0000 with a
        // padding of 2, so only 0x4D is kept.
        out.push_back(static_cast<uint8_t>(v >> 16));
        if (padding < 2) out.push_back(static_cast<uint8_t>(v >> 8));
        if (padding < 1) out.push_back(static_cast<uint8_t>(v));
    }
    return true;
}

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsUtf8(const std::vector<uint8_t>& s) {
    size_t i = 0;
    while (i < s.size()) {
        const uint8_t c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t n = 0;
        uint32_t cp = 0, min = 0;
        // The lead byte gives the number of continuation bytes, its own payload bits and the
        // smallest code point that needs this length. A stray continuation byte such as 0x80
        // matches no pattern and fails.
        if ((c & 0xE0) == 0xC0)
            n = 1, cp = c & 0x1Fu, min = 0x80;
        else if ((c & 0xF0) == 0xE0)
            n = 2, cp = c & 0x0Fu, min = 0x800;
        else if ((c & 0xF8) == 0xF0)
            n = 3, cp = c & 0x07u, min = 0x10000;
        else
            return false;
        // The last continuation byte would be at i + n, so a sequence cut off by the end of the
        // data fails before it is read.
        if (i + n >= s.size()) return false;
        for (size_t k = 1; k <= n; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (s[i + k] & 0x3Fu);
        }
        // The minimum catches overlong forms: C0 80 decodes to 0, below 0x80. A proper E2 82 AC
        // gives 0x20AC, above its minimum of 0x800.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n + 1;
    }
    return true;
}

void NotifyLoaded(const SaveGameDictionary& set) {
    for (const auto& [name, record] : set) {
        // Caught per record, so that one failing callback does not keep the later records from
        // being notified.
        try {
            record->OnAllDataLoaded();
        } catch (const std::exception& e) {
            ng::log::Error("save record " + name + " failed after loading: " + e.what());
        }
    }
}

void Register(SaveGameDictionary& set, const std::string& name, ISaveData* data) {
    if (!data) {
        ng::log::Warning("save record " + name + " is null, not registered");
        return;
    }
    // A linear search over a vector keeps the registration order, which is also the order in which
    // records are written.
    auto it = std::find_if(set.begin(), set.end(), [&](const auto& entry) { return entry.first == name; });
    if (it != set.end())
        it->second = data;
    else
        set.emplace_back(name, data);
}

}  // namespace

void SaveGameManager::RegisterMandatoryData(const std::string& name, ISaveData* data) {
    Register(mMandatory, name, data);
}

void SaveGameManager::RegisterOptionalData(const std::string& name, ISaveData* data) {
    Register(mOptional, name, data);
}

void SaveGameManager::UnregisterData(ISaveData* data) {
    // Searches both sets and compares pointers, so a record registered under several names loses
    // all of them.
    for (auto* set : {&mMandatory, &mOptional})
        std::erase_if(*set, [data](const auto& entry) { return entry.second == data; });
}

SaveGameManager::Batch::Batch(SaveGameManager& store) : store_(store) {
    ++store_.mBatchDepth;
}

SaveGameManager::Batch::~Batch() {
    // An inner batch only lowers the depth; the merged requests wait for the outermost one.
    if (--store_.mBatchDepth > 0) return;
    const bool mandatory = store_.mBatchMandatory, optional = store_.mBatchOptional,
               backup = store_.mBatchBackup;
    // Cleared before the save, so that the next batch starts with no leftover requests. The depth
    // is 0 by now, so the call below really writes.
    store_.mBatchMandatory = store_.mBatchOptional = store_.mBatchBackup = false;
    if (mandatory || optional) store_.Save(mandatory, optional, backup);
}

void SaveGameManager::Save(bool mandatory, bool optional, bool hasBackup) {
    if (mBatchDepth > 0) {
        // Requests are merged by OR: Save(true, false, false) followed by Save(false, true, true)
        // ends as Save(true, true, true), so both sets then ask for a backup.
        mBatchMandatory = mBatchMandatory || mandatory;
        mBatchOptional = mBatchOptional || optional;
        mBatchBackup = mBatchBackup || hasBackup;
        return;
    }
    if (mandatory) SaveSet(mMandatory, MANDATORY_SAVE_NAME, hasBackup);
    if (optional) SaveSet(mOptional, OPTIONAL_SAVE_NAME, hasBackup);
}

void SaveGameManager::SaveSet(const SaveGameDictionary& set, const std::string& fileName, bool hasBackup) {
    // One changed record is enough to write the whole set, because the file is replaced as a unit.
    const bool changed =
        std::any_of(set.begin(), set.end(), [](const auto& e) { return e.second->GetDataChanged(); });
    if (!changed) return;  // also keeps an empty set from ever being written
    // A blocked set returns before serialising, so its records keep their change flags.
    if (std::find(mBlockedSets.begin(), mBlockedSets.end(), fileName) != mBlockedSets.end()) return;

    // Counts the records whose flag was cleared. If the third record throws, this is 2 and just
    // the first two need their flags restored.
    size_t serialised = 0;
    bool written = false;
    try {
        nlohmann::ordered_json keys = nlohmann::ordered_json::array();
        nlohmann::ordered_json values = nlohmann::ordered_json::array();
        for (const auto& [name, record] : set) {
            keys.push_back(name);
            // The record's JSON is stored as a string inside the outer JSON, so its quotes are
            // escaped, as in {"_keys":["a"],"_values":["{\"x\":1}"]}. Name and text are paired by
            // their index alone, so both arrays must grow together.
            values.push_back(record->GetData().dump());
            record->SetDataChanged(false);
            ++serialised;
        }
        nlohmann::ordered_json map = nlohmann::ordered_json::object();
        map["_keys"] = std::move(keys);
        map["_values"] = std::move(values);
        const std::string text = map.dump();
        written = SaveToFile(fileName, std::vector<uint8_t>(text.begin(), text.end()), hasBackup);
    } catch (const std::exception& e) {
        ng::log::Error("save of " + fileName + " failed: " + e.what());
    }
    // Nothing reached the disk: the records still differ from it.
    if (!written) {
        // This also marks records that had not changed before, which is harmless because the set
        // is written as a whole anyway.
        for (size_t i = 0; i < serialised; ++i) set[i].second->SetDataChanged(true);
    }
}

void SaveGameManager::Load(bool mandatory, bool optional, bool notification) {
    // Copies: a record's callback may register records, which would move the entries under us.
    const SaveGameDictionary mandatoryRecords = mMandatory;
    const SaveGameDictionary optionalRecords = mOptional;
    if (mandatory) LoadSet(mandatoryRecords, MANDATORY_SAVE_NAME);
    if (optional) LoadSet(optionalRecords, OPTIONAL_SAVE_NAME);
    if (!notification) return;
    // Notification waits until both sets have been handed out, so a callback can rely on records
    // of either set.
    if (mandatory) NotifyLoaded(mandatoryRecords);
    if (optional) NotifyLoaded(optionalRecords);
}

bool SaveGameManager::CopiesAreReadable(const std::string& fileName) {
    bool readable = true;
    // Both copies are probed even when the first is unreadable, so that each problem is logged and
    // listed.
    for (const std::string& path : {SaveFolder() + fileName, SaveFolder() + "_" + fileName}) {
        std::string error;
        if (ng::platform::ProbeFile(path, &error) != ng::platform::FileState::Unreadable) continue;
        readable = false;
        // The error text serves as the identity of a problem, so repeated probes do not log it
        // again.
        if (std::find(mUnreadableFiles.begin(), mUnreadableFiles.end(), error) != mUnreadableFiles.end())
            continue;
        ng::log::Error("save file " + path + " exists and cannot be read (" + error +
                       "); it is kept, and progress is not saved over it until the game starts again");
        mUnreadableFiles.push_back(error);
    }
    if (!readable && std::find(mBlockedSets.begin(), mBlockedSets.end(), fileName) == mBlockedSets.end()) {
        mBlockedSets.push_back(fileName);
        // Two sets blocked before the player is told still give one notice, and none follows once
        // it has been taken.
        if (!mNoticeGiven) mNoticePending = true;
    }
    return readable;
}

std::optional<std::string> SaveGameManager::TakePlayerNotice() {
    if (!mNoticePending) return std::nullopt;
    mNoticePending = false;
    mNoticeGiven = true;
    return std::string(kUnreadableNotice);
}

void SaveGameManager::LoadSet(const SaveGameDictionary& set, const std::string& fileName) {
    const std::string mainPath = SaveFolder() + fileName;
    const std::string backupPath = SaveFolder() + "_" + fileName;
    CopiesAreReadable(fileName);  // an unreadable copy blocks the set's saves; the other copy still loads

    std::vector<uint8_t> bytes;
    // PathToRead may already pick the backup when there is no main file. The path is remembered
    // because the damage check below depends on which copy the bytes came from.
    std::string readPath = PathToRead(fileName);
    bool read = LoadFromFile(fileName, bytes);
    // This second attempt matters when the main file exists but reading it failed, since
    // PathToRead prefers it as long as it exists.
    if (!read) {
        readPath = PathToRead("_" + fileName);
        read = LoadFromFile("_" + fileName, bytes);
    }

    LoadGameDictionary map;
    std::string error;
    bool haveMap =
        read ? ParseSaveDictionary(bytes, map, &error) : ParseSaveDictionary({'{', '}'}, map, &error);

    // A damaged main file (cut short, another device's key) must not hide a good backup.
    if (!haveMap && read && readPath == mainPath && ng::platform::Exists(backupPath)) {
        ng::log::Warning("save file " + fileName + " is damaged (" + error + "), reading its backup");
        std::string readError;
        if (ng::platform::ReadAllBytes(backupPath, bytes, &readError)) {
            // ReadAllBytes gives the scrambled bytes, unlike LoadFromFile, so they must be
            // unscrambled here before parsing.
            SimpleEncrypt(bytes);
            map.clear();
            haveMap = ParseSaveDictionary(bytes, map, &error);
        } else {
            error = readError;
        }
    }
    if (!haveMap)
        ng::log::Warning("save file " + fileName + " cannot be read, its records start empty: " + error);

    static const std::string kEmpty;
    for (const auto& [name, record] : set) {
        // SetData runs for each record even when its name is missing or the file is unusable; the
        // empty text then stands for no stored data.
        const std::string* text = &kEmpty;
        if (haveMap) {
            auto it = map.find(name);
            if (it != map.end()) text = &it->second;
        }
        try {
            record->SetData(*text);
        } catch (const std::exception& e) {
            ng::log::Error("save record " + name + " rejected its data: " + e.what());
        }
    }
}

std::string SaveGameManager::PathToRead(const std::string& fileName) {
    const std::string mainPath = SaveFolder() + fileName;
    // The main file wins whenever it exists, even if damaged; judging the content is left to the
    // callers. A backup alone is what remains when a save stops between its two renames.
    if (ng::platform::Exists(mainPath)) return mainPath;
    const std::string backupPath = SaveFolder() + "_" + fileName;
    if (ng::platform::Exists(backupPath)) return backupPath;
    return {};
}

bool SaveGameManager::LoadFromFile(const std::string& fileName, std::vector<uint8_t>& data,
                                   bool /*hasBackup*/) {
    data.clear();
    const std::string path = PathToRead(fileName);
    if (path.empty()) return false;
    std::string error;
    if (!ng::platform::ReadAllBytes(path, data, &error)) {
        ng::log::Warning(error);
        return false;
    }
    // Unscrambling does not show whether the key was right; a wrong one comes to light when the
    // result is parsed.
    SimpleEncrypt(data);
    return true;
}

bool SaveGameManager::HoldsReadableSet(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!ng::platform::ReadAllBytes(path, bytes, nullptr)) return false;
    SimpleEncrypt(bytes);
    LoadGameDictionary map;
    return ParseSaveDictionary(bytes, map, nullptr);
}

bool SaveGameManager::SaveToFile(const std::string& fileName, const std::vector<uint8_t>& data,
                                 bool hasBackup) {
    const std::string mainPath = SaveFolder() + fileName;
    const std::string backupPath = SaveFolder() + "_" + fileName;
    const std::string tempPath = mainPath + ".tmp";

    std::vector<uint8_t> scrambled = data;
    // Works on a copy because the caller's data is const. The scrambled form is kept at the end
    // for comparison with the file.
    SimpleEncrypt(scrambled);
    // A copy that cannot be read may hold the only good progress: never replace it.
    if (!CopiesAreReadable(fileName)) return false;
    std::string error;
    // The new bytes are safe on disk before either old copy is touched.
    if (!ng::platform::WriteFileSynced(tempPath, scrambled, &error)) {
        ng::platform::Remove(tempPath, nullptr);
        ng::log::Error(error);
        return false;
    }
    if (hasBackup && ng::platform::Exists(mainPath)) {
        // A damaged main file must not push out an older backup that still loads.
        if (MainFileIsReadable(fileName, mainPath)) {
            // From here until the next rename there is no main file, and a load finds the previous
            // set under the backup name.
            if (!ng::platform::Rename(mainPath, backupPath, &error)) {
                ng::platform::Remove(tempPath, nullptr);
                ng::log::Error(error);
                return false;
            }
        } else {
            ng::log::Warning("save file " + fileName + " is damaged, keeping the older backup");
        }
    }
    if (!ng::platform::Rename(tempPath, mainPath, &error) ||
        !ng::platform::SyncParentFolder(mainPath, &error)) {
        ng::platform::Remove(tempPath, nullptr);
        // After a failure here the content of the main file is uncertain, so the remembered bytes
        // are dropped and the next backup check reads and parses the file.
        mLastWritten.erase(fileName);
        ng::log::Error(error);
        return false;
    }
    mLastWritten[fileName] = std::move(scrambled);
    return true;
}

bool SaveGameManager::MainFileIsReadable(const std::string& fileName, const std::string& mainPath) {
    auto last = mLastWritten.find(fileName);
    // Without remembered bytes, as on the first save after a start, the file has to be parsed to
    // be judged.
    if (last == mLastWritten.end()) return HoldsReadableSet(mainPath);
    std::vector<uint8_t> bytes;
    if (!ng::platform::ReadAllBytes(mainPath, bytes, nullptr)) return false;
    // Both sides are scrambled, so equal bytes prove the file is unchanged since the last write
    // and save a full parse.
    if (bytes == last->second) return true;
    SimpleEncrypt(bytes);
    LoadGameDictionary map;
    return ParseSaveDictionary(bytes, map, nullptr);
}

void SaveGameManager::SimpleEncrypt(std::vector<uint8_t>& data) {
    const std::string& key = DeviceKey();
    if (key.empty()) return;  // DeviceId() never gives one; guards the modulo
    const size_t length = key.size();
    // The key repeats from the start of the data: with a key of 3 bytes, data byte 4 uses key byte
    // 1. Applying the same XOR twice restores the input, so saving and loading share this method
    // and must both begin at index 0.
    for (size_t i = 0; i < data.size(); ++i) data[i] ^= static_cast<uint8_t>(key[i % length]);
}

std::string SaveGameManager::StringToEncryptBase64(const std::string& data) {
    std::vector<uint8_t> bytes(data.begin(), data.end());
    SimpleEncrypt(bytes);
    // XOR can produce any byte value, so Base64 is needed to carry the result as plain text.
    return Base64Encode(bytes);
}

std::string SaveGameManager::EncryptBase64ToString(const std::string& data) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!Base64Decode(data, bytes, error)) {
        ng::log::Warning(error);
        return {};
    }
    SimpleEncrypt(bytes);
    // There is no checksum, so invalid UTF-8 is the one sign here that the key did not match.
    if (!IsUtf8(bytes)) {
        ng::log::Warning("decoded text is not UTF-8 (scrambled with another key?)");
        return {};
    }
    return std::string(bytes.begin(), bytes.end());
}

bool SaveGameManager::DeleteSave(const std::string& fileName) {
    const std::string mainPath = SaveFolder() + fileName;
    std::string error;
    // The backup has to go as well, or the next load would bring the deleted progress back from
    // it. If removing the main file fails, the backup is left untouched.
    if (!ng::platform::Remove(mainPath, &error) ||
        !ng::platform::Remove(SaveFolder() + "_" + fileName, &error)) {
        ng::log::Warning(error);
        return false;
    }
    ng::platform::Remove(mainPath + ".tmp", nullptr);  // left by a write that was cut off
    return true;
}

void SaveGameManager::DeleteAll() {
    DeleteSave(MANDATORY_SAVE_NAME);
    DeleteSave(OPTIONAL_SAVE_NAME);
    // The registries are emptied even if a deletion failed, so records must be registered again
    // before a later save or load can reach them.
    mMandatory.clear();
    mOptional.clear();
}

void SaveGameManager::ResetCachedPlatformValues() {
    mFolder.reset();
    mDeviceKey.reset();
    // Blocks belong to files in the old folder, so they are lifted and the next load or save
    // probes again.
    mBlockedSets.clear();
    mUnreadableFiles.clear();
    mLastWritten.clear();  // written with the old key, maybe in the old folder
}

const std::string& SaveGameManager::SaveFolder() {
    if (!mFolder) mFolder = ng::platform::DataFolder() + "/";
    return *mFolder;
}

const std::string& SaveGameManager::DeviceKey() {
    if (!mDeviceKey) mDeviceKey = ng::platform::DeviceId();
    return *mDeviceKey;
}

bool SaveGameManager::ParseSaveDictionary(const std::vector<uint8_t>& plain, LoadGameDictionary& out,
                                          std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        // A failure at a late entry also discards the earlier ones, so callers never see a partly
        // filled map.
        out.clear();
        return false;
    };
    out.clear();
    if (!IsUtf8(plain)) return fail("not UTF-8 text");
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(plain.begin(), plain.end());
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    if (!root.is_object()) return fail("not a JSON object");
    const auto keys = root.find("_keys");
    const auto values = root.find("_values");
    const bool noKeys = keys == root.end() || keys->is_null();
    const bool noValues = values == root.end() || values->is_null();
    // Neither member present, or both null, is a valid empty set; having only one of them is an
    // error, as names and texts could not be paired.
    if (noKeys && noValues) return true;
    if (noKeys || noValues || !keys->is_array() || !values->is_array() || keys->size() != values->size()) {
        return fail("_keys and _values are not two arrays of the same length");
    }
    for (size_t i = 0; i < keys->size(); ++i) {
        const auto& key = (*keys)[i];
        const auto& value = (*values)[i];
        if (!key.is_string()) return fail("_keys[" + std::to_string(i) + "] is not a string");
        if (value.is_null()) {
            // The last entry for a name decides: keys ["a","a"] with values ["x",null] leave no
            // "a", while ["x","y"] leaves "y".
            out.erase(key.get<std::string>());
            continue;
        }
        if (!value.is_string()) return fail("_values[" + std::to_string(i) + "] is not a string");
        out[key.get<std::string>()] = value.get<std::string>();
    }
    return true;
}

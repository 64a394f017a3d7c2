#pragma once
// The game's only persistent store. Records (ISaveData) register under a name in one of two sets,
// mandatory and optional; each set is one file in the data folder, scrambled with the device key.
//
// File layout (set N, folder F = the data folder + "/"):
//   F + N          the last write
//   F + "_" + N    the write before it (kept when a save asks for a backup)
//   F + N + ".tmp" only while a write is in progress
// Content: the bytes of the compact JSON {"_keys":[names...],"_values":[record texts...]}, each byte
// XOR-ed with byte (i mod L) of the device id's UTF-8 text (L its length). No header, no checksum.
//
// Ownership: the store does not own records. A record must stay alive while it is registered, that is
// until it is replaced under its name or DeleteAll() runs.
// Threads: main thread only, not re-entrant (a record must not call Save or Load from its callbacks).
// Errors: never thrown; they are logged and reported through return values where the call has one.
// A set file (main or backup) that exists but cannot be read (no permission, a folder, a fifo) is
// never written over: the set is read from whatever copy can be read, its saves are refused for the
// rest of the process with one logged error, and PlayerNotice() tells the player once. The next
// process tries to read it again.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/foundation/singleton.h"

class ISaveData;

// The records of one set, in registration order.
using SaveGameDictionary = std::vector<std::pair<std::string, ISaveData*>>;
// A set's stored map: record name -> record JSON text. Names stored with a null text are left out.
using LoadGameDictionary = std::unordered_map<std::string, std::string>;

class SaveGameManager : public Singleton<SaveGameManager> {
  public:
    static constexpr const char* MANDATORY_SAVE_NAME = "mwovjtpamcjaytifnhyqlbprths";
    static constexpr const char* OPTIONAL_SAVE_NAME = "nalgowuthvnapqyewngoapwvz";

    // The game reaches the store through instance(); tests and tools may make their own.
    SaveGameManager() = default;
    SaveGameManager(const SaveGameManager&) = delete;
    SaveGameManager& operator=(const SaveGameManager&) = delete;

    // Registering a name again replaces the earlier record in place (its position is kept).
    // A null record is ignored with a warning.
    void RegisterMandatoryData(const std::string& name, ISaveData* data);
    void RegisterOptionalData(const std::string& name, ISaveData* data);
    // Drops every registration of this record (a record that goes away before the process ends).
    void UnregisterData(ISaveData* data);

    // Writes each chosen set in which some record reports a change: every record of the set is
    // serialised afresh and its change flag cleared. When the write fails the flags are set again,
    // so that the next Save retries.
    void Save(bool mandatory, bool optional, bool hasBackup);

    // While a batch is open, Save only notes what it was asked for; the outermost batch's end
    // saves once for all of them (one write of each set, with a backup when any call asked for
    // one). For a sequence of changes made together (a night's result): each is durable when the
    // batch closes, before the sequence's caller goes on. Main thread only; batches nest.
    class Batch {
      public:
        explicit Batch(SaveGameManager& store = SaveGameManager::instance());
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        SaveGameManager& store_;
    };

    // Reads each chosen set and hands every record its text (empty text when nothing is stored for it).
    // A main file that is damaged or scrambled with another key falls back to the backup. With
    // `notification`, OnAllDataLoaded() then runs on every record of the loaded sets.
    void Load(bool mandatory, bool optional, bool notification);

    // Scrambles `data` and writes it as the main file of `fileName`, through a synced temporary file.
    // With `hasBackup` the current main file becomes the backup, unless it does not hold a readable
    // set (damaged, cut short, another device's, missing): then the existing backup is kept.
    bool SaveToFile(const std::string& fileName, const std::vector<uint8_t>& data, bool hasBackup);

    // Reads the main file of `fileName`, or its backup when there is no main file, and unscrambles it
    // into `data`. False (and `data` empty) when neither exists or the read fails. `hasBackup` has no
    // effect; it is kept for symmetry with SaveToFile.
    bool LoadFromFile(const std::string& fileName, std::vector<uint8_t>& data, bool hasBackup = true);

    // XOR with the device key, in place: scrambles and unscrambles.
    void SimpleEncrypt(std::vector<uint8_t>& data);

    // UTF-8 bytes of `data`, scrambled, in standard Base64 with padding.
    std::string StringToEncryptBase64(const std::string& data);
    // The reverse. Bad Base64, or a result that is not UTF-8, is logged and gives empty text.
    std::string EncryptBase64ToString(const std::string& data);

    // Deletes the main and backup file of `fileName` where they exist. False (logged) on an error.
    bool DeleteSave(const std::string& fileName);
    // DeleteSave for the mandatory and the optional file, then empties both registries.
    void DeleteAll();

    // Drops the cached data folder and device key, so that the next call reads the platform's
    // (current) values again. For the app after it applies --data-dir / --device-id, and for tests.
    void ResetCachedPlatformValues();

    // The data folder followed by "/", and the device key; both cached on first use.
    const std::string& SaveFolder();
    const std::string& DeviceKey();

    // Parses the plain (unscrambled) form of a set file. Accepts any JSON layout of the format: any
    // whitespace and member order, extra members, null texts; `{}` is an empty map. False with a
    // reason in `error` when the bytes are not UTF-8 JSON of that form.
    static bool ParseSaveDictionary(const std::vector<uint8_t>& plain, LoadGameDictionary& out,
                                    std::string* error);

    // The set files found unreadable in this process (path: reason); their sets are not written.
    const std::vector<std::string>& UnreadableFiles() const { return mUnreadableFiles; }
    // One message for the player the first time a set could not be read or saved over, then nothing.
    std::optional<std::string> TakePlayerNotice();
    static constexpr const char* kUnreadableNotice =
        "Saved progress cannot be read: this session is not saved";

    const SaveGameDictionary& MandatoryRecords() const { return mMandatory; }
    const SaveGameDictionary& OptionalRecords() const { return mOptional; }

  private:
    void SaveSet(const SaveGameDictionary& set, const std::string& fileName, bool hasBackup);
    void LoadSet(const SaveGameDictionary& set, const std::string& fileName);
    // The file that LoadFromFile reads for `fileName`, or empty text when neither exists.
    std::string PathToRead(const std::string& fileName);
    bool HoldsReadableSet(const std::string& path);
    // Whether the main file of fileName holds a set that loads: the bytes this store wrote there
    // last need no parsing; anything else (another writer, damage) is read in full.
    bool MainFileIsReadable(const std::string& fileName, const std::string& mainPath);
    // False (logged once, the set blocked) when the main or backup file of `fileName` exists and
    // cannot be read.
    bool CopiesAreReadable(const std::string& fileName);

    SaveGameDictionary mMandatory;
    SaveGameDictionary mOptional;
    std::optional<std::string> mFolder;
    std::optional<std::string> mDeviceKey;
    std::vector<std::string> mBlockedSets;      // file names whose sets are not written
    std::vector<std::string> mUnreadableFiles;  // "path: reason"
    std::unordered_map<std::string, std::vector<uint8_t>> mLastWritten;  // file name: its scrambled bytes
    int mBatchDepth = 0;
    bool mBatchMandatory = false, mBatchOptional = false, mBatchBackup = false;
    bool mNoticePending = false, mNoticeGiven = false;
};

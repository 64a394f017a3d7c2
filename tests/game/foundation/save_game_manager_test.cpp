/*
 * Checks SaveGameManager against real files in a temporary folder made for each test. The data
 * folder and the device id are overridden, so the stored bytes can be worked out here as JSON text
 * XOR-ed with the id. FakeRecord notes what it is handed, while SaveAs and LoadedText each use a
 * fresh manager to play separate launches. Between those calls the tests damage, block or remove
 * the main and backup files, then check which text comes back and which files stayed untouched.
 */
#include "game/foundation/save_game_manager.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "engine/platform/data_folder.h"
#include "engine/platform/device_id.h"
#include "game/foundation/i_save_data.h"
#include "support/log_capture.h"

namespace {

// The parameters of UnreadableCopyTest hold c_str() pointers into kMain and kBackup, so these
// strings must stay unchanged while the tests run.
const std::string kMain = SaveGameManager::MANDATORY_SAVE_NAME;
const std::string kBackup = std::string("_") + SaveGameManager::MANDATORY_SAVE_NAME;
const std::string kDeviceId = "test-device-7f3a";

// A record that remembers what the store handed it. `journal` (shared) records the order of calls.
class FakeRecord : public ISaveData {
  public:
    // Malformed text throws here, so a typing slip in a test shows at once. The ordered JSON type
    // keeps keys as written, which the byte-for-byte comparisons need.
    explicit FakeRecord(const std::string& json, std::vector<std::string>* journal = nullptr)
        : data(nlohmann::ordered_json::parse(json)), journal(journal) {}

    nlohmann::ordered_json GetData() override {
        if (throwOnGet) throw std::runtime_error("record is broken");
        return data;
    }
    // The text is kept unparsed, so a test can tell being handed an empty string from not being
    // called at all.
    void SetData(const std::string& text) override {
        received.push_back(text);
        if (journal) journal->push_back("set " + text);
    }
    void OnAllDataLoaded() override {
        ++loadedCalls;
        if (journal) journal->push_back("loaded");
    }
    void RegisterSaveData() override {}
    bool GetDataChanged() const override { return changed; }
    void SetDataChanged(bool value) override { changed = value; }

    nlohmann::ordered_json data;
    // Borrowed and may be null. The vector has to outlive the record.
    std::vector<std::string>* journal;
    std::vector<std::string> received;
    int loadedCalls = 0;
    // Starts as true so that a new record is written by its first save without further setup.
    bool changed = true;
    bool throwOnGet = false;
};

// Bytes XOR-ed with the key, written out independently of the store's own code.
std::vector<uint8_t> Xor(const std::string& bytes, const std::string& key) {
    std::vector<uint8_t> out(bytes.begin(), bytes.end());
    // The key repeats: with the 16 characters of kDeviceId, byte 16 is combined with key[0] again.
    // Applying the same key twice gives back the input, so this one function both builds stored
    // files and reads them. The key must not be empty, as i % 0 is undefined.
    for (size_t i = 0; i < out.size(); ++i) out[i] ^= static_cast<uint8_t>(key[i % key.size()]);
    return out;
}

// A file that cannot be opened reads as an empty string. Opening a FIFO with no writer would
// block, so UnreadableCopyTest reads only the other copy while one is in place.
std::string ReadRaw(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is destroyed at the end of the statement, so the file is flushed and closed
// before the caller goes on.
void WriteRaw(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The plain text of a stored file.
std::string Decode(const std::string& path, const std::string& key = kDeviceId) {
    const std::vector<uint8_t> plain = Xor(ReadRaw(path), key);
    return std::string(plain.begin(), plain.end());
}

class SaveGameManagerTest : public testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so it needs this writable buffer,
        // and the folder name is taken from it afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "ng-save-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        ng::platform::SetDataFolderOverride(folder);
        ng::platform::SetDeviceIdOverride(kDeviceId);
    }
    void TearDown() override {
        // With an error code the removal reports trouble without throwing, so a failed cleanup
        // does not turn into a test failure.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    std::string Path(const std::string& name) const { return folder + "/" + name; }
    bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }

    // One save of `record` as the only mandatory record "GameDataSave".
    void SaveAs(const std::string& json) {
        // A second call turns the former main file into the backup: after saving coins 1 and then
        // 2, main holds 2 and the backup 1. Many tests start from that state. The writer never
        // loads first, so whatever it must know about existing files it has to find out while
        // saving.
        FakeRecord record(json);
        SaveGameManager writer;
        writer.RegisterMandatoryData("GameDataSave", &record);
        writer.Save(true, true, true);
    }
    // What a fresh store (the next launch) hands the record "GameDataSave".
    std::string LoadedText() {
        FakeRecord record("{}");
        SaveGameManager reader;
        reader.RegisterMandatoryData("GameDataSave", &record);
        reader.Load(true, true, true);
        return record.received.empty() ? "<none>" : record.received.front();
    }

    std::string folder;
    // Constructed before SetUp sets the overrides, so the tests depend on the manager reading the
    // folder and the device id only when it needs them.
    SaveGameManager store;
};

TEST_F(SaveGameManagerTest, FirstLaunchThenTwoSavesBuildMainAndBackup) {
    FakeRecord record(R"({"coins":1})");
    store.RegisterMandatoryData("GameDataSave", &record);
    // With nothing on disk the record still gets one SetData call with empty text and its
    // notification, and loading creates no file.
    store.Load(true, true, true);
    EXPECT_EQ(record.received, std::vector<std::string>{""});
    EXPECT_EQ(record.loadedCalls, 1);
    EXPECT_TRUE(std::filesystem::is_empty(folder));

    store.Save(true, true, true);
    EXPECT_TRUE(Exists(kMain));
    EXPECT_FALSE(Exists(kBackup));
    EXPECT_FALSE(record.changed);

    record.data["coins"] = 2;
    // The first save cleared the flag, so it has to be raised again or the new value would not be
    // written.
    record.changed = true;
    store.Save(true, true, true);
    // A record's JSON is stored as a string inside the outer JSON, so its quotes appear with
    // backslashes in the decoded file.
    EXPECT_NE(Decode(Path(kBackup)).find(R"({\"coins\":1})"), std::string::npos);
    EXPECT_NE(Decode(Path(kMain)).find(R"({\"coins\":2})"), std::string::npos);

    // The optional set is empty and never written; no temporary file is left behind.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == kMain || name == kBackup) << name;
    }
}

// Saves asked for inside a batch write nothing until the outermost batch ends, then one write
// holds the latest of every change (and the backup one of them asked for).
TEST_F(SaveGameManagerTest, ABatchWritesOnceWhenItEnds) {
    FakeRecord record(R"({"coins":1})");
    store.RegisterMandatoryData("GameDataSave", &record);
    store.Save(true, true, false);
    {
        SaveGameManager::Batch outer(store);
        record.data["coins"] = 2;
        record.changed = true;
        store.Save(true, false, false);
        {
            SaveGameManager::Batch inner(store);
            record.data["coins"] = 3;
            record.changed = true;
            store.Save(true, true, true);
        }
        // The inner batch has already ended here. Only the end of the outer one may write, so main
        // must still hold 1 and no backup may exist.
        EXPECT_NE(Decode(Path(kMain)).find(R"({\"coins\":1})"), std::string::npos) << "written early";
        EXPECT_FALSE(Exists(kBackup));
    }
    // Coins 2 never reaches the disk: main goes from 1 straight to 3, and the backup receives the
    // 1. Two separate writes would have left 2 in the backup.
    EXPECT_NE(Decode(Path(kMain)).find(R"({\"coins\":3})"), std::string::npos);
    EXPECT_NE(Decode(Path(kBackup)).find(R"({\"coins\":1})"), std::string::npos);
    EXPECT_FALSE(record.changed);
    {
        SaveGameManager::Batch nothing(store);  // a batch with no save asked writes nothing
    }
    EXPECT_NE(Decode(Path(kBackup)).find(R"({\"coins\":1})"), std::string::npos);
}

TEST_F(SaveGameManagerTest, UnchangedSetIsNotWritten) {
    FakeRecord a(R"({"a":1})"), b(R"({"b":1})");
    store.RegisterMandatoryData("A", &a);
    store.RegisterMandatoryData("B", &b);
    store.Save(true, true, true);
    const std::string first = ReadRaw(Path(kMain));

    // Changes are found by the flag and not by comparing data. The missing backup below confirms
    // the skip, since even a rewrite with equal content would have made one.
    a.data["a"] = 99;  // changed in memory but not flagged
    store.Save(true, true, true);
    EXPECT_EQ(ReadRaw(Path(kMain)), first);
    EXPECT_FALSE(Exists(kBackup));

    // The records of a set share one file, so the flag on b also carries the unflagged edit of a
    // to disk.
    b.changed = true;  // one flag writes every record of the set
    store.Save(true, true, true);
    EXPECT_NE(Decode(Path(kMain)).find(R"({\"a\":99})"), std::string::npos);
    EXPECT_FALSE(a.changed);
}

TEST_F(SaveGameManagerTest, FileIsCompactJsonXoredWithTheDeviceId) {
    FakeRecord progress(R"({"z":1,"name":"玩家 0","list":[1,2]})");
    FakeRecord other(R"({"on":true})");
    store.RegisterMandatoryData("GameDataSave", &progress);
    store.RegisterMandatoryData("Other", &other);
    store.Save(true, false, true);

    // Names and texts are two parallel arrays matched by position, in the order of registration.
    // The record keeps its own key order, with z ahead of name, and the Chinese characters are
    // stored as plain UTF-8 without escapes.
    const std::string expected =
        R"({"_keys":["GameDataSave","Other"],"_values":["{\"z\":1,\"name\":\"玩家 0\",\"list\":[1,2]}","{\"on\":true}"]})";
    const std::string raw = ReadRaw(Path(kMain));
    EXPECT_EQ(std::vector<uint8_t>(raw.begin(), raw.end()), Xor(expected, kDeviceId));
    EXPECT_EQ(raw.find("_keys"), std::string::npos) << "stored in the clear";
}

TEST_F(SaveGameManagerTest, AnyLayoutOfTheFormatLoads) {
    // Differs from what the store writes in several ways: white space, an extra member, _values
    // ahead of _keys, a null value and a name nobody registered.
    const std::string handMade =
        "\n{ \"extra\" : {\"x\": [1]},\n"
        "  \"_values\" : [ \"{\\\"coins\\\":5}\" , null, \"{}\" ],\n"
        "  \"_keys\"   : [ \"GameDataSave\", \"Nulled\", \"Unknown\" ]\n}\n";
    WriteRaw(Path(kMain), Xor(handMade, kDeviceId));

    FakeRecord progress("{}"), nulled("{}"), absent("{}");
    store.RegisterMandatoryData("GameDataSave", &progress);
    store.RegisterMandatoryData("Nulled", &nulled);
    store.RegisterMandatoryData("Absent", &absent);
    ngtest::LogCapture log;
    store.Load(true, false, true);
    EXPECT_EQ(progress.received, std::vector<std::string>{R"({"coins":5})"});
    // A null value and a name absent from the file both arrive as empty text, so a record is
    // called in either case and can fall back to its defaults.
    EXPECT_EQ(nulled.received, std::vector<std::string>{""});
    EXPECT_EQ(absent.received, std::vector<std::string>{""});
    EXPECT_FALSE(log.ContainsSubstring("cannot be read"));

    // Names nobody registered are dropped at the next write.
    store.Save(true, false, true);
    EXPECT_EQ(Decode(Path(kMain)).find("Unknown"), std::string::npos);
}

TEST_F(SaveGameManagerTest, RegisteringANameAgainReplacesTheRecordInPlace) {
    FakeRecord first(R"({"v":1})"), middle(R"({"v":2})"), replacement(R"({"v":3})");
    store.RegisterMandatoryData("X", &first);
    store.RegisterMandatoryData("Y", &middle);
    // The replacement takes over position 0. Removing X and appending it again would put Y first
    // in the file and fail the exact comparison below.
    store.RegisterMandatoryData("X", &replacement);
    ASSERT_EQ(store.MandatoryRecords().size(), 2u);
    store.Save(true, false, true);
    EXPECT_EQ(Decode(Path(kMain)), R"({"_keys":["X","Y"],"_values":["{\"v\":3}","{\"v\":2}"]})");

    store.Load(true, false, false);
    EXPECT_TRUE(first.received.empty());
    EXPECT_EQ(replacement.received, std::vector<std::string>{R"({"v":3})"});
    EXPECT_EQ(replacement.loadedCalls, 0) << "no notification asked";
}

TEST_F(SaveGameManagerTest, NotificationFollowsEveryRecordsData) {
    // One journal shared by the three records shows the order across them. The first "loaded" may
    // come only after the last "set", optional records included, so a record can rely on the
    // others having their data when it is notified.
    std::vector<std::string> journal;
    FakeRecord a(R"({"a":1})", &journal), b(R"({"b":1})", &journal), opt(R"({"o":1})", &journal);
    store.RegisterMandatoryData("A", &a);
    store.RegisterMandatoryData("B", &b);
    store.RegisterOptionalData("O", &opt);
    store.Save(true, true, true);
    EXPECT_TRUE(Exists(SaveGameManager::OPTIONAL_SAVE_NAME));

    store.Load(true, true, true);
    const std::vector<std::string> expected = {R"(set {"a":1})", R"(set {"b":1})", R"(set {"o":1})",
                                               "loaded",         "loaded",         "loaded"};
    EXPECT_EQ(journal, expected);
}

TEST_F(SaveGameManagerTest, DeletedMainIsRestoredFromBackup) {
    SaveAs(R"({"coins":1})");
    SaveAs(R"({"coins":2})");
    // With main gone but a backup present, this must not pass for a first launch, which would hand
    // over empty text.
    std::filesystem::remove(Path(kMain));
    EXPECT_EQ(LoadedText(), R"({"coins":1})");
}

// A main file that does not read back must neither hide nor overwrite a good backup.
struct Damage {
    const char* name;
    // Spoils the main file at the given path. It runs after two saves, so a good backup holding
    // coins 1 is there.
    std::function<void(const std::string& path)> apply;
};

// GoogleTest finds this overload through the namespace of Damage and prints the name in place of
// the raw bytes of the struct.
void PrintTo(const Damage& damage, std::ostream* os) {
    *os << damage.name;
}

class DamagedMainTest : public SaveGameManagerTest, public testing::WithParamInterface<Damage> {};

TEST_P(DamagedMainTest, LoadFallsBackToBackupAndNextSaveKeepsIt) {
    SaveAs(R"({"coins":1})");
    SaveAs(R"({"coins":2})");
    GetParam().apply(Path(kMain));
    {
        ngtest::LogCapture log;
        EXPECT_EQ(LoadedText(), R"({"coins":1})");
        EXPECT_TRUE(log.ContainsSubstring("is damaged")) << "the fallback is logged";
    }
    // An ordinary save would move main into the backup. Here main is damaged, so the backup has to
    // keep coins 1 while main is replaced by coins 3. The writer has not loaded anything, so the
    // save itself must notice the damage.
    SaveAs(R"({"coins":3})");
    EXPECT_EQ(Decode(Path(kBackup)), R"({"_keys":["GameDataSave"],"_values":["{\"coins\":1}"]})");
    EXPECT_EQ(LoadedText(), R"({"coins":3})");
}

// The cases fail at different stages: too little text, no text at all, a whole file scrambled with
// another key, and valid JSON that lacks _values. The names may contain only letters, digits and
// underscores, because they become part of the test names.
INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedMainTest,
    testing::Values(Damage{"CutShort", [](const std::string& p) { std::filesystem::resize_file(p, 20); }},
                    Damage{"Empty", [](const std::string& p) { std::filesystem::resize_file(p, 0); }},
                    Damage{"OtherDevice",
                           [](const std::string& p) {
                               WriteRaw(p, Xor(R"({"_keys":["GameDataSave"],"_values":["{\"coins\":7}"]})",
                                               "other-device"));
                           }},
                    Damage{"WrongShape",
                           [](const std::string& p) { WriteRaw(p, Xor(R"({"_keys":["a"]})", kDeviceId)); }}),
    [](const testing::TestParamInfo<Damage>& info) { return info.param.name; });

TEST_F(SaveGameManagerTest, DamagedMainWithoutBackupGivesEmptyTextAndSaysSo) {
    SaveAs(R"({"coins":1})");
    // Only one save was made, so there is no backup to fall back on.
    std::filesystem::resize_file(Path(kMain), 5);
    ngtest::LogCapture log;
    EXPECT_EQ(LoadedText(), "");
    EXPECT_TRUE(log.ContainsSubstring("cannot be read"));
}

TEST_F(SaveGameManagerTest, FailedWriteKeepsFilesAndRetriesWithoutNewChange) {
    FakeRecord record(R"({"coins":1})");
    store.RegisterMandatoryData("GameDataSave", &record);
    store.Save(true, false, true);
    const std::string before = ReadRaw(Path(kMain));

    record.data["coins"] = 2;
    record.changed = true;
    std::filesystem::create_directory(Path(kMain + ".tmp"));  // the temporary file cannot be created
    {
        ngtest::LogCapture log;
        store.Save(true, false, true);
        EXPECT_TRUE(log.ContainsSubstring(".tmp"));
    }
    // The write fails at the temporary file, before main is replaced, so the old bytes are still
    // there in full.
    EXPECT_EQ(ReadRaw(Path(kMain)), before);
    EXPECT_FALSE(Exists(kBackup));
    EXPECT_TRUE(record.changed) << "the change has not reached the disk";

    std::filesystem::remove(Path(kMain + ".tmp"));
    // The flag is not raised again here. That it stayed set after the failure is what makes this
    // save write coins 2.
    store.Save(true, false, true);
    EXPECT_EQ(LoadedText(), R"({"coins":2})");
}

TEST_F(SaveGameManagerTest, RecordThatCannotBeSerialisedIsLoggedAndNothingWritten) {
    FakeRecord good(R"({"a":1})"), broken(R"({"b":1})"), badText("{}");
    store.RegisterMandatoryData("Good", &good);
    store.RegisterMandatoryData("Broken", &broken);
    broken.throwOnGet = true;
    // The bytes 0xFF and 0xFE never occur in UTF-8, so the failure comes when the JSON is turned
    // into text and not in GetData as with the broken record.
    badText.data["name"] = "\xFF\xFE";
    ngtest::LogCapture log;
    store.Save(true, false, true);
    EXPECT_TRUE(log.ContainsSubstring("record is broken"));
    EXPECT_FALSE(Exists(kMain));
    // One failing record stops the whole set. The healthy one must keep its flag too, or its
    // change would be lost to later saves.
    EXPECT_TRUE(good.changed && broken.changed);

    store.RegisterMandatoryData("Broken", &badText);  // invalid UTF-8 cannot become JSON text
    log.Clear();
    store.Save(true, false, true);
    EXPECT_FALSE(Exists(kMain));
    EXPECT_FALSE(log.lines.empty());
}

TEST_F(SaveGameManagerTest, SaveWithoutBackupLeavesTheBackupAlone) {
    SaveAs(R"({"coins":1})");
    SaveAs(R"({"coins":2})");
    const std::string backup = ReadRaw(Path(kBackup));
    FakeRecord record(R"({"coins":3})");
    store.RegisterMandatoryData("GameDataSave", &record);
    // Main goes from coins 2 to 3, and the 2 is not kept anywhere: the backup still holds 1.
    store.Save(true, false, false);
    EXPECT_EQ(ReadRaw(Path(kBackup)), backup);
    EXPECT_EQ(LoadedText(), R"({"coins":3})");
}

TEST_F(SaveGameManagerTest, LoadFromFileReadsMainThenUnderscoreName) {
    // Starts with one byte so that the check below can see a failed load clear the buffer.
    std::vector<uint8_t> data{1};
    EXPECT_FALSE(store.LoadFromFile("X", data));
    EXPECT_TRUE(data.empty());

    // A backup has one more underscore than its main file, so "__X" serves as the backup of "_X".
    WriteRaw(Path("__X"), Xor("double", kDeviceId));
    ASSERT_TRUE(store.LoadFromFile("_X", data));
    EXPECT_EQ(std::string(data.begin(), data.end()), "double");

    // The same file now has two roles: it is main for "_X", where it goes ahead of "__X", and
    // backup for "X".
    WriteRaw(Path("_X"), Xor("single", kDeviceId));
    ASSERT_TRUE(store.LoadFromFile("_X", data));
    EXPECT_EQ(std::string(data.begin(), data.end()), "single");
    ASSERT_TRUE(store.LoadFromFile("X", data));  // no main: its backup
    EXPECT_EQ(std::string(data.begin(), data.end()), "single");
}

TEST_F(SaveGameManagerTest, DeleteSaveAndDeleteAll) {
    SaveAs(R"({"coins":1})");
    SaveAs(R"({"coins":2})");
    // One call with the main name has to remove both copies.
    EXPECT_TRUE(store.DeleteSave(kMain));
    EXPECT_FALSE(Exists(kMain) || Exists(kBackup));
    EXPECT_TRUE(store.DeleteSave(kMain)) << "nothing to delete is fine";

    // A folder with something in it cannot be removed like a file, which makes the deletion of the
    // backup fail.
    std::filesystem::create_directories(Path("_Busy/inner"));
    ngtest::LogCapture log;
    EXPECT_FALSE(store.DeleteSave("Busy"));
    EXPECT_TRUE(log.ContainsSubstring("_Busy"));

    FakeRecord record(R"({"coins":1})");
    store.RegisterMandatoryData("GameDataSave", &record);
    store.Save(true, false, true);
    store.DeleteAll();
    EXPECT_FALSE(Exists(kMain));
    EXPECT_TRUE(store.MandatoryRecords().empty());
    // The flag is raised so that the missing file below can only come from the empty registries
    // and not from an unchanged record.
    record.changed = true;
    store.Save(true, true, true);
    EXPECT_FALSE(Exists(kMain)) << "registries were emptied";
}

TEST_F(SaveGameManagerTest, ResetPicksUpNewFolderAndDeviceId) {
    FakeRecord record(R"({"coins":1})");
    store.RegisterMandatoryData("GameDataSave", &record);
    store.Save(true, false, true);
    EXPECT_EQ(store.SaveFolder(), folder + "/");

    ng::platform::SetDataFolderOverride(folder + "/moved");
    ng::platform::SetDeviceIdOverride("second-device");
    // Without this call the manager would go on with the folder and the id it has already used for
    // the first save.
    store.ResetCachedPlatformValues();
    record.changed = true;
    store.Save(true, false, true);
    EXPECT_EQ(Decode(Path("moved/" + kMain), "second-device"),
              R"({"_keys":["GameDataSave"],"_values":["{\"coins\":1}"]})");
}

TEST_F(SaveGameManagerTest, Base64MatchesTheStandardAndRoundTrips) {
    // A key of one zero byte leaves the bytes as they are, so the codec itself shows.
    ng::platform::SetDeviceIdOverride(std::string(1, '\0'));
    store.ResetCachedPlatformValues();
    // The lengths run through each kind of padding: one byte left over gives two signs, two give
    // one and none gives none. The last pair reaches + and /, which plain ASCII letters would
    // hardly show.
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xFB\xFF", "+/8="},
    };
    for (const auto& [plain, encoded] : vectors) EXPECT_EQ(store.StringToEncryptBase64(plain), encoded);

    ng::platform::SetDeviceIdOverride(kDeviceId);
    store.ResetCachedPlatformValues();
    // The short texts cover each padding length again, now with the real key, and the 1000
    // characters run far past the 16 of the key.
    for (const std::string& text :
         std::vector<std::string>{"", "a", "ab", "abc", "玩家 0 成功!!!", std::string(1000, 'x')}) {
        const std::string encoded = store.StringToEncryptBase64(text);
        EXPECT_EQ(store.EncryptBase64ToString(encoded), text);
        if (!text.empty()) {
            EXPECT_NE(encoded, store.StringToEncryptBase64(text.substr(1)));
        }
    }
}

TEST_F(SaveGameManagerTest, BadBase64GivesEmptyTextAndALogLine) {
    const std::string plainScrambledWrongly = "//79";  // decodes to bytes that unscramble to non-UTF-8
    // In turn: a length that is no multiple of 4, a foreign character, padding in the middle,
    // padding in front, data after the padding, and bytes above 0x7F, which are negative where
    // char is signed.
    for (const std::string bad : {"Zm9", "Zm9v!A==", "Zg=v", "=Zg=", "Zg==Zg==", "Zm9v\x80\x80\x80\x80",
                                  plainScrambledWrongly.c_str()}) {
        ngtest::LogCapture log;
        EXPECT_EQ(store.EncryptBase64ToString(bad), "") << bad;
        EXPECT_FALSE(log.lines.empty()) << bad;
    }
}

}  // namespace

// A copy that exists and cannot be read may hold the only good progress: it is never replaced, the
// player hears of it once, and the next start tries it again.
struct Unreadable {
    const char* name;
    const char* blocked;  // kMain or kBackup
    // Puts something at the path that exists but cannot be read as a save file. The real copy has
    // been moved aside before.
    std::function<void(const std::string& path)> apply;
    const char* loads;  // what the record is handed while the copy cannot be read
};

void PrintTo(const Unreadable& u, std::ostream* os) {
    *os << u.name;
}

class UnreadableCopyTest : public SaveGameManagerTest, public testing::WithParamInterface<Unreadable> {};

TEST_P(UnreadableCopyTest, IsKeptNeverSavedOverAndReadAgainAtTheNextStart) {
    SaveAs(R"({"coins":1})");
    SaveAs(R"({"coins":2})");  // main holds 2, the backup 1
    const std::string blockedPath = Path(GetParam().blocked);
    const std::string kept = ReadRaw(blockedPath);
    // One side is a std::string, so this compares the text and not the pointers.
    const std::string otherName = GetParam().blocked == kMain ? kBackup : kMain;
    // The good copy is moved aside and not deleted, so that it can come back at the end as if the
    // trouble had passed.
    std::filesystem::rename(blockedPath, blockedPath + ".away");
    GetParam().apply(blockedPath);
    const std::string other = ReadRaw(Path(otherName));

    // One manager does both the load and the saves, as within a single run of the game.
    SaveGameManager session;
    FakeRecord record("{}");
    session.RegisterMandatoryData("GameDataSave", &record);
    {
        ngtest::LogCapture log;
        session.Load(true, true, true);
        EXPECT_TRUE(log.ContainsSubstring("save file " + blockedPath + " exists and cannot be read"))
            << "names it";
    }
    ASSERT_EQ(record.received.size(), 1u);
    EXPECT_EQ(record.received[0], GetParam().loads);
    // The notice is due even when only the backup is blocked and main loaded normally. Taking it
    // clears it.
    EXPECT_EQ(session.TakePlayerNotice(), std::optional<std::string>(SaveGameManager::kUnreadableNotice));
    EXPECT_EQ(session.TakePlayerNotice(), std::nullopt) << "the player is told once";

    for (int coins : {3, 4}) {
        record.data = nlohmann::ordered_json{{"coins", coins}};
        record.changed = true;
        session.Save(true, true, true);
    }
    // This holds for main even in the case where the backup is the blocked copy.
    EXPECT_FALSE(session.SaveToFile(kMain, {'{', '}'}, true)) << "a direct write is refused too";
    EXPECT_EQ(ReadRaw(Path(otherName)), other) << "neither copy is touched";
    EXPECT_FALSE(Exists(kMain + ".tmp"));
    // A regular file here would mean that a save had replaced the folder or FIFO.
    ASSERT_FALSE(std::filesystem::is_regular_file(blockedPath));
    // The load, both saves and the direct write met the same file, yet it is listed once.
    EXPECT_EQ(session.UnreadableFiles().size(), 1u);

    // The next start, once the file can be read again, sees what was kept.
    std::filesystem::remove_all(blockedPath);
    // rename cannot put a file in place of a folder, so whatever stood there had to be removed
    // first.
    std::filesystem::rename(blockedPath + ".away", blockedPath);
    EXPECT_EQ(ReadRaw(blockedPath), kept);
    // Main held coins 2 before the session, and the refused 3 and 4 must not appear, whichever
    // copy was blocked.
    EXPECT_EQ(LoadedText(), R"({"coins":2})");
}

// A blocking open of a FIFO for reading waits until a writer appears, so a load that did this
// would hang and not fail. With main blocked the backup's coins 1 are loaded; with the backup
// blocked main's 2 are.
INSTANTIATE_TEST_SUITE_P(
    Copies, UnreadableCopyTest,
    testing::Values(
        Unreadable{"MainIsAFolder", kMain.c_str(),
                   [](const std::string& p) { std::filesystem::create_directory(p); }, R"({"coins":1})"},
        Unreadable{"MainIsAFifo", kMain.c_str(),
                   [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, R"({"coins":1})"},
        Unreadable{"BackupIsAFifo", kBackup.c_str(),
                   [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, R"({"coins":2})"}),
    [](const testing::TestParamInfo<Unreadable>& info) { return info.param.name; });

TEST_F(SaveGameManagerTest, AMainFileWithoutReadPermissionIsKept) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    SaveAs(R"({"coins":1})");
    SaveAs(R"({"coins":2})");
    ASSERT_EQ(::chmod(Path(kMain).c_str(), 0), 0);
    const std::string backup = ReadRaw(Path(kBackup));
    // Replacing a file by rename needs rights on the folder only, so the file's mode would not
    // stop this save. The manager has to refuse by itself, and coins 3 is dropped.
    SaveAs(R"({"coins":3})");
    ASSERT_EQ(::chmod(Path(kMain).c_str(), 0600), 0);
    EXPECT_EQ(ReadRaw(Path(kBackup)), backup);
    EXPECT_EQ(LoadedText(), R"({"coins":2})");
}

// Past a file-size limit the write fails like a full disk: logged, old files kept, retried later.
TEST_F(SaveGameManagerTest, AFileSizeLimitFailsTheSaveAndKeepsTheOldFiles) {
    FakeRecord record(R"({"coins":1})");
    store.RegisterMandatoryData("GameDataSave", &record);
    store.Save(true, false, true);
    const std::string before = ReadRaw(Path(kMain));

    // 4096 characters of padding push the file well over the limit of 1024 bytes set below.
    record.data["padding"] = std::string(4096, 'x');
    record.changed = true;
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process. When it is ignored, the write fails with an error
    // the store can report.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again without special rights.
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    {
        ngtest::LogCapture log;
        store.Save(true, false, true);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        // The limit covers the whole process, so it is lifted before the checks, which may
        // themselves write output.
        EXPECT_TRUE(log.ContainsSubstring("cannot write " + Path(kMain) + ".tmp: File too large"));
    }
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(ReadRaw(Path(kMain)), before);
    EXPECT_FALSE(Exists(kBackup));
    // Up to 1024 bytes may have been written before the failure, so the partial temporary file has
    // to be cleared away.
    EXPECT_FALSE(Exists(kMain + ".tmp"));
    EXPECT_TRUE(record.changed);
    store.Save(true, false, true);
    EXPECT_NE(LoadedText().find("padding"), std::string::npos);
}

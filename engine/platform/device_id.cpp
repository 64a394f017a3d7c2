/*
 * Finds a stable identifier for the device and keeps it in memory for the process. DeviceId tries
 * the platform's own source first and falls back to a random id stored in the data folder; an
 * override fills the same Cached() slot, so it wins whether it comes before or after the first
 * call. Guard() protects that slot.
 */
#include "engine/platform/device_id.h"

#include <mutex>
#include <optional>
#include <random>

#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/files.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web_page.h"
#endif

namespace ng::platform {
namespace {

std::mutex& Guard() {
    static std::mutex mutex;
    return mutex;
}

std::optional<std::string>& Cached() {
    static std::optional<std::string> id;
    return id;
}

std::string Trimmed(const std::vector<uint8_t>& bytes) {
    size_t begin = 0, end = bytes.size();
    // Zero bytes count as blank too, so a file holding nothing but zeros is treated as empty.
    auto space = [](uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; };
    while (begin < end && space(bytes[begin])) ++begin;
    while (end > begin && space(bytes[end - 1])) --end;
    return std::string(bytes.begin() + static_cast<long>(begin), bytes.begin() + static_cast<long>(end));
}

}  // namespace

std::string ReadMachineId(const std::vector<std::string>& paths) {
    // An unreadable or blank file just passes the turn to the next path, so the order of paths is
    // the order of preference.
    for (const std::string& path : paths) {
        std::vector<uint8_t> bytes;
        if (!ReadAllBytes(path, bytes, nullptr)) continue;
        std::string id = Trimmed(bytes);
        if (!id.empty()) return id;
    }
    return {};
}

std::string MakeRandomDeviceId() {
    static const char kHex[] = "0123456789abcdef";
    std::random_device device;
    std::string id;
    while (id.size() < 32) {
        uint32_t bits = device();
        // One draw gives eight digits, lowest four bits first, so four draws make 32. Bits
        // 0x0000002f give "f2000000".
        for (int i = 0; i < 8 && id.size() < 32; ++i, bits >>= 4) id += kHex[bits & 0xF];
    }
    return id;
}

std::string LoadOrCreateDeviceIdFile(const std::string& folder) {
    const std::string path = folder + "/device_id";
    std::vector<uint8_t> bytes;
    // A file that cannot be read is handled like a missing one: a new id is made and written to
    // the same path.
    if (ReadAllBytes(path, bytes, nullptr)) {
        std::string id = Trimmed(bytes);
        if (!id.empty()) return id;
        log::Warning("device id file " + path + " is empty, making a new id");
    }
    std::string id = MakeRandomDeviceId();
    std::string error;
    if (!WriteFileDurable(path, std::vector<uint8_t>(id.begin(), id.end()), &error)) {
        // Saves made in this run will not read back in the next one; better than not saving at all.
        log::Error("cannot keep the device id: " + error);
    }
    return id;
}

std::string DeviceId() {
    // Held across the file steps so that two first callers cannot make two different ids.
    std::lock_guard lock(Guard());
    if (!Cached()) {
#ifdef __EMSCRIPTEN__
        // The page's local storage; the save folder's file is the fallback (and the first id).
        std::string id = web::LocalStorageGet("nightgrab.device_id");
        if (id.empty()) {
            // DataFolder takes its own lock while this one is held. Code holding the data folder's
            // lock must therefore not call DeviceId, or two threads could block each other.
            id = LoadOrCreateDeviceIdFile(DataFolder());
            // Copied to local storage so that the next start finds the id there without the file.
            web::LocalStorageSet("nightgrab.device_id", id);
        }
#else
        std::string id = ReadMachineId({"/etc/machine-id", "/var/lib/dbus/machine-id"});
        if (id.empty()) id = LoadOrCreateDeviceIdFile(DataFolder());
#endif
        Cached() = std::move(id);
    }
    return *Cached();
}

void SetDeviceIdOverride(std::string id) {
    if (id.empty()) {
        log::Warning("empty device id given, keeping the platform's");
        return;
    }
    std::lock_guard lock(Guard());
    Cached() = std::move(id);
}

}  // namespace ng::platform

/*
 * Settles on one data folder for the process and hands out copies of its path. DataFolder computes
 * it on the first call and SetDataFolderOverride replaces it; both store it in Cached() and create
 * it while holding Guard(). A folder that cannot be created is just logged, so callers still have
 * to handle failing file operations.
 */
#include "engine/platform/data_folder.h"

#include <SDL.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>

#include "engine/core/log.h"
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
    static std::optional<std::string> folder;
    return folder;
}

// "saves//" becomes "saves", while "/" keeps its one character and stays the root.
std::string WithoutTrailingSlash(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

void CreateFolder(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) log::Warning("cannot create data folder " + dir + ": " + ec.message());
}

std::string ComputeDefault() {
#ifdef __EMSCRIPTEN__
    return web::kSaveFolder;  // mounted from IndexedDB by the page
#else
    if (char* pref = SDL_GetPrefPath("Nightgrab", "nightgrab")) {
        std::string dir = WithoutTrailingSlash(pref);
        SDL_free(pref);
        return dir;
    }
    // No home folder (some CI sandboxes): keep saves beside the working folder rather than nowhere.
    std::error_code ec;
    std::string dir = (std::filesystem::current_path(ec) / "nightgrab-data").string();
    // Without a working folder the path falls back to a plain relative name.
    if (ec) dir = "nightgrab-data";
    log::Warning(std::string("no preference folder (") + SDL_GetError() + "), using " + dir);
    return dir;
#endif
}

}  // namespace

std::string DataFolder() {
    // Held through computing and creating, so first callers on two threads get the same folder.
    std::lock_guard lock(Guard());
    if (!Cached()) {
        Cached() = ComputeDefault();
        CreateFolder(*Cached());
    }
    return *Cached();
}

void SetDataFolderOverride(std::string dir) {
    if (dir.empty()) {
        log::Warning("empty data folder given, keeping the current one");
        return;
    }
    dir = WithoutTrailingSlash(std::move(dir));
    std::lock_guard lock(Guard());
    Cached() = dir;
    CreateFolder(dir);
}

}  // namespace ng::platform

/*
 * Keeps the content folder in one static string and parses JSON files by their full path, through
 * one template for both JSON types.
 */
#include "engine/core/content.h"

#include <cstdlib>
#include <vector>

#include "engine/platform/files.h"

#ifndef NG_DEFAULT_CONTENT_DIR
#define NG_DEFAULT_CONTENT_DIR "content"
#endif

namespace ng::content {
namespace {
std::string& Storage() {
    // Set on first use, so the environment is read once and a later change of NG_CONTENT_DIR has
    // no effect.
    static std::string dir = [] {
        const char* env = std::getenv("NG_CONTENT_DIR");
        // A variable that is set but empty counts as unset.
        std::string d = (env && *env) ? env : NG_DEFAULT_CONTENT_DIR;
        while (d.size() > 1 && d.back() == '/') d.pop_back();
        return d;
    }();
    return dir;
}

template <class Json>
bool LoadImpl(const std::string& path, Json& out, std::string& error) {
    // Content may come from a modder's folder: regular files only, and of a sane size.
    std::vector<uint8_t> bytes;
    std::string readError;
    if (!platform::ReadAllBytes(path, bytes, &readError, kMaxContentFileBytes)) {
        error = path + ": cannot open file (" + readError + ")";
        return false;
    }
    try {
        // Assigned after the parse has succeeded, so malformed JSON leaves the caller's out as it
        // was.
        out = Json::parse(bytes.begin(), bytes.end());
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
        return false;
    }
    return true;
}
}  // namespace

const std::string& Dir() {
    return Storage();
}

// "data/" becomes "data", while a lone "/" is kept.
void SetDir(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    Storage() = std::move(dir);
}

std::string Path(const std::string& relative) {
    return Dir() + "/" + relative;
}

bool LoadJson(const std::string& path, nlohmann::json& out, std::string& error) {
    return LoadImpl(path, out, error);
}
bool LoadJson(const std::string& path, nlohmann::ordered_json& out, std::string& error) {
    return LoadImpl(path, out, error);
}

}  // namespace ng::content

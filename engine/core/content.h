#pragma once
// Where content lives, and loading JSON content with errors that name the file.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

namespace ng::content {

// The content folder: $NG_CONTENT_DIR if set, else the source tree's content/ (baked in at build time),
// unless SetDir was called. No trailing slash.
const std::string& Dir();
void SetDir(std::string dir);

// Dir() + "/" + relative.
std::string Path(const std::string& relative);

// The largest content document read (levels, tables, skeletons); a larger file is an error.
constexpr size_t kMaxContentFileBytes = size_t{16} << 20;

// Reads and parses a JSON file (a regular file, at most kMaxContentFileBytes). On failure returns
// false and sets error to "<file>: <reason>". Never throws.
bool LoadJson(const std::string& path, nlohmann::json& out, std::string& error);
bool LoadJson(const std::string& path, nlohmann::ordered_json& out, std::string& error);

}  // namespace ng::content

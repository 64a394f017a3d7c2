#pragma once
// Reading skeletons from JSON (format: docs/content-formats.md, "Skeletons").
//
// Problems are logged as warnings "skeleton <source>: <field>: <reason>". A broken structure (not an
// object, no bones, a bone whose parent is unknown or comes later, a slot on an unknown bone,
// duplicate names) fails the load and returns null; a broken detail (a key with a bad value, a
// timeline naming an unknown bone, an attachment without art) is skipped with a warning and the rest
// loads. Nothing here throws.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/anim/skeleton_data.h"

namespace ng::anim {

// source names the document in messages (a file path or any label). error, when given, receives
// the first message that failed the load.
SkeletonDataPtr ParseSkeletonData(const nlohmann::json& doc, const std::string& source,
                                  std::string* error = nullptr);
SkeletonDataPtr ParseSkeletonData(std::string_view text, const std::string& source,
                                  std::string* error = nullptr);
// A file; relative paths are under the content folder ("skeletons/survivor.json").
SkeletonDataPtr LoadSkeletonData(const std::string& path, std::string* error = nullptr);

// "rrggbb" or "rrggbbaa"; false on anything else.
bool ParseColor(const std::string& text, Color& out);

}  // namespace ng::anim

/*
 * Gives content loaders typed access to JSON fields with a fallback for each. A missing field
 * quietly yields its default, while a field of the wrong type logs a warning and yields the
 * default, so loading goes on. Only Fail marks the load as failed; loaders pass one Reader along
 * and check failed() and firstError() at the end. The path arguments only serve the messages.
 */
#pragma once
// Reading content JSON with messages "<kind> <source>: <field>: <reason>" (skeletons, state graphs).
// Internal to engine/anim.
#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/animation.h"
#include "engine/core/log.h"
#include "engine/core/math.h"

namespace ng::anim {

class SkeletonData;
bool ParseColor(const std::string& text, Color& out);

namespace detail {

using nlohmann::json;

class Reader {
  public:
    Reader(std::string kind, std::string source) : kind_(std::move(kind)), source_(std::move(source)) {}

    void Warn(const std::string& field, const std::string& reason) {
        log::Warning(kind_ + " " + source_ + ": " + field + ": " + reason);
    }
    // Fails the load (the first failure is the one reported to the caller).
    bool Fail(const std::string& field, const std::string& reason) {
        // Later failures are still logged, but often follow from the first. Returning false lets a
        // loader write return r.Fail(...).
        if (firstError_.empty()) firstError_ = source_ + ": " + field + ": " + reason;
        Warn(field, reason);
        failed_ = true;
        return false;
    }
    bool failed() const { return failed_; }
    const std::string& firstError() const { return firstError_; }

    // An explicit null is not a number, so it warns, whereas Str takes null as missing.
    float Num(const json& o, const char* key, float def, const std::string& path) {
        auto it = o.find(key);
        if (it == o.end()) return def;
        if (!it->is_number()) {
            Warn(path + "." + key, "expected a number");
            return def;
        }
        return it->get<float>();
    }
    // A whole number, clamped to the int range (a float cast out of range is undefined).
    int Int(const json& o, const char* key, int def, const std::string& path) {
        float v = Num(o, key, static_cast<float>(def), path);
        // The bound stays below 2147483647 because float cannot hold that number and would round
        // it up to 2147483648, out of int's range. Fractions are cut toward zero: 2.7 gives 2.
        return static_cast<int>(std::clamp(v, -2.0e9f, 2.0e9f));
    }
    std::string Str(const json& o, const char* key, const std::string& path) {
        auto it = o.find(key);
        if (it == o.end() || it->is_null()) return {};
        if (!it->is_string()) {
            Warn(path + "." + key, "expected a string");
            return {};
        }
        return it->get<std::string>();
    }
    bool Bool(const json& o, const char* key, bool def, const std::string& path) {
        auto it = o.find(key);
        if (it == o.end()) return def;
        if (!it->is_boolean()) {
            Warn(path + "." + key, "expected true or false");
            return def;
        }
        return it->get<bool>();
    }
    Color Col(const json& o, const char* key, const std::string& path) {
        // White is the result when the field is missing or empty.
        Color c = Color::White();
        std::string s = Str(o, key, path);
        if (!s.empty() && !ParseColor(s, c))
            Warn(path + "." + key, "expected rrggbb or rrggbbaa, found \"" + s + "\"");
        return c;
    }
    // Reads the optional curve of one key. Anything unrecognised, such as an array of three
    // numbers or an unknown name, falls through both checks to the warning and becomes linear.
    Curve CurveOf(const json& key, const std::string& path) {
        auto it = key.find("curve");
        if (it == key.end()) return Curve::Linear();
        // The element types are checked first because get<float>() throws on a string or an array.
        if (it->is_array() && it->size() == 4 &&
            std::all_of(it->begin(), it->end(), [](const json& v) { return v.is_number(); }))
            return Curve::Bezier((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
                                 (*it)[3].get<float>());
        if (it->is_string()) {
            const std::string s = it->get<std::string>();
            if (s == "linear") return Curve::Linear();
            if (s == "stepped") return Curve::Stepped();
            // The named curves are shorthand for the same four control values an array would give.
            if (s == "ease") return Curve::Bezier(0.25f, 0.1f, 0.25f, 1);
            if (s == "easeIn") return Curve::Bezier(0.42f, 0, 1, 1);
            if (s == "easeOut") return Curve::Bezier(0, 0, 0.58f, 1);
            if (s == "easeInOut") return Curve::Bezier(0.42f, 0, 0.58f, 1);
        }
        Warn(path + ".curve",
             "expected linear, stepped, ease, easeIn, easeOut, easeInOut or [cx1, cy1, cx2, cy2]");
        return Curve::Linear();
    }

  private:
    std::string kind_;
    std::string source_;
    std::string firstError_;
    bool failed_ = false;
};

// Builds the path of an array element for messages: "bones" and 2 give "bones[2]".
inline std::string Idx(const std::string& path, size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

// Skeleton animations (skeleton_json_animations.cpp).
bool ReadAnimations(Reader& r, const json& doc, SkeletonData& d);

}  // namespace detail
}  // namespace ng::anim

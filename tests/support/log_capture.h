/*
 * Takes over the log sink and sets the level to Debug while it lives, then puts both back, so that
 * a test can search what was logged in between. Captures that overlap have to end in reverse
 * order, since each restores the sink it found.
 */
#pragma once
// Captures log lines for the lifetime of the object.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace ngtest {

class LogCapture {
  public:
    LogCapture() {
        previousLevel_ = ng::log::GetLevel();
        ng::log::SetLevel(ng::log::Level::Debug);
        // The message is copied, because a string_view does not own its text.
        previous_ = ng::log::SetSink([this](ng::log::Level l, std::string_view m) {
            lines.push_back({l, std::string(m)});
        });
    }
    ~LogCapture() {
        ng::log::SetSink(std::move(previous_));
        ng::log::SetLevel(previousLevel_);
    }
    // The sink holds this object's address, so a copy would receive no lines and would restore the
    // old sink a second time.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        ng::log::Level level;
        std::string text;
    };
    std::vector<Line> lines;

    bool Contains(const std::string& text) const {
        return std::any_of(lines.begin(), lines.end(), [&](const Line& l) { return l.text == text; });
    }
    bool ContainsSubstring(const std::string& text) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const Line& l) { return l.text.find(text) != std::string::npos; });
    }
    size_t Count(const std::string& text) const {
        return static_cast<size_t>(
            std::count_if(lines.begin(), lines.end(), [&](const Line& l) { return l.text == text; }));
    }
    void Clear() { lines.clear(); }

  private:
    ng::log::Sink previous_;
    ng::log::Level previousLevel_;
};

}  // namespace ngtest

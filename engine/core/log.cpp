/*
 * Filters messages by level and hands them to one replaceable sink, or to stderr when none is set.
 * The level is atomic, so Write drops a message without locking. The mutex guards the sink and
 * stays held while it runs, so messages go out one at a time.
 */
#include "engine/core/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace ng::log {
namespace {
std::atomic<Level> g_level{Level::Info};
std::mutex g_mutex;
Sink g_sink;

void DefaultSink(Level level, std::string_view message) {
    // A string_view need not end in a zero byte, so its length is passed as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}
}  // namespace

void SetLevel(Level level) {
    g_level = level;
}
Level GetLevel() {
    return g_level;
}

Sink SetSink(Sink sink) {
    std::lock_guard lock(g_mutex);
    Sink old = std::move(g_sink);
    g_sink = std::move(sink);
    return old;
}

void Write(Level level, std::string_view message) {
    if (level < g_level.load() || level == Level::Off) return;
    std::lock_guard lock(g_mutex);
    if (g_sink) {
        // Runs under the mutex, which is not recursive: a sink must not call SetSink or Write.
        g_sink(level, message);
    } else {
        DefaultSink(level, message);
    }
}

const char* LevelName(Level level) {
    switch (level) {
        case Level::Debug:
            return "debug";
        case Level::Info:
            return "info";
        case Level::Warning:
            return "warning";
        case Level::Error:
            return "error";
        case Level::Off:
            return "off";
    }
    return "?";
}

bool ParseLevel(std::string_view text, Level& out) {
    for (Level l : {Level::Debug, Level::Info, Level::Warning, Level::Error, Level::Off}) {
        if (text == LevelName(l)) {
            out = l;
            return true;
        }
    }
    return false;
}

}  // namespace ng::log

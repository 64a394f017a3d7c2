#pragma once
// Process-wide logger with levels. Thread-safe; a sink may be swapped (tests capture lines).
#include <functional>
#include <string>
#include <string_view>

namespace ng::log {

enum class Level { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

using Sink = std::function<void(Level, std::string_view)>;

// Lines below this level are dropped. Default: Info.
void SetLevel(Level level);
Level GetLevel();

// Replaces the sink (default: stderr). Returns the previous one. An empty sink restores stderr.
Sink SetSink(Sink sink);

void Write(Level level, std::string_view message);
inline void Debug(std::string_view m) {
    Write(Level::Debug, m);
}
inline void Info(std::string_view m) {
    Write(Level::Info, m);
}
inline void Warning(std::string_view m) {
    Write(Level::Warning, m);
}
inline void Error(std::string_view m) {
    Write(Level::Error, m);
}

const char* LevelName(Level level);
// Parses "debug", "info", "warning", "error", "off"; returns false on anything else.
bool ParseLevel(std::string_view text, Level& out);

}  // namespace ng::log

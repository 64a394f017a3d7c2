#pragma once
// GameClock: the one local clock every timer of the meta game reads (the free spin, the daily
// calendar, the first day of a profile). Nothing else in the game asks the system for the date.
//
// The clock reads a base time plus the seconds a time source has run since the base was set. The
// default source is the wall clock, so a phone that sleeps for six hours wakes up six hours later.
// Headless runs give it the engine's unscaled time instead, so scripted runs repeat exactly, and
// `--clock` (or the script command `clock`) moves the base to another day.
//
//   int today = GameClock::DayOfYear();                 // 1..366, local
//   GameData::I()->SetTimeSpin(GameClock::Format(GameClock::Now()));
//
// Process-wide; main thread only.
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

class GameClock {
  public:
    // Local time now, in seconds since the epoch.
    static std::time_t Now();
    // From now on the clock reads `now` plus the time that passes.
    static void Set(std::time_t now);
    // Seconds elapsed by some counter (the engine's unscaled time); empty: the wall clock. The clock
    // keeps the time it reads at the switch.
    static void SetTimeSource(std::function<double()> elapsedSeconds);
    // Back to the wall clock at the real time (tests).
    static void Reset();

    // Day of the year of the local calendar, 1..366.
    static int DayOfYear(std::time_t t);
    static int DayOfYear() { return DayOfYear(Now()); }
    // Local calendar days since 1970-01-01: tells a later day from an earlier one across years.
    static int64_t DayNumber(std::time_t t);
    static int64_t DayNumber() { return DayNumber(Now()); }

    // The text form of a saved time: local "YYYY-MM-DD HH:MM:SS".
    static std::string Format(std::time_t t);
    // Reads that form back; also "YYYY-MM-DDTHH:MM[:SS]" and a bare date (midnight). None when the
    // text is no such time.
    static std::optional<std::time_t> Parse(const std::string& text);
    // A clock setting from the command line or a script: an ISO 8601 local date and time, or a
    // distance from `now` such as "+2d", "+7h", "-1d", "+30m". None (with a message) otherwise.
    static std::optional<std::time_t> ParseSetting(const std::string& text, std::time_t now,
                                                   std::string& error);
};

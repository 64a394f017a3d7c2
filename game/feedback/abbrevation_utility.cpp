/*
 * Formats amounts by integer division and durations by one shared split into hours, minutes and
 * seconds.
 */
#include "game/feedback/abbrevation_utility.h"

#include <cmath>
#include <cstdio>

namespace {

struct Hms {
    long long h, m, s;
};

// Each part is rounded down, so fractions of a second are dropped: 3661.9 gives 1, 1 and 1.
Hms Split(float seconds) {
    const double t = seconds;
    const double h = std::floor(t / 3600);
    const double rest = t - 3600 * h;
    return {static_cast<long long>(h), static_cast<long long>(std::floor(rest / 60)),
            static_cast<long long>(std::floor(std::fmod(rest, 60.0)))};
}

// Two digits is a minimum: 100 hours still print as "100".
std::string Two(long long v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld", v);
    return buf;
}

}  // namespace

std::string AbbrevationUtility::AbbreviateNumber(int64_t number) {
    static constexpr struct {
        int64_t threshold;
        char letter;
    } kSteps[] = {{1000000000, 'B'}, {1000000, 'M'}, {1000, 'K'}};
    // The magnitude in unsigned arithmetic, so the smallest 64-bit value does not overflow.
    const uint64_t magnitude = number < 0 ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
    // Ordered from the largest step down, so the first one that fits is the right one.
    for (const auto& step : kSteps) {
        const auto t = static_cast<uint64_t>(step.threshold);
        if (magnitude < t) continue;
        const uint64_t whole = magnitude / t;
        // The remainder in tenths of the step, cut and not rounded: 1999 leaves 999, 999 / 100 is
        // 9, so the text is "1.9K".
        const uint64_t tenth = (magnitude % t) / (t / 10);
        return (number < 0 ? "-" : "") + std::to_string(whole) + "." + std::to_string(tenth) + step.letter;
    }
    return std::to_string(number);
}

std::string AbbrevationUtility::AbbrevationTimeHMS(float seconds) {
    const Hms p = Split(seconds);
    return Two(p.h) + ":" + Two(p.m) + ":" + Two(p.s);
}

std::string AbbrevationUtility::AbbrevationTimeAuto(float seconds) {
    const Hms p = Split(seconds);
    // Below one hour the hour part is 0, so leaving it out loses nothing.
    if (seconds >= 3600) return Two(p.h) + ":" + Two(p.m) + ":" + Two(p.s);
    return Two(p.m) + ":" + Two(p.s);
}

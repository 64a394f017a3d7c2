#pragma once
// Number and time texts every screen shows: 1500 -> "1.5K", 3601 s -> "01:00:01".
#include <cstdint>
#include <string>

struct AbbrevationUtility {
    // Below 1,000 the plain number; else the largest of K (1e3), M (1e6), B (1e9) with one
    // truncated decimal: 1000 -> "1.0K", 12345 -> "12.3K", 2500000 -> "2.5M".
    static std::string AbbreviateNumber(int64_t number);
    // "hh:mm:ss", two digits each.
    static std::string AbbrevationTimeHMS(float seconds);
    // "hh:mm:ss" from one hour on, "mm:ss" below.
    static std::string AbbrevationTimeAuto(float seconds);
};

/*
 * Turns the command line into an AppOptions in one walk from left to right. A flag sets its field,
 * an option with a value takes the next argument, and the first bad one ends the walk with false
 * and a message in error. False with an empty message means help was asked for: main then prints
 * the usage to stdout and exits with 0, not to stderr with 64. Scene names, log levels, clock
 * times and mini-task kinds are stored as plain text and checked in main.
 */
#include "options.h"

#include <cmath>
#include <cstdlib>

namespace {
// strtod leaves end at the first character it cannot use, so "12s" fails. Empty text would leave
// end on the terminator too, hence the separate test. "nan" and "inf" pass, so the caller must
// refuse them.
bool ParseDouble(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && !s.empty();
}
bool ParseU64(const std::string& s, uint64_t& out) {
    // strtoull accepts a minus sign and wraps: "-1" would come back as 18446744073709551615.
    if (s.empty() || s[0] == '-') return false;
    char* end = nullptr;
    out = std::strtoull(s.c_str(), &end, 10);
    return end && *end == '\0';
}
}  // namespace

const char* UsageText() {
    return "usage: nightgrab [--headless] [--fullscreen] [--window WxH] [--data-dir DIR] [--device-id ID]\n"
           "                 [--seed N] [--max-seconds S] [--dump FILE] [--scene NAME] [--night N]\n"
           "                 [--script FILE] [--screenshot-dir DIR] [--log-level debug|info|warning|error]\n"
           "                 [--remote-config URL] [--content-dir DIR] [--autoplay survivor|monster]\n"
           "                 [--clock TIME] [--analytics URL] [--deal KIND[,KIND...]] [--cheats]\n"
           "                 [--ads house|off|grant] [--stick fixed|follow|floating]\n";
}

// error must come in empty, because --seed and --night keep a non-empty one as the missing-value
// message. After a failure o may already hold the options read so far.
bool ParseOptions(const std::vector<std::string>& args, AppOptions& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like and moves i past it, so the loop does not
        // read the value as an option.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return false;
        } else if (a == "--device-id") {
            if (!value(o.deviceId)) return false;
            // Refused here because main takes an empty id to mean that the option was not given.
            if (o.deviceId.empty()) return error = "--device-id must not be empty", false;
        } else if (a == "--seed") {
            uint64_t s = 0;
            if (!value(v) || !ParseU64(v, s))
                return error = error.empty() ? "--seed needs a whole number" : error, false;
            o.seed = s;
        } else if (a == "--max-seconds") {
            if (!value(v)) return false;
            // NaN is false in both range comparisons, so only the isfinite test stops it.
            if (!ParseDouble(v, o.maxSeconds) || !std::isfinite(o.maxSeconds) || o.maxSeconds < 0 ||
                o.maxSeconds > kMaxRunSeconds) {
                error = "--max-seconds needs a number of seconds from 0 to " +
                        std::to_string(static_cast<int>(kMaxRunSeconds)) + " (0: no limit), not \"" + v +
                        "\"";
                return false;
            }
        } else if (a == "--dump") {
            if (!value(o.dumpFile)) return false;
        } else if (a == "--scene") {
            if (!value(o.scene)) return false;
        } else if (a == "--night") {
            uint64_t n = 0;
            if (!value(v) || !ParseU64(v, n) || n < 1 || n > 10)
                return error = error.empty() ? "--night needs a night from 1 to 10" : error, false;
            o.night = static_cast<int>(n);
        } else if (a == "--script") {
            if (!value(o.script)) return false;
        } else if (a == "--screenshot-dir") {
            if (!value(o.screenshotDir)) return false;
        } else if (a == "--window") {
            if (!value(v)) return false;
            auto x = v.find('x');
            uint64_t w = 0, h = 0;
            // "1280x720" splits at index 4 into "1280" and "720". "1280x" fails on the empty half
            // and "1280x720x2" on the second x. The limits also keep the casts to int in range.
            if (x == std::string::npos || !ParseU64(v.substr(0, x), w) || !ParseU64(v.substr(x + 1), h) ||
                w < 64 || h < 64 || w > 16384 || h > 16384)
                return error = "--window needs a size like 1280x720", false;
            o.windowWidth = static_cast<int>(w);
            o.windowHeight = static_cast<int>(h);
        } else if (a == "--log-level") {
            if (!value(o.logLevel)) return false;
        } else if (a == "--remote-config") {
            if (!value(o.remoteConfig)) return false;
        } else if (a == "--analytics") {
            if (!value(o.analytics)) return false;
            if (o.analytics.rfind("http://", 0) != 0 && o.analytics.rfind("https://", 0) != 0) {
                error = "--analytics takes an http or https address, not " + o.analytics;
                return false;
            }
        } else if (a == "--ads") {
            if (!value(o.ads)) return false;
            if (o.ads != "house" && o.ads != "off" && o.ads != "grant")
                return error = "--ads needs house, off or grant", false;
        } else if (a == "--content-dir") {
            if (!value(o.contentDir)) return false;
        } else if (a == "--autoplay") {
            if (!value(o.autoplay)) return false;
            // main ignores the result of ParseAutoplaySide, so a wrong side has to be caught here.
            if (o.autoplay != "survivor" && o.autoplay != "monster")
                return error = "--autoplay needs survivor or monster", false;
        } else if (a == "--clock") {
            if (!value(o.clock)) return false;
        } else if (a == "--deal") {
            if (!value(v)) return false;
            // A repeated --deal replaces the earlier list instead of adding to it.
            o.deal.clear();
            size_t from = 0;
            // The test is <= so that a trailing comma is noticed: for "a," the second pass starts
            // at 2, the length of the text, finds an empty kind and reports the error.
            while (from <= v.size()) {
                const size_t comma = v.find(',', from);
                const std::string kind =
                    v.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
                if (kind.empty()) return error = "--deal needs mini-task kinds separated by commas", false;
                o.deal.push_back(kind);
                if (comma == std::string::npos) break;
                from = comma + 1;
            }
        } else if (a == "--cheats") {
            o.cheats = true;
        } else if (a == "--stick") {
            if (!value(o.stick)) return false;
            if (o.stick != "fixed" && o.stick != "follow" && o.stick != "floating")
                return error = "--stick needs fixed, follow or floating", false;
        } else if (a == "--help" || a == "-h") {
            error = "";
            return false;
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    return true;
}

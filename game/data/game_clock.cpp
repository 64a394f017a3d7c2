/*
 * Keeps one process-wide clock as a base reading plus the seconds its source has run since that
 * base was taken, and converts times to and from local calendar form. Now, Set and SetTimeSource
 * share one ClockState, which starts itself on its first Read. Both setters renew base and
 * sourceAtBase as a pair, so elapsed time counts from the new base. The calendar and text
 * functions work on the time they are given and leave that state alone.
 */
#include "game/data/game_clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

double WallSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

struct ClockState {
    std::function<double()> source;  // empty: the wall clock
    double base = 0;                 // clock reading when the source read `sourceAtBase`
    double sourceAtBase = 0;
    bool started = false;

    double Source() const { return source ? source() : WallSeconds(); }
    // The first call anchors the clock to wall time whatever the source is, so a counter that
    // starts near zero still yields a real date. With base 1000 and sourceAtBase 3, a source at 8
    // reads 1005.
    double Read() {
        if (!started) {
            started = true;
            base = WallSeconds();
            sourceAtBase = Source();
        }
        return base + (Source() - sourceAtBase);
    }
};

ClockState& State() {
    static ClockState s;
    return s;
}

bool LocalTm(std::time_t t, std::tm& out) {
    return localtime_r(&t, &out) != nullptr;
}

}  // namespace

std::time_t GameClock::Now() {
    return static_cast<std::time_t>(std::floor(State().Read()));
}

void GameClock::Set(std::time_t now) {
    ClockState& s = State();
    // Marks the clock as started; otherwise the next Read would replace the base set here with the
    // wall time.
    s.Read();
    s.base = static_cast<double>(now);
    s.sourceAtBase = s.Source();
}

void GameClock::SetTimeSource(std::function<double()> elapsedSeconds) {
    ClockState& s = State();
    // Read while the old source is still in place, so the clock goes on from the same reading
    // after the switch.
    const double reading = s.Read();
    s.source = std::move(elapsedSeconds);
    s.base = reading;
    s.sourceAtBase = s.Source();
}

void GameClock::Reset() {
    State() = ClockState{};
}

int GameClock::DayOfYear(std::time_t t) {
    std::tm tm{};
    return LocalTm(t, tm) ? tm.tm_yday + 1 : 1;
}

int64_t GameClock::DayNumber(std::time_t t) {
    std::tm tm{};
    if (!LocalTm(t, tm)) return 0;
    // Days from civil (proleptic Gregorian), independent of the time zone's offset.
    int64_t y = tm.tm_year + 1900;
    const int64_t m = tm.tm_mon + 1, d = tm.tm_mday;
    // January and February count as the end of the previous year, which puts the leap day last.
    // For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe 135080, so the result is 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

std::string GameClock::Format(std::time_t t) {
    std::tm tm{};
    if (!LocalTm(t, tm)) return {};
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

std::optional<std::time_t> GameClock::Parse(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char sep = 0;
    int used = 0;
    const char* c = text.c_str();
    if (std::sscanf(c, "%4d-%2d-%2d%n", &y, &mo, &d, &used) != 3) return std::nullopt;
    if (c[used] != '\0') {
        int more = 0;
        int got = std::sscanf(c + used, "%c%2d:%2d%n", &sep, &h, &mi, &more);
        if (got != 3 || (sep != ' ' && sep != 'T')) return std::nullopt;
        used += more;
        if (c[used] == ':') {
            int sec = 0;
            if (std::sscanf(c + used, ":%2d%n", &s, &sec) != 1) return std::nullopt;
            used += sec;
        }
        if (c[used] != '\0') return std::nullopt;
    }
    // Starting at 1971 keeps valid results above zero in every time zone, so -1 from mktime can
    // only mean failure. The tests below zero are needed because %2d also reads a sign.
    if (y < 1971 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60 ||
        h < 0 || mi < 0 || s < 0)
        return std::nullopt;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    // mktime folds 31 February into March: such a date is not a date.
    if (tm.tm_mday != d || tm.tm_mon != mo - 1) return std::nullopt;
    return t;
}

std::optional<std::time_t> GameClock::ParseSetting(const std::string& text, std::time_t now,
                                                   std::string& error) {
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        long long amount = 0;
        char unit = 0;
        int used = 0;
        // The length test refuses trailing text: +2d has used 2 and size 3, but +2dx has size 4.
        // An unknown unit gets a factor of 0 and falls through to the error.
        if (std::sscanf(text.c_str() + 1, "%lld%c%n", &amount, &unit, &used) == 2 &&
            text.size() == static_cast<size_t>(used) + 1 && amount >= 0 && amount <= 100000) {
            const long long per = unit == 'd' ? 86400 : unit == 'h' ? 3600 : unit == 'm' ? 60 : 0;
            if (per) return now + static_cast<std::time_t>((text[0] == '-' ? -1 : 1) * amount * per);
        }
        error = "a clock distance is a sign, a whole number and d, h or m, like +2d";
        return std::nullopt;
    }
    if (std::optional<std::time_t> t = Parse(text)) return t;
    error = "a clock is a local date and time like 2027-01-31T09:00 or a distance like +2d";
    return std::nullopt;
}

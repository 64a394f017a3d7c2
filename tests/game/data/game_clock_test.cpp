// The game clock: its text form, the --clock settings, days across a year's end, and its sources.
#include <gtest/gtest.h>

#include "game/data/game_clock.h"

namespace {

struct GameClockTest : ::testing::Test {
    // The clock's base and source are static, and a test's source may read a local variable
    // through a captured reference, so the clock is reset after every test.
    void TearDown() override { GameClock::Reset(); }
};

TEST_F(GameClockTest, TextFormReadsBackAndRejectsWhatIsNoTime) {
    const std::optional<std::time_t> t = GameClock::Parse("2027-03-14 15:09:26");
    ASSERT_TRUE(t);
    EXPECT_EQ(GameClock::Format(*t), "2027-03-14 15:09:26");
    // Seconds left out count as 00 and a missing time as midnight; "T" and a space both separate
    // date and time.
    EXPECT_EQ(GameClock::Parse("2027-03-14T15:09"), GameClock::Parse("2027-03-14 15:09:00"));
    EXPECT_EQ(GameClock::Parse("2027-03-14"), GameClock::Parse("2027-03-14 00:00:00"));
    // Several of these have the right shape but an impossible value. 31 February, for one, must be
    // refused and not roll over into March.
    for (const char* bad : {"", "yesterday", "2027-02-31 10:00:00", "2027-13-01", "2027-03-14 25:00",
                            "2027-03-14 10:00x", "12/25/2026 10:00:00"})
        EXPECT_FALSE(GameClock::Parse(bad)) << bad;
}

TEST_F(GameClockTest, SettingsAreLocalTimesOrDistancesFromNow) {
    // A fixed "now" two hours before the year ends makes the results exact and lets "+7h" cross
    // into the next year, to 05:00 on 1 January.
    const std::time_t now = *GameClock::Parse("2026-12-31 22:00:00");
    std::string error;
    struct Case {
        const char* text;
        const char* expected;  // null: refused
    };
    const Case cases[] = {{"+1d", "2027-01-01 22:00:00"},
                          {"+7h", "2027-01-01 05:00:00"},
                          {"-2d", "2026-12-29 22:00:00"},
                          {"+30m", "2026-12-31 22:30:00"},
                          {"2027-06-01T08:30", "2027-06-01 08:30:00"},
                          {"+d", nullptr},
                          {"+2w", nullptr},
                          {"+1.5d", nullptr},
                          {"tomorrow", nullptr}};
    for (const Case& c : cases) {
        // Cleared each round, so a message left by an earlier refusal cannot satisfy the check for
        // this one.
        error.clear();
        std::optional<std::time_t> t = GameClock::ParseSetting(c.text, now, error);
        if (c.expected) {
            ASSERT_TRUE(t) << c.text << ": " << error;
            EXPECT_EQ(GameClock::Format(*t), c.expected) << c.text;
        } else {
            EXPECT_FALSE(t) << c.text;
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
}

TEST_F(GameClockTest, DaysCountOnAcrossTheEndOfAYear) {
    // The two times are two minutes apart. DayOfYear drops from 365 to 1 between them while
    // DayNumber rises by one, so only the latter can order days across years.
    const std::time_t lastDay = *GameClock::Parse("2026-12-31 23:59:00");
    const std::time_t firstDay = *GameClock::Parse("2027-01-01 00:01:00");
    EXPECT_EQ(GameClock::DayOfYear(lastDay), 365);
    EXPECT_EQ(GameClock::DayOfYear(firstDay), 1);
    EXPECT_EQ(GameClock::DayNumber(firstDay), GameClock::DayNumber(lastDay) + 1);
    EXPECT_EQ(GameClock::DayOfYear(*GameClock::Parse("2028-12-31 12:00")), 366);  // a leap year
}

TEST_F(GameClockTest, ReadsItsBasePlusWhatTheSourceRan) {
    // The source starts at 100, not 0, to show that only the time run since Set counts. A further
    // 3600.5 seconds reads as 3600 because the fraction is dropped.
    double elapsed = 100;
    GameClock::SetTimeSource([&elapsed] { return elapsed; });
    const std::time_t start = *GameClock::Parse("2027-01-01 09:00:00");
    GameClock::Set(start);
    EXPECT_EQ(GameClock::Now(), start);
    elapsed += 3600.5;
    EXPECT_EQ(GameClock::Now(), start + 3600);
    // Switching sources keeps the time read at the switch.
    double other = 0;
    // The new source reads 0 where the old one read 3700.5, yet the clock must not jump back; 60
    // more seconds on the new source give 3660.
    GameClock::SetTimeSource([&other] { return other; });
    EXPECT_EQ(GameClock::Now(), start + 3600);
    other = 60;
    EXPECT_EQ(GameClock::Now(), start + 3660);
}

}  // namespace

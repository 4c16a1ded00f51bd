/*
 * Checks DateTime's clock reading, formatting, calendar arithmetic and zone conversion under a
 * fixed time zone. The fixture sets the zone and undoes it after each test, along with any fixed
 * clock, because both are process-wide state.
 */
#include "engine/core/DateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using Engine::DateTime;

namespace {
// Fixes the zone (5 hours behind UTC, no daylight saving) and the clock for one test.
struct FixedClock : ::testing::Test {
  // POSIX zone strings count hours west of UTC, so "+5" means five hours behind. tzset makes the C
  // library take up the changed variable.
  void SetUp() override {
    ::setenv("TZ", "XYZ+5", 1);
    ::tzset();
  }
  void TearDown() override {
    DateTime::SetClockForTests(std::nullopt);
    ::unsetenv("TZ");
    ::tzset();
  }
};
}  // namespace

TEST_F(FixedClock, NowFollowsTheClockInBothZones) {
  DateTime::SetClockForTests(1772731800123LL);  // 2026-03-05 17:30:00.123 UTC
  DateTime utc = DateTime::UtcNow();
  // The sub-second field counts 100 ns ticks: 123 ms is 1230000.
  EXPECT_EQ(utc, (DateTime{2026, 3, 5, 17, 30, 0, 1230000, true}));
  DateTime local = DateTime::Now();
  EXPECT_EQ(local.Format("yyyy-MM-dd HH:mm:ss.fff"), "2026-03-05 12:30:00.123");
  EXPECT_EQ(local.ToUnixMilliseconds(), 1772731800123LL);
  EXPECT_EQ(DateTime::UtcNowTicks(), 1772731800123LL * 10000 + 621355968000000000LL);
  // The ISO form is written in UTC even when the value is local, so 12:30 local comes out as
  // 17:30Z.
  EXPECT_EQ(local.ToIso8601(), "2026-03-05T17:30:00.1230000Z");
  DateTime::SetClockForTests(1772679600000LL);  // 03:00 UTC is still the day before locally
  EXPECT_EQ(DateTime::Now().Format("yyyy-MM-dd"), "2026-03-04");
}

TEST_F(FixedClock, CalendarArithmetic) {
  DateTime d;
  ASSERT_TRUE(DateTime::TryParseDate("2024-02-28", d));
  EXPECT_EQ(d.AddDays(1).Format("yyyy-MM-dd"), "2024-02-29");
  EXPECT_EQ(d.AddDays(2).Format("yyyy-MM-dd"), "2024-03-01");
  // February 28 is day 59 of the year, so going back 59 days lands on the last day of the year
  // before.
  EXPECT_EQ(d.AddDays(-59).Format("yyyy-MM-dd"), "2023-12-31");
  EXPECT_EQ(d.DayOfYear(), 59);
  EXPECT_EQ(d.DayOfWeek(), 3);  // a Wednesday
  EXPECT_EQ(d.Format("ddd d MMM yy"), "Wed 28 Feb 24");
  // Text in single quotes is copied as it stands, so its letters are not taken for format fields.
  EXPECT_EQ(d.Format("dddd, MMMM d 'at' H"), "Wednesday, February 28 at 0");
  ASSERT_TRUE(DateTime::TryParseDate("2023-12-31", d));
  EXPECT_EQ(d.DayOfYear(), 365);
  EXPECT_EQ(d.DayNumber() + 1, (DateTime{2024, 1, 1}.DayNumber()));
  EXPECT_EQ((DateTime{1, 1, 1}.DayNumber()), 0);
  for (const char* bad : {"2023-02-29", "2023-13-01", "2023-00-10", "2023-1-01", "20230101", "2023-01-01x", "abcd-ef-gh"}) {
    DateTime kept{1999, 9, 9};
    EXPECT_FALSE(DateTime::TryParseDate(bad, kept)) << bad;
    EXPECT_EQ(kept, (DateTime{1999, 9, 9})) << bad;
  }
}

TEST_F(FixedClock, LocalAndUtcConvert) {
  DateTime reminder{2026, 3, 5, 17, 30, 0, 0, false};  // 17:30 local
  EXPECT_EQ(reminder.ToUnixMilliseconds(), 1772749800000LL);
  EXPECT_EQ(reminder.ToUtc(), (DateTime{2026, 3, 5, 22, 30, 0, 0, true}));
  EXPECT_EQ(reminder.ToUtc().ToLocal(), reminder);
  // One millisecond before the epoch must round down to the previous second with 999 ms left over;
  // rounding towards zero would leave a negative fraction.
  EXPECT_EQ(DateTime::FromUnixMilliseconds(-1, false), (DateTime{1969, 12, 31, 23, 59, 59, 9990000, true}));
}

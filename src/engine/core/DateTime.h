#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// A calendar date and time of day, in local time or UTC, to 100 ns. Formatting is invariant
// (English month and day names), whatever the process locale.
struct DateTime {
  int year = 1, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
  int ticks = 0;  // 100 ns units within the second, 0..9999999
  bool utc = false;

  static DateTime Now();
  static DateTime UtcNow();
  // 100 ns intervals since 0001-01-01 00:00 UTC.
  static int64_t UtcNowTicks();
  static int64_t UnixMillisecondsNow();
  static DateTime FromUnixMilliseconds(int64_t ms, bool local);
  // Local times go through the zone rules of the process (TZ).
  int64_t ToUnixMilliseconds() const;
  DateTime ToUtc() const;
  DateTime ToLocal() const;

  // "yyyy-MM-dd" only; gives local midnight. False (and `out` untouched) for anything else,
  // including dates that do not exist.
  static bool TryParseDate(std::string_view text, DateTime& out);
  // Calendar days later (earlier when negative); the time of day stays.
  DateTime AddDays(int days) const;
  int DayOfWeek() const;  // 0 Sunday .. 6 Saturday
  int DayOfYear() const;  // 1..366
  // Whole days from 0001-01-01 to this date.
  int64_t DayNumber() const;
  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);

  // Patterns: yyyy yy MMMM MMM MM M dddd ddd dd d HH H mm m ss s f..fffffff, 'quoted text';
  // every other character stands for itself. Example: Format("d MMM") -> "5 Mar".
  std::string Format(std::string_view pattern) const;
  // UTC as "2026-03-05T17:30:00.0000000Z".
  std::string ToIso8601() const;

  // Fixes the clock for tests (Unix milliseconds); empty goes back to the system clock.
  static void SetClockForTests(std::optional<int64_t> unixMilliseconds);

  friend bool operator==(const DateTime&, const DateTime&) = default;
};

}  // namespace Engine

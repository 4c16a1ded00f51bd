/*
 * Converts between the system clock, Unix time and calendar fields. Clock reads go through
 * UnixTicksNow, which a test can pin with g_fixed and g_fixedMs, and FromUnixTicks then splits the
 * count into fields. Calendar work such as AddDays, DayNumber and DayOfWeek turns the date into a
 * day count with DaysFromCivil, and CivilFromDays turns a count back into a date. UTC conversions
 * use that arithmetic alone, while local ones go through localtime_r and mktime for the zone
 * rules.
 */
#include "engine/core/DateTime.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace Engine {
namespace {

constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kUnixEpochTicks = 621355968000000000LL;  // 1970-01-01 in ticks from 0001-01-01
constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

std::atomic<bool> g_fixed{false};
std::atomic<int64_t> g_fixedMs{0};

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // The year is counted from March, so January and February belong to the year before and a leap
  // day falls at the very end. 1970-01-01 becomes y = 1969, era 4, yoe 369, doy 306, doe 135080,
  // and 4 * 146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  // A 400-year era always has 146097 days. The shift for negative z makes the division round down,
  // which keeps doe in 0..146096.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Taking the leap days out of doe first makes the division by 365 land on the right year, even
  // on the last day of a leap year.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // mp counts months from March = 0, so 10 and 11 are January and February, and the year moves on
  // by one for them below.
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// Rounds towards minus infinity, where plain division rounds towards zero: FloorDiv(-1, 86400) is
// -1, not 0. Times before 1970 depend on it.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Now in 100 ns ticks since the Unix epoch.
int64_t UnixTicksNow() {
  if (g_fixed) return g_fixedMs.load() * 10000;
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch());
  return ns.count() / 100;
}

DateTime FromUnixTicks(int64_t unixTicks, bool local) {
  // Flooring keeps the fraction in 0..9999999 before 1970 too: tick -1 gives second -1 and
  // fraction 9999999, which is 23:59:59.9999999 on 1969-12-31.
  int64_t seconds = FloorDiv(unixTicks, kTicksPerSecond);
  int fraction = static_cast<int>(unixTicks - seconds * kTicksPerSecond);
  DateTime t;
  t.ticks = fraction;
  t.utc = !local;
  if (local) {
    std::time_t tt = static_cast<std::time_t>(seconds);
    std::tm tm{};
    localtime_r(&tt, &tm);
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    return t;
  }
  int64_t days = FloorDiv(seconds, 86400);
  int64_t rest = seconds - days * 86400;
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

std::string Pad(int64_t value, int width) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%0*lld", width, static_cast<long long>(value));
  return buffer;
}

}  // namespace

void DateTime::SetClockForTests(std::optional<int64_t> ms) {
  // The value is stored before the flag, so a thread that sees the flag newly set also reads the
  // new time.
  if (ms) g_fixedMs = *ms;
  g_fixed = ms.has_value();
}

DateTime DateTime::Now() { return FromUnixTicks(UnixTicksNow(), true); }
DateTime DateTime::UtcNow() { return FromUnixTicks(UnixTicksNow(), false); }
int64_t DateTime::UtcNowTicks() { return UnixTicksNow() + kUnixEpochTicks; }
int64_t DateTime::UnixMillisecondsNow() { return FloorDiv(UnixTicksNow(), 10000); }

DateTime DateTime::FromUnixMilliseconds(int64_t ms, bool local) { return FromUnixTicks(ms * 10000, local); }

int64_t DateTime::ToUnixMilliseconds() const {
  int64_t seconds;
  if (utc) {
    seconds = DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
  } else {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving applies on that date.
    tm.tm_isdst = -1;
    seconds = static_cast<int64_t>(std::mktime(&tm));
  }
  // Anything below a millisecond is dropped here.
  return seconds * 1000 + ticks / 10000;
}

DateTime DateTime::ToUtc() const {
  if (utc) return *this;
  DateTime t = FromUnixMilliseconds(ToUnixMilliseconds(), false);
  // The trip through milliseconds lost the last four digits of the fraction, so the full value is
  // put back.
  t.ticks = ticks;
  return t;
}

DateTime DateTime::ToLocal() const {
  if (!utc) return *this;
  DateTime t = FromUnixMilliseconds(ToUnixMilliseconds(), true);
  t.ticks = ticks;
  return t;
}

bool DateTime::IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DateTime::DaysInMonth(int y, int m) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12) return 0;
  return m == 2 && IsLeapYear(y) ? 29 : days[m - 1];
}

bool DateTime::TryParseDate(std::string_view text, DateTime& out) {
  // The length is checked first, so the fixed positions read below all exist.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  auto number = [&](size_t at, size_t len, int& v) {
    v = 0;
    for (size_t i = at; i < at + len; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      v = v * 10 + (text[i] - '0');
    }
    return true;
  };
  int y, m, d;
  if (!number(0, 4, y) || !number(5, 2, m) || !number(8, 2, d)) return false;
  // The day check knows leap years: 2023-02-29 fails because DaysInMonth gives 28. Year 0000 is
  // refused as well.
  if (y < 1 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return false;
  out = DateTime{y, m, d, 0, 0, 0, 0, false};
  return true;
}

int64_t DateTime::DayNumber() const { return DaysFromCivil(year, month, day) - DaysFromCivil(1, 1, 1); }

DateTime DateTime::AddDays(int days) const {
  DateTime t = *this;
  // Going through the day count carries over month and year ends: 31 January plus 1 is 1 February.
  CivilFromDays(DaysFromCivil(year, month, day) + days, t.year, t.month, t.day);
  return t;
}

int DateTime::DayOfWeek() const {
  int64_t days = DaysFromCivil(year, month, day);  // 1970-01-01 was a Thursday
  // days % 7 lies in -6..6, and adding 11 makes it positive while placing day 0 on Thursday: 11 %
  // 7 = 4. Day -1 gives 10 % 7 = 3, Wednesday.
  return static_cast<int>(((days % 7) + 11) % 7);
}

int DateTime::DayOfYear() const { return static_cast<int>(DaysFromCivil(year, month, day) - DaysFromCivil(year, 1, 1)) + 1; }

std::string DateTime::Format(std::string_view pattern) const {
  std::string out;
  for (size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    if (c == '\'') {
      size_t end = pattern.find('\'', i + 1);
      // A quote left open takes the rest of the pattern as literal text.
      if (end == std::string_view::npos) end = pattern.size();
      out.append(pattern.substr(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    // The length of a run of one letter picks the form, so the whole run is consumed at once.
    size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c) ++run;
    switch (c) {
      case 'y':
        out += run == 2 ? Pad(year % 100, 2) : Pad(year, static_cast<int>(run < 4 ? 1 : run));
        break;
      case 'M':
        // The name tables are indexed directly, so month must be in 1..12.
        if (run >= 4) out += kMonths[month - 1];
        else if (run == 3) out += std::string(kMonths[month - 1], 3);
        else out += Pad(month, static_cast<int>(run));
        break;
      case 'd':
        if (run >= 4) out += kDays[DayOfWeek()];
        else if (run == 3) out += std::string(kDays[DayOfWeek()], 3);
        else out += Pad(day, static_cast<int>(run));
        break;
      case 'H': out += Pad(hour, static_cast<int>(run > 2 ? 2 : run)); break;
      case 'm': out += Pad(minute, static_cast<int>(run > 2 ? 2 : run)); break;
      case 's': out += Pad(second, static_cast<int>(run > 2 ? 2 : run)); break;
      case 'f': {
        const size_t digits = run > 7 ? 7 : run;
        // The fraction is cut, not rounded: ticks 1234567 with "fff" gives "123". Padding to seven
        // digits first keeps leading zeros, so ticks 50000 gives "005".
        out += Pad(ticks, 7).substr(0, digits);
        break;
      }
      default: out.append(run, c); break;
    }
    i += run;
  }
  return out;
}

std::string DateTime::ToIso8601() const { return ToUtc().Format("yyyy-MM-ddTHH:mm:ss.fffffffZ"); }

}  // namespace Engine

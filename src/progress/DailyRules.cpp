/*
 * Turns a date string into the day's tasks, room challenge and week key, and the week key into a
 * theme, without any stored state. The picks hash a prefixed date and step the hash through Next,
 * so changing a prefix, the hash or the step changes the picks for existing dates. Date helpers
 * report unparseable text by an empty string or false, while Parse throws on an unusable record.
 */
#include "progress/DailyRules.h"

#include <cstdio>

#include "engine/core/DateTime.h"
#include "progress/RecordFiles.h"
#include "progress/keys/DiscoveryRules.h"

namespace Kestrum2D {

namespace {

// Calls f with each UTF-16 code unit of UTF-8 text; a malformed byte stands for itself.
template <class F>
void ForEachUtf16Unit(std::string_view s, F f) {
  // Each branch moves i itself: one byte after a malformed sequence, the whole sequence otherwise.
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    std::uint32_t cp = extra == 3 ? c & 0x07u : extra == 2 ? c & 0x0Fu : extra == 1 ? c & 0x1Fu : c;
    bool ok = c < 0x80 || extra > 0;
    for (int k = 1; ok && k <= extra; ++k) {
      // Past the end n is 0, which fails the continuation test below, so a cut-off sequence counts
      // as malformed.
      const unsigned char n = i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0;
      ok = (n & 0xC0u) == 0x80u;
      cp = (cp << 6) | (n & 0x3Fu);
    }
    if (!ok) {
      f(static_cast<std::uint16_t>(c));
      ++i;
      continue;
    }
    i += static_cast<std::size_t>(extra) + 1;
    if (cp >= 0x10000u) {
      // U+1F600 leaves 0xF600 here and becomes the units 0xD83D and 0xDE00.
      cp -= 0x10000u;
      f(static_cast<std::uint16_t>(0xD800u + (cp >> 10)));
      f(static_cast<std::uint16_t>(0xDC00u + (cp & 0x3FFu)));
    } else {
      f(static_cast<std::uint16_t>(cp));
    }
  }
}

bool ParseDay(std::string_view day, Engine::DateTime& out) { return Engine::DateTime::TryParseDate(day, out); }

// Week number of a date by the Monday-started rule, before any year correction.
int WeekNumber(const Engine::DateTime& date) {
  const int d = date.DayOfYear() - 1;
  const int j = ((date.DayOfWeek() - d % 7) % 7 + 7) % 7;  // weekday of 1 January
  // Days from 1 January to the Monday that starts week 1: a Thursday gives 4, turned into -3,
  // while a Friday keeps 3.
  int offset = (1 - j + 14) % 7;
  if (offset != 0 && offset >= 4) offset -= 7;
  // Days before week 1 take the number of last year's 31 December; that date never falls before
  // its own week 1, so the recursion ends after one step.
  if (d - offset >= 0) return (d - offset) / 7 + 1;
  Engine::DateTime lastYear;
  lastYear.year = date.year - 1;
  lastYear.month = 12;
  lastYear.day = 31;
  return WeekNumber(lastYear);
}

}  // namespace

std::uint32_t DailyRules::Hash(std::string_view s) {
  std::uint32_t h = 0x811C9DC5u;
  ForEachUtf16Unit(s, [&h](std::uint16_t unit) {
    h ^= unit;
    h *= 16777619u;
  });
  return h;
}

std::uint32_t DailyRules::Next(std::uint32_t h) {
  h ^= h << 13;
  h ^= h >> 17;
  h ^= h << 5;
  return h;
}

std::array<std::int32_t, DailyRules::Tasks> DailyRules::Pick(std::string_view day) {
  std::uint32_t h = Hash(std::string("zentrel-daily-") + std::string(day));
  std::array<std::int32_t, Tasks> picked{};
  int held = 0;
  while (held < Tasks) {
    h = Next(h);
    const auto v = static_cast<std::int32_t>(h % PoolSize);
    bool seen = false;
    // Only filled slots are compared; the others hold 0 and would make pool row 0 look taken.
    for (int k = 0; k < held; ++k) seen |= picked[static_cast<std::size_t>(k)] == v;
    if (!seen) picked[static_cast<std::size_t>(held++)] = v;
  }
  return picked;
}

std::int32_t DailyRules::ChallengeOfDay(std::string_view day, const std::vector<std::int32_t>& eligible) {
  // Returns before the remainder by size, which would divide by zero; 0 is also a valid level id.
  if (eligible.empty()) return 0;
  const std::uint32_t h = Next(Hash(std::string("zentrel-challenge-") + std::string(day)));
  return eligible[h % static_cast<std::uint32_t>(eligible.size())];
}

std::string DailyRules::WeekKey(std::string_view day) {
  Engine::DateTime date;
  if (!ParseDay(day, date)) return "";
  const int w = WeekNumber(date);
  // 1 January 2027 falls in week 53 of the year before, so its key is 2026-W53.
  const int y = date.month == 1 && w > 50 ? date.year - 1 : date.year;
  char text[24];
  std::snprintf(text, sizeof text, "%d-W%02d", y, w);
  return text;
}

std::int32_t DailyRules::WeekTheme(std::string_view key) {
  // Unsigned arithmetic wraps as the signed hash is meant to.
  std::uint32_t h = 0;
  ForEachUtf16Unit(key, [&h](std::uint16_t unit) { h = h * 31u + unit; });
  // abs() leaves the most negative value as it is, and its remainder by 4 is 0.
  if (h == 0x80000000u) return 0;
  // A hash of 0xFFFFFFFB stands for -5, so the magnitude is 5 and the theme 1.
  const std::uint32_t magnitude = (h & 0x80000000u) != 0 ? 0u - h : h;
  return static_cast<std::int32_t>(magnitude % NormalWeekThemes);
}

bool DailyRules::DaysBetween(std::string_view a, std::string_view b, std::int64_t& days) {
  Engine::DateTime da, db;
  if (!ParseDay(a, da) || !ParseDay(b, db)) return false;
  days = db.DayNumber() - da.DayNumber();
  return true;
}

bool DailyRules::IsYesterday(std::string_view earlier, std::string_view today) {
  std::int64_t days = 0;
  return DaysBetween(earlier, today, days) && days == 1;
}

std::string DailyRules::DayBefore(std::string_view day) {
  Engine::DateTime date;
  if (!ParseDay(day, date)) return "";
  return date.AddDays(-1).Format("yyyy-MM-dd");
}

DailySave DailyRules::Parse(const std::string& json) {
  Engine::JsonValue j = Engine::Json::Parse(json);
  if (!j.is_object() || !j.contains("progress")) throw InvalidDailyLabError("Invalid daily lab");
  DailySave save;
  Engine::Json::FromJson(j, save);
  if (save.version <= 0 || save.streak < 0 || save.stars < 0) throw InvalidDailyLabError("Invalid daily lab");
  // Runs at every version, whereas the discovery book migrates its keys only at version 1 or
  // below.
  for (std::int32_t& key : save.hints)
    key = static_cast<std::int32_t>(DiscoveryRules::MigrateKey(static_cast<std::uint32_t>(key)));
  return save;
}

bool DailyRules::HasFutureVersion(const std::string& json) { return ReadsAsNewerVersion<DailySave>(json); }

}  // namespace Kestrum2D

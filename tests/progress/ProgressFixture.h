/*
 * Wires a profile, pass, book and lab together over one in-memory disk, so a test can drive them
 * and then read back what they did. Each signal ends up in a plain member: toast codes, event
 * lines, notes and a sparkle count. The two capture flags are handed out by address, so a test can
 * flip them at any moment.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "progress/DailyLab.h"
#include "progress/DiscoveryBook.h"
#include "progress/MemoryFiles.h"
#include "progress/PlayerProfile.h"
#include "progress/ProgressSignals.h"
#include "progress/SeasonPass.h"

namespace Kestrum2D {

// A profile and book on files in memory, with the signals they send recorded and the local
// clock set to a chosen day.
struct ProgressFixture {
  MemoryFiles disk;
  PlayerProfile profile;
  ProgressSignals signals;
  // Members are built in declaration order, so profile and signals exist before pass, book and lab
  // take references to them.
  SeasonPass pass{profile, signals};
  DiscoveryBook book{pass, signals};
  DailyLab lab{profile, book, pass, signals};
  std::vector<int> toasts;
  std::vector<std::string> events, notes;
  int sparkles = 0;
  bool capture = false, toastCapture = false;

  ProgressFixture() {
    profile.path = "root/UserData/daily-lab.json";
    profile.files = disk.Hooks<DailySave>();
    profile.reviewCapture = &capture;
    book.path = "root/UserData/discoveries.json";
    book.files = disk.Hooks<DiscoverySave>();
    signals.toast = [this](int code) { toasts.push_back(code); };
    signals.toastsWaiting = [this] { return toasts.size(); };
    signals.track = [this](const std::string& e, const ProgressSignals::Params& params) {
      std::string line = e;
      // Parameters follow the name in their own order, as in "pass_claim tier=1 premium=0".
      for (const auto& [k, v] : params) line += " " + k + "=" + std::to_string(v);
      events.push_back(line);
    };
    signals.note = [this](const std::string& text) { notes.push_back(text); };
    signals.sparkle = [this] { ++sparkles; };
    signals.reviewCapture = &capture;
    signals.toastCapture = &toastCapture;
  }
  // The clock override is static and would outlive the fixture, carrying the chosen day into the
  // next test.
  ~ProgressFixture() { Engine::DateTime::SetClockForTests(std::nullopt); }

  // Local noon of the day.
  static void SetDay(const std::string& day) {
    Engine::DateTime d;
    if (!Engine::DateTime::TryParseDate(day, d)) throw std::invalid_argument(day);
    d.hour = 12;
    Engine::DateTime::SetClockForTests(d.ToUnixMilliseconds());
  }
  bool Toasted(int code) const {
    for (int t : toasts)
      if (t == code) return true;
    return false;
  }
};

}  // namespace Kestrum2D

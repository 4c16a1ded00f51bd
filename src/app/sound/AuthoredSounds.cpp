/*
 * Builds sound clips from formulas when no resource file supplies them. Load takes a file if there
 * is one, then a clip made earlier, and only then calls Synthesize, which picks a recipe from the
 * path prefix and the name after it. Recipes render one sample at a time through Render or Loop,
 * or stamp notes into a buffer for music, and are then scaled to a fixed peak. Noise generators
 * have fixed seeds and are local to each call, so the samples depend on the path alone; the cache
 * in Load is the state that calls share, and a mutex guards it.
 */
#include "app/sound/AuthoredSounds.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <string>

#include "app/sound/SoundSynth.h"
#include "engine/audio/AudioClip.h"

namespace Kestrum2D {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr int Rate = SoundSynth::Rate;

using Samples = std::vector<float>;

// Rounds to the nearest sample rather than cutting off, so a product that lands just below a whole
// number does not lose a sample.
int Length(double seconds) { return static_cast<int>(std::lround(seconds * Rate)); }

// Scales to the given peak (nothing for silence).
void Normalize(Samples& s, float peak) {
  float m = 0;
  for (float v : s) m = std::max(m, std::fabs(v));
  // An all-zero or empty buffer has no peak; returning here avoids a division by zero and lets
  // ToyLoop pass an empty result through for an unknown name.
  if (m <= 0) return;
  for (float& v : s) v *= peak / m;
}

// A loop of `seconds` whose end runs smoothly into its start: the recipe is rendered a little
// longer and the overhang is faded into the head.
template <class F>
Samples Loop(double seconds, F sample) {
  // The overhang is rendered in the same pass as the body, so filter and noise state run on
  // through sample n instead of starting afresh.
  const int n = Length(seconds), fade = Length(0.08);
  Samples s(static_cast<size_t>(n + fade));
  for (int i = 0; i < n + fade; ++i) s[i] = static_cast<float>(sample(i, static_cast<double>(i) / Rate));
  for (int i = 0; i < fade; ++i) {
    const float w = static_cast<float>(i) / fade;
    // At i = 0 the weight is 0 and the head is exactly s[n], the sample that follows s[n - 1], so
    // the wrap has no jump. Halfway through the fade both parts count half. Tones that make whole
    // cycles in the loop are the same in both parts and pass unchanged.
    s[i] = s[i] * w + s[n + i] * (1 - w);
  }
  s.resize(static_cast<size_t>(n));
  return s;
}

// Calls sample(i, t) once for each sample in rising order. Recipes depend on that order, because
// their lambdas carry noise, filter and phase state from one call to the next.
template <class F>
Samples Render(double seconds, F sample) {
  const int n = Length(seconds);
  Samples s(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) s[i] = static_cast<float>(sample(i, static_cast<double>(i) / Rate));
  return s;
}

// A plucked note: quick attack, exponential decay, silent at its end.
double Note(double t, double f, double length, double decay) {
  if (t < 0 || t >= length) return 0;
  const double attack = std::min(1.0, t / 0.006);
  const double tail = std::min(1.0, (length - t) / 0.02);
  // The second term is the octave above at a quarter of the strength. StampNote repeats this mix
  // and the same attack and tail times, so a change to the timbre belongs in both.
  return attack * tail * std::exp(-decay * t) * (std::sin(2 * Pi * f * t) + 0.25 * std::sin(4 * Pi * f * t));
}

// Notes one after another: {frequency, start, length}.
struct Tone {
  double f, start, length;
};

// Tones may overlap and are summed. `decay` is the rate per second shared by every tone, and the
// final scaling sets the loudness whatever the number of notes.
Samples Melody(std::initializer_list<Tone> tones, double decay, float peak) {
  double end = 0;
  // The buffer ends with the tone that stops last, not the one listed last: for the success cue
  // that is 0.24 + 0.45 = 0.69 s.
  for (const Tone& t : tones) end = std::max(end, t.start + t.length);
  Samples s = Render(end, [&](int, double t) {
    double v = 0;
    for (const Tone& n : tones) v += Note(t - n.start, n.f, n.length, decay);
    return v;
  });
  Normalize(s, peak);
  return s;
}

// A glide from f0 to f1 under a half-sine envelope, which is zero at the start and falls back to
// zero at the end, so neither edge clicks.
Samples Sweep(double f0, double f1, double seconds, float peak) {
  double phase = 0;
  Samples s = Render(seconds, [&](int, double t) {
    const double f = f0 + (f1 - f0) * t / seconds;
    // The phase is summed step by step because the frequency changes. Using sin(2 * Pi * f * t)
    // with a moving f would overshoot: a sweep from 500 to 900 would end near 1300 Hz.
    phase += 2 * Pi * f / Rate;
    return std::sin(Pi * t / seconds) * std::sin(phase);
  });
  Normalize(s, peak);
  return s;
}

// Impacts: a noise burst over a few decaying partials, one recipe per kind, varied by n.
Samples Impact(int kind, int variant) {
  // Variants stay below 16, so each pair of kind and variant gets its own seed, and the same pair
  // gives the same samples on every run.
  SynthNoise noise(0x5EED0000u + static_cast<std::uint32_t>(kind * 16 + variant));
  // Variants 0, 1 and 2 give factors 0.94, 1 and 1.06, shifting all the partials of a recipe
  // together.
  const double detune = 1 + 0.06 * (variant - 1);
  double n = 0, prev = 0;
  Samples s;
  switch (kind) {
    case 0:  // metal crash: ringing inharmonic partials and a hard noise hit
      s = Render(0.55, [&](int, double t) {
        const double r = noise.Next16();
        const double ring = std::sin(2 * Pi * 410 * detune * t) + 0.7 * std::sin(2 * Pi * 1130 * detune * t) +
                            0.45 * std::sin(2 * Pi * 2270 * detune * t);
        // The noise dies away at rate 22 and the ring at 6, so the hit comes first and the ringing
        // is left over.
        return std::exp(-22 * t) * r * 0.9 + std::exp(-6 * t) * ring * 0.22;
      });
      break;
    case 1:  // glass break: bright, high partials with shimmer
      s = Render(0.45, [&](int, double t) {
        const double r = noise.Next16();
        // The difference between neighbouring noise samples weakens the lows and keeps the highs;
        // `prev` must be updated after it is read.
        const double bright = r - prev;
        prev = r;
        const double ring = std::sin(2 * Pi * 2100 * detune * t) + std::sin(2 * Pi * 3400 * detune * t) +
                            0.6 * std::sin(2 * Pi * 5200 * detune * t);
        return std::exp(-16 * t) * bright * 0.5 + std::exp(-9 * t) * ring * 0.18 * (0.6 + 0.4 * std::fabs(r));
      });
      break;
    case 2:  // wood fracture: dull knock with splintering crackle
      s = Render(0.35, [&](int, double t) {
        const double r = noise.Next16();
        // A one-pole low-pass: each output keeps 0.6 of the last one, which dulls the noise. The
        // raw r is still used below for the crackle.
        n = 0.6 * n + 0.4 * r;
        const double crackle = std::fabs(r) > 0.93 ? r : 0;
        return std::exp(-25 * t) * std::sin(2 * Pi * 180 * detune * t) * 0.6 + std::exp(-12 * t) * n * 0.5 +
               std::exp(-8 * t) * crackle * 0.4;
      });
      break;
    default: {  // thud: a low body falling in pitch
      double phase = 0;
      s = Render(0.3, [&](int, double t) {
        const double r = noise.Next16();
        n = 0.9 * n + 0.1 * r;
        // The pitch falls by 30 Hz per second, from 70 to 61 Hz over the 0.3 s for the middle
        // variant, so the phase has to be accumulated here as well.
        phase += 2 * Pi * (70 * detune - 30 * t) / Rate;
        return std::min(1.0, t / 0.003) * std::exp(-14 * t) * (std::sin(phase) * 0.8 + n * 0.9);
      });
      break;
    }
  }
  Normalize(s, 0.8f);
  return s;
}

// Nine short high pings about 0.05 s apart, with start and pitch jittered by a fixed-seed
// generator.
Samples Sparkle() {
  SynthNoise noise(7741);
  struct Ping {
    double start, f;
  };
  std::vector<Ping> pings;
  // Braced initializers are evaluated left to right, so the start takes the first noise value and
  // the pitch the second. Swapping the fields would change the sound.
  for (int k = 0; k < 9; ++k) pings.push_back({k * 0.05 + 0.02 * (noise.Next16() + 1), 2200 + 900 * (noise.Next16() + 1)});
  Samples s = Render(0.7, [&](int, double t) {
    double v = 0;
    for (const Ping& p : pings) v += Note(t - p.start, p.f, 0.2, 24);
    return v;
  });
  Normalize(s, 0.6f);
  return s;
}

// Two noise bursts, at 0 and at 0.07 s, with silence between 0.025 and 0.07 s. The second is a
// little softer and decays more slowly.
Samples Snap() {
  SynthNoise noise(5151);
  Samples s = Render(0.16, [&](int, double t) {
    const double r = noise.Next16();
    const double a = t < 0.025 ? std::exp(-120 * t) : 0;
    const double b = t >= 0.07 ? std::exp(-90 * (t - 0.07)) : 0;
    return (a + 0.8 * b) * r;
  });
  Normalize(s, 0.7f);
  return s;
}

// Adds a plucked note (as `Note`) into s from sample `start`, with rotating phasors and a
// decay factor in place of a sine and an exponential per sample.
void StampNote(Samples& s, int start, double f, double length, double decay, double amp) {
  // Clips the note to what is left of the buffer. A start at or past the end gives a count of zero
  // or less, and nothing is written.
  const int n = std::min(static_cast<int>(s.size()) - start, static_cast<int>(length * Rate));
  // Each sample turns the pair (c, sn) by the angle w and multiplies the envelope by q, so the
  // costly functions run once per note.
  const double w = 2 * Pi * f / Rate, cw = std::cos(w), sw = std::sin(w), q = std::exp(-decay / Rate);
  double c = 1, sn = 0, e = amp;
  for (int k = 0; k < n; ++k) {
    const double t = static_cast<double>(k) / Rate;
    const double shape = std::min({1.0, t / 0.006, (length - t) / 0.02});
    // 2 * sn * c is the sine of the double angle, which gives the octave partial of Note without a
    // second phasor.
    s[start + k] += static_cast<float>(shape * e * (sn + 0.25 * 2 * sn * c));
    // The new cosine waits in c2 because the sine update on the next line still needs the old one.
    const double c2 = c * cw - sn * sw;
    sn = sn * cw + c * sw;
    c = c2;
    e *= q;
  }
}

// A held chord from sample `start`, faded in and out over 0.05 s.
void StampPad(Samples& s, int start, int count, const double (&chord)[3], double amp) {
  // There is no clipping here: the caller must keep start + count within the buffer. Music does,
  // as its last pad ends exactly on the last sample.
  const int fade = Length(0.05);
  for (double f : chord) {
    const double w = 2 * Pi * f / Rate, cw = std::cos(w), sw = std::sin(w);
    // The phase is taken from the buffer's start, not the pad's, so a pitch shared by two
    // neighbouring chords carries on in phase across the change.
    double c = std::cos(w * start), sn = std::sin(w * start);
    for (int k = 0; k < count; ++k) {
      const double shape = std::min({1.0, static_cast<double>(k) / fade, static_cast<double>(count - k) / fade});
      s[start + k] += static_cast<float>(amp * shape * sn);
      const double c2 = c * cw - sn * sw;
      sn = sn * cw + c * sw;
      c = c2;
    }
  }
}

// Music: four chords of two bars each. Every note ends inside the loop and the pad fades at
// each chord change, so the loop closes on the beat without a seam.
Samples Music(bool chill) {
  static constexpr double Lab[4][3] = {{261.63, 329.63, 392.0}, {220.0, 261.63, 329.63},
                                       {174.61, 220.0, 261.63}, {196.0, 246.94, 293.66}};
  static constexpr double Chill[4][3] = {{220.0, 261.63, 329.63}, {174.61, 220.0, 261.63},
                                         {130.81, 164.81, 196.0}, {146.83, 174.61, 220.0}};
  const auto& chords = chill ? Chill : Lab;
  const double beat = chill ? 0.75 : 0.5;  // 80 and 120 beats a minute
  constexpr int beatsPerChord = 8, beats = 4 * beatsPerChord;
  // Every position is a multiple of this whole number of samples, so rounding cannot build up and
  // the buffer length matches the beat grid exactly.
  const int beatSamples = Length(beat);
  Samples s(static_cast<size_t>(beats * beatSamples));  // 16 s and 24 s
  for (int b = 0; b < beats; ++b) {
    const auto& chord = chords[b / beatsPerChord];
    const int at = b * beatSamples;
    // Bass on every other beat, an arpeggio note on every beat, a pad under each chord.
    if (b % 2 == 0) StampNote(s, at, chord[0] / 2, beat * 1.9, 3, 0.5);
    // b % 3 runs on across chord changes: beat 8, the first of the second chord, plays that
    // chord's third note. The lab track plays its arpeggio an octave higher.
    StampNote(s, at, chord[b % 3] * (chill ? 1 : 2), beat * 0.95, chill ? 3 : 6, 0.35);
    if (b % beatsPerChord == 0) StampPad(s, at, beatsPerChord * beatSamples, chord, 0.06);
  }
  Normalize(s, 0.7f);
  return s;
}

// The looping effects by name. An unknown name matches no branch and gives an empty buffer, which
// Load turns into a null clip.
Samples ToyLoop(std::string_view name) {
  // An FNV-1a hash of the name seeds the noise, so each loop has its own repeatable sequence.
  std::uint32_t seed = 2166136261u;
  for (char c : name) seed = (seed ^ static_cast<unsigned char>(c)) * 16777619u;
  SynthNoise noise(seed);
  double n = 0, m = 0, prev = 0;
  Samples s;
  if (name == "loop_water") {
    s = Loop(2, [&](int, double t) {
      const double r = noise.Next16();
      n = 0.55 * n + 0.45 * r;
      m = 0.97 * m + 0.03 * r;
      return n * (0.7 + 0.3 * std::sin(2 * Pi * 3 * t)) + m * 2;
    });
  } else if (name == "loop_blackhole") {
    // The tones make whole cycles in 2 s (82 and 123, and one of the wobble), so the crossfade in
    // Loop leaves them intact. Keep this when changing a frequency or a length.
    s = Loop(2, [&](int, double t) {
      const double r = noise.Next16();
      n = 0.985 * n + 0.015 * r;
      const double wob = 1 + 0.3 * std::sin(2 * Pi * 0.5 * t);
      return std::sin(2 * Pi * 41 * t) * 0.5 * wob + std::sin(2 * Pi * 61.5 * t) * 0.3 + n * 6;
    });
  } else if (name == "loop_fuse") {
    s = Loop(1, [&](int, double) {
      const double r = noise.Next16();
      const double hiss = r - prev;
      prev = r;
      const double spark = std::fabs(r) > 0.97 ? r : 0;
      return hiss * 0.35 + spark * 0.8;
    });
  } else if (name == "loop_fan") {
    s = Loop(1, [&](int, double t) {
      const double r = noise.Next16();
      n = 0.85 * n + 0.15 * r;
      return n * (0.6 + 0.4 * std::sin(2 * Pi * 12 * t)) + 0.2 * std::sin(2 * Pi * 96 * t);
    });
  } else if (name == "loop_freeze") {
    s = Loop(2, [&](int, double t) {
      const double r = noise.Next16();
      const double air = r - prev;
      prev = r;
      const double trem = 0.6 + 0.4 * std::sin(2 * Pi * 5 * t);
      return (std::sin(2 * Pi * 1760 * t) + 0.6 * std::sin(2 * Pi * 2637 * t)) * 0.25 * trem + air * 0.12;
    });
  } else if (name == "loop_magnet") {
    s = Loop(1, [&](int, double t) {
      const double hum = std::sin(2 * Pi * 100 * t) + 0.5 * std::sin(2 * Pi * 200 * t) + 0.25 * std::sin(2 * Pi * 300 * t);
      // Adds a short pulse once per hum cycle, while the 100 Hz sine is above 0.9.
      const double buzz = std::sin(2 * Pi * 100 * t) > 0.9 ? 0.3 : 0;
      return hum * 0.4 * (0.85 + 0.15 * std::sin(2 * Pi * 2 * t)) + buzz;
    });
  } else if (name == "paint_fire") {
    s = Loop(1.5, [&](int, double) {
      const double r = noise.Next16();
      n = 0.7 * n + 0.3 * r;
      m = 0.995 * m + 0.005 * r;
      const double pop = std::fabs(r) > 0.985 ? r : 0;
      return n * 0.4 + m * 4 + pop;
    });
  } else if (name == "paint_grain") {
    double grain = 0;
    s = Loop(1, [&](int, double) {
      const double r = noise.Next16();
      // A rare large noise value reopens the gate, which then shrinks by 0.992 per sample and is
      // at half after about 86 samples.
      if (std::fabs(r) > 0.996) grain = 1;
      grain *= 0.992;
      n = 0.5 * n + 0.5 * r;
      return n * grain + 0.05 * r;
    });
  } else if (name == "paint_liquid") {
    double bubbleAt = -1, bubbleF = 400;
    s = Loop(1.5, [&](int, double t) {
      const double r = noise.Next16();
      // Starts are kept more than 0.05 s apart. bubbleAt begins at -1, so the first bubble may
      // come at once. Each start draws one extra noise value for its pitch.
      if (std::fabs(r) > 0.9993 && t - bubbleAt > 0.05) {
        bubbleAt = t;
        bubbleF = 300 + 500 * std::fabs(noise.Next16());
      }
      m = 0.99 * m + 0.01 * r;
      const double dt = t - bubbleAt;
      // The factor 1 + 6 * dt makes the pitch rise while the bubble fades; the pitch has grown by
      // about 1.7 times when it ends at 0.06 s.
      const double bubble = bubbleAt >= 0 && dt < 0.06 ? std::exp(-50 * dt) * std::sin(2 * Pi * bubbleF * (1 + 6 * dt) * dt) : 0;
      return bubble * 0.8 + m * 3;
    });
  }
  Normalize(s, 0.7f);
  return s;
}

constexpr std::string_view Impacts = "Audio/VorlisRebuild/";
constexpr std::string_view Toybox = "Audio/Toybox/";
// The position in this list is the `kind` passed to Impact, so the order must match the cases of
// its switch.
constexpr std::string_view ImpactKinds[4] = {"metalcrash", "glassbreak", "woodfracture", "thud"};

}  // namespace

const std::vector<std::string_view>& AuthoredSounds::Paths() {
  static const std::vector<std::string_view> paths = [] {
    // These strings must outlive the returned views, and the list may not grow once the views are
    // taken, since moving a short string moves its characters.
    static std::vector<std::string> names;  // the views below point into these
    for (std::string_view kind : ImpactKinds)
      for (int n = 1; n <= 3; ++n) names.push_back(std::string(Impacts) + std::string(kind) + "_" + std::to_string(n));
    names.push_back(std::string(Impacts) + "success");
    names.push_back(std::string(Impacts) + "failure");
    for (const char* name : {"ui_tap", "ui_open", "ui_back", "ui_select", "chain_tick", "snap", "rank_up", "daily_done",
                             "sparkle", "music_lab", "music_chill", "loop_water", "loop_blackhole", "loop_fuse",
                             "loop_fan", "loop_freeze", "paint_fire", "loop_magnet", "paint_grain", "paint_liquid"})
      names.push_back(std::string(Toybox) + name);
    std::vector<std::string_view> views(names.begin(), names.end());
    return views;
  }();
  return paths;
}

std::vector<float> AuthoredSounds::Synthesize(std::string_view path) {
  if (path.starts_with(Impacts)) {
    std::string_view name = path.substr(Impacts.size());
    if (name == "success") return Melody({{523.25, 0, 0.14}, {659.25, 0.12, 0.14}, {783.99, 0.24, 0.45}}, 5, 0.7f);
    if (name == "failure") return Melody({{392.0, 0, 0.22}, {311.13, 0.2, 0.5}}, 4, 0.6f);
    for (int kind = 0; kind < 4; ++kind) {
      std::string_view k = ImpactKinds[kind];
      // Accepts exactly one digit from 1 to 3 after the underscore: "thud_2" gives kind 3, variant
      // 1, while "thud_4" falls through to the empty result.
      if (name.size() == k.size() + 2 && name.starts_with(k) && name[k.size()] == '_' && name.back() >= '1' &&
          name.back() <= '3')
        return Impact(kind, name.back() - '1');
    }
    return {};
  }
  if (!path.starts_with(Toybox)) return {};
  std::string_view name = path.substr(Toybox.size());
  if (name == "ui_tap") return Melody({{1200, 0, 0.05}}, 60, 0.5f);
  if (name == "ui_select") return Melody({{880, 0, 0.05}, {1318.5, 0.04, 0.07}}, 30, 0.5f);
  if (name == "ui_open") return Sweep(500, 900, 0.12, 0.5f);
  if (name == "ui_back") return Sweep(900, 500, 0.12, 0.5f);
  if (name == "chain_tick") return Melody({{1568, 0, 0.06}}, 45, 0.5f);
  if (name == "snap") return Snap();
  if (name == "rank_up") return Melody({{523.25, 0, 0.12}, {659.25, 0.1, 0.12}, {783.99, 0.2, 0.12}, {1046.5, 0.3, 0.4}}, 6, 0.7f);
  if (name == "daily_done") return Melody({{987.77, 0, 0.2}, {1318.5, 0.15, 0.4}}, 8, 0.6f);
  if (name == "sparkle") return Sparkle();
  if (name == "music_lab") return Music(false);
  if (name == "music_chill") return Music(true);
  return ToyLoop(name);
}

std::shared_ptr<const Engine::AudioClip> AuthoredSounds::Load(std::string_view path) {
  // The file lookup runs on every call, before the lock and the cache, so a file takes precedence
  // even over a clip already made.
  if (auto file = Engine::AudioClip::LoadResource(path)) return file;
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const Engine::AudioClip>, std::less<>> made;
  // Held during synthesis too, so two threads asking for the same path cannot both render it; the
  // second waits and finds the entry.
  std::lock_guard lock(mutex);
  if (auto it = made.find(path); it != made.end()) return it->second;
  std::vector<float> samples = Synthesize(path);
  std::shared_ptr<const Engine::AudioClip> clip;
  if (!samples.empty()) {
    std::string_view name = path.substr(path.rfind('/') + 1);
    clip = SoundSynth::Clip(std::string(name), std::move(samples));
  }
  // A null clip is stored as well, so an unknown path is not tried again through Synthesize.
  made.emplace(std::string(path), clip);
  return clip;
}

}  // namespace Kestrum2D

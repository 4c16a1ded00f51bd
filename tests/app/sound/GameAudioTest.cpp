/*
 * Drives GameAudio by hand and reads back either the state of its voices or the samples the mixer
 * produces. Apart from the paint class lookup, the tests go through InitImpactAudio before they
 * play anything. Two clocks run independently: the times a test passes in drive fades, gaps and
 * cooldowns, while the clips themselves move on when Left pulls frames from the mixer. Many ticks
 * can therefore pass without a clip ending, and the checks on busy voices and one-shot counts
 * depend on that.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/sound/GameAudio.h"
#include "app/session/SavedRecords.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/Log.h"
#include "world/AddedMaterials.h"
#include "world/Element.h"

namespace Kestrum2D {
namespace {

namespace fs = std::filesystem;

// A mixer at the clips' own rate, so a sound at pitch 1 comes out sample for sample.
struct GameAudioTest : ::testing::Test {
  void SetUp() override {
    // The process id and the test name together keep test processes that run side by side out of
    // each other's settings files.
    dir = fs::temp_directory_path() /
          ("quillory-audio-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    main = mixer.CreateVoice();
    main->SetVolume(0.22f);
    // The voice has to be set before InitImpactAudio, because the mute read from the settings is
    // applied to it as well. Its volume of 0.22 scales the one-shots played on it.
    audio.sound = main;
  }
  void TearDown() override { fs::remove_all(dir); }

  // Mixes n frames and returns the left channel.
  std::vector<float> Left(int n) {
    // The mixer writes interleaved stereo, two floats per frame, so the left sample of frame i
    // sits at 2 * i. Each call continues where the last one stopped, so successive calls hear
    // successive stretches of time.
    std::vector<float> out(2 * static_cast<size_t>(n));
    mixer.Mix(out.data(), n);
    std::vector<float> left(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) left[i] = out[2 * i];
    return left;
  }
  static void ExpectSamples(const std::vector<float>& got, const Engine::AudioClip* clip, float gain,
                            const std::string& what) {
    // Past the end of the clip, or with a null clip, the wanted sample is 0. Asking for more
    // frames than the clip holds therefore also proves that the sound stops. The assertion leaves
    // this helper at the first wrong sample, but the calling test goes on.
    for (size_t i = 0; i < got.size(); ++i) {
      const float want = clip && i < static_cast<size_t>(clip->Frames()) ? clip->Sample(static_cast<int>(i), 0) * gain : 0;
      ASSERT_NEAR(got[i], want, 1e-6f) << what << " at sample " << i;
    }
  }
  std::string SettingsFile() const { return (dir / "audio-settings.json").string(); }
  GameAudio::ToyboxFrame Play(float frameTime) {
    GameAudio::ToyboxFrame f;
    // Moves the shared clock and stores the result in the frame, so now and frameTime agree. With
    // the centre at 160 and a half-width of 100, a toy at x 310 is 1.5 half-widths away.
    f.now = now += frameTime;
    f.frameTime = frameTime;
    f.viewCenterX = 160;
    f.halfX = 100;
    return f;
  }

  Engine::LogCapture log;
  fs::path dir;
  // Must stay above audio, which is constructed from it: members are built in the order they are
  // declared and destroyed in reverse.
  Engine::AudioMixer mixer{22050};
  Engine::AudioVoice* main = nullptr;
  GameAudio audio{mixer};
  float now = 10;
};

TEST_F(GameAudioTest, VoicesHaveTheirPrioritiesVolumesAndPitches) {
  audio.InitImpactAudio("");
  audio.InitToyboxAudio();
  for (auto* v : audio.impactVoices) {
    EXPECT_EQ(v->Priority(), 128);
    EXPECT_FALSE(v->Loop());
    EXPECT_FALSE(v->IsPlaying());
  }
  for (int i = 0; i < GameAudio::ToyLoops; ++i) {
    EXPECT_EQ(audio.toyVoices[i]->Priority(), 96);
    EXPECT_TRUE(audio.toyVoices[i]->Loop());
    EXPECT_EQ(audio.toyVoices[i]->Volume(), 0);
    // Loop i belongs to species 163 + i, so the one slowed loop, 5, is the flamethrower of species
    // 168.
    EXPECT_FLOAT_EQ(audio.toyVoices[i]->Pitch(), i == 5 ? 0.9f : 1.0f);
    EXPECT_NE(audio.toyLoopClips[i], nullptr);
  }
  EXPECT_EQ(audio.paintVoice->Priority(), 96);
  EXPECT_EQ(audio.uiVoice->Priority(), 48);
  EXPECT_EQ(audio.uiVoice->Volume(), 1);
  EXPECT_FALSE(audio.uiVoice->Loop());
  EXPECT_EQ(audio.musicVoice->Priority(), 32);
  EXPECT_TRUE(audio.musicVoice->Loop());
  for (const auto& kind : audio.impactClips)
    for (const auto& clip : kind) EXPECT_NE(clip, nullptr);
  EXPECT_NE(audio.challengeSuccessClip, nullptr);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0) << "every named clip exists";
}

TEST_F(GameAudioTest, ImpactsOfAFrameBecomeAtMostThreeSoundsByStrength) {
  audio.InitImpactAudio("");
  // Three crashes share category 0 and only the strongest counts.
  audio.ClearImpactCandidates();
  audio.CollectImpactSound("crash", 0.3f, 0);
  // Metal falls in the same category as crash. Its 0.5 beats 0.3 and 0.2, and the pan is then
  // taken from its own x of 210, not from the crashes at 0.
  audio.CollectImpactSound("metal", 0.5f, 210);
  audio.CollectImpactSound("crash", 0.2f, 0);
  audio.CollectImpactSound("glass", 0.4f, 400);
  audio.CollectImpactSound("fall", 0.2f, 100);
  EXPECT_EQ(audio.PlayImpacts(1, 160, 100), 3);
  struct Want {
    int category;
    float strength, pan;
  };
  // Sorted by falling strength. Pan is the distance from the centre in half-widths, held to 0.75:
  // metal gives (210 - 160) / 100 = 0.5, glass would give 2.4 and is cut to 0.75, and the fall
  // gives -0.6.
  const Want order[] = {{0, 0.5f, 0.5f}, {1, 0.4f, 0.75f}, {3, 0.2f, -0.6f}};
  for (int i = 0; i < 3; ++i) {
    auto* v = audio.impactVoices[i];
    EXPECT_TRUE(v->IsPlaying());
    EXPECT_EQ(v->Clip(), audio.impactClips[order[i].category][0]) << i;
    // The square root lifts weak impacts: strength 0.5 gives 0.707 * 0.26 + 0.1, about 0.284, and
    // nothing that passes the threshold is quieter than 0.1.
    EXPECT_FLOAT_EQ(v->Volume(), std::sqrt(order[i].strength) * 0.26f + 0.1f) << i;
    EXPECT_FLOAT_EQ(v->Pan(), order[i].pan) << i;
    EXPECT_FLOAT_EQ(v->Pitch(), 1 - 0.027f) << i;
  }
  EXPECT_FALSE(audio.impactVoices[3]->IsPlaying());
  EXPECT_FLOAT_EQ(audio.nextImpactFrame, 1.055f);

  // Nothing starts before 0.055 s; crashes cool down 0.075 s, thuds 0.13 s; variants turn.
  audio.ClearImpactCandidates();
  audio.CollectImpactSound("wood", 0.9f, 160);
  // The gap since the sounds at 1 ends at 1.055, so 1.05 is too early. The wood is not lost: it
  // stays a candidate and sounds in the next call without being collected again.
  EXPECT_EQ(audio.PlayImpacts(1.05f, 160, 100), 0);
  audio.CollectImpactSound("crash", 0.9f, 160);
  // Body and fall are both thuds, so the fall heard at 1 keeps this one silent until 1.13. The
  // crash category is free again at 1.075.
  audio.CollectImpactSound("body", 0.9f, 160);
  EXPECT_EQ(audio.PlayImpacts(1.06f, 160, 100), 1);  // the wood: the others cool down
  EXPECT_EQ(audio.impactVoices[3]->Clip(), audio.impactClips[2][0]);
  audio.ClearImpactCandidates();
  audio.CollectImpactSound("crash", 0.9f, 160);
  audio.CollectImpactSound("body", 0.9f, 160);
  // The gap after the wood ends at 1.06 + 0.055 = 1.115, so 1.12 is late enough. The crash has
  // cooled down, the thud has not. This second crash takes the next variant, which plays at pitch
  // 1 where the first had 0.973.
  EXPECT_EQ(audio.PlayImpacts(1.12f, 160, 100), 1);
  EXPECT_EQ(audio.impactVoices[4]->Clip(), audio.impactClips[0][1]);
  EXPECT_FLOAT_EQ(audio.impactVoices[4]->Pitch(), 1);

  // Equal strengths: the crash before the thud. The threshold is strict.
  GameAudio fresh(mixer);
  fresh.InitImpactAudio("");
  fresh.CollectImpactSound("body", 0.6f, 0);
  fresh.CollectImpactSound("crash", 0.6f, 0);
  // Exactly 0.035 is refused and 0.0351 is accepted, at a volume of 0.1873 * 0.26 + 0.1 = 0.1487.
  fresh.CollectImpactSound("glass", 0.035f, 0);
  fresh.CollectImpactSound("wood", 0.0351f, 0);
  EXPECT_EQ(fresh.PlayImpacts(1, 0, 100), 3);
  EXPECT_EQ(fresh.impactVoices[0]->Clip(), fresh.impactClips[0][0]);
  EXPECT_EQ(fresh.impactVoices[1]->Clip(), fresh.impactClips[3][0]);
  EXPECT_EQ(fresh.impactVoices[2]->Clip(), fresh.impactClips[2][0]);
  EXPECT_NEAR(fresh.impactVoices[2]->Volume(), 0.1487f, 1e-4f);
  // Four categories: the weakest is dropped and does not carry over.
  fresh.ClearImpactCandidates();
  // Time 5 lies beyond all gaps and cooldowns, so the 0 can come only from the cleared candidates.
  EXPECT_EQ(fresh.PlayImpacts(5, 0, 100), 0);
}

TEST_F(GameAudioTest, BusyVoicesDropImpactsWhileACueTakesTheQuietest) {
  audio.InitImpactAudio("");
  const auto clip = audio.impactClips[0][0];
  // Six sounds fill the voices, and as nothing is mixed in between, none of them ends. The
  // quietest gain, 0.2, appears at 2 and at 5 to show how a tie is settled.
  const float gains[] = {0.5f, 0.3f, 0.2f, 0.4f, 0.6f, 0.2f};
  for (float g : gains) ASSERT_TRUE(audio.PlayAuthoredClip(clip, g, 0, 1, false));
  // An ordinary impact is refused while the voices are busy, however loud it is. The last argument
  // marks a cue, which may replace a playing sound and raises the voice from priority 128 to 96.
  EXPECT_FALSE(audio.PlayAuthoredClip(clip, 0.9f, 0, 1, false));
  EXPECT_TRUE(audio.PlayAuthoredClip(audio.challengeSuccessClip, 0.25f, 0, 1, true));
  EXPECT_EQ(audio.impactVoices[2]->Clip(), audio.challengeSuccessClip) << "first of the quietest";
  EXPECT_EQ(audio.impactVoices[2]->Priority(), 96);
  EXPECT_EQ(audio.impactVoices[5]->Clip(), clip);
  EXPECT_FALSE(audio.PlayAuthoredClip(nullptr, 1, 0, 1, true));
}

TEST_F(GameAudioTest, SoundsComeOutOfTheMixerAtTheirGains) {
  audio.InitImpactAudio("");
  audio.MakeSynthesizedClips();
  audio.InitToyboxAudio();
  audio.musicEnabled = false;
  // An impact at pitch 1 and pan 0 is its clip times its gain.
  audio.PlayAuthoredClip(audio.impactClips[3][1], 0.3f, 0, 1, false);
  // Each stretch mixed here has to outlast its clip, or the tail would add to the samples of the
  // next comparison.
  ExpectSamples(Left(8000), audio.impactClips[3][1].get(), 0.3f, "thud");
  // The chime on the main voice: 0.55 of the voice's 0.22.
  audio.PlayDiscoveryChime();
  ExpectSamples(Left(9400), audio.discoveryChime.get(), 0.55f * 0.22f, "chime");
  auto snap = audio.ToyboxClip("snap");
  EXPECT_TRUE(audio.PlayCue(snap, 0.5f));
  ExpectSamples(Left(4000), snap.get(), 0.5f, "cue");

  // Sound off: cues and the chime do nothing; the main voice is muted, its one-shots unheard.
  audio.SetSoundEnabled(false);
  EXPECT_FALSE(audio.PlayCue(snap, 0.5f));
  audio.PlayDiscoveryChime();
  EXPECT_EQ(main->ActiveOneShots(), 0);
  // PlayOnMain does not look at the sound switch: the one-shot starts and is counted, and the
  // muted voice keeps it out of the mix. PlayCue, the chime and PlayAuthoredClip refuse to start
  // at all.
  audio.PlayOnMain(audio.blastClip, 0.72f);
  EXPECT_EQ(main->ActiveOneShots(), 1);
  EXPECT_FALSE(audio.PlayAuthoredClip(audio.impactClips[0][0], 1, 0, 1, true));
  ExpectSamples(Left(14000), nullptr, 0, "muted");
  EXPECT_TRUE(audio.uiVoice->Mute());
  EXPECT_TRUE(audio.toyVoices[0]->Mute());
}

TEST_F(GameAudioTest, SettingsAreReadWithTheBackupAndSaved) {
  SaveStore::Write(SettingsFile(), R"({"version":1,"enabled":false,"musicOff":true})", SavedRecords::AudioSettings);
  {
    GameAudio a(mixer);
    a.sound = main;
    a.InitImpactAudio(SettingsFile());
    EXPECT_FALSE(a.impactSoundEnabled);
    EXPECT_FALSE(a.musicEnabled);
    EXPECT_TRUE(main->Mute());
    for (auto* v : a.impactVoices) EXPECT_TRUE(v->Mute());
    // The toybox voices are made after the settings were read, so they must take over the mute on
    // creation.
    a.InitToyboxAudio();
    EXPECT_TRUE(a.musicVoice->Mute());
    EXPECT_EQ(Engine::Json::Write(a.Settings()), R"({"version":1,"enabled":false,"musicOff":true})");
  }
  // A write cut short leaves a damaged file: the backup holds the switches.
  SaveStore::Write(SettingsFile(), R"({"version":1,"enabled":true,"musicOff":true})", SavedRecords::AudioSettings);
  std::ofstream(SettingsFile(), std::ios::trunc) << "{\"version\":1,\"ena";
  {
    GameAudio a(mixer);
    a.InitImpactAudio(SettingsFile());
    EXPECT_FALSE(a.impactSoundEnabled) << "from the backup";
    EXPECT_FALSE(a.musicEnabled);
  }
  // Nothing readable: defaults and a warning.
  std::ofstream(SettingsFile(), std::ios::trunc) << "[1,2]";
  // The main file is valid JSON of the wrong shape and the backup does not parse at all, so both
  // ways of failing are covered.
  std::ofstream(SettingsFile() + ".bak", std::ios::trunc) << "not json";
  GameAudio a(mixer);
  a.InitImpactAudio(SettingsFile());
  EXPECT_TRUE(a.impactSoundEnabled);
  EXPECT_TRUE(a.musicEnabled);
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Audio preference reset: "));
}

TEST_F(GameAudioTest, ToyLoopsFollowTheirToysAndTheViewCentre) {
  audio.InitImpactAudio("");
  struct Case {
    ToyBody toy;
    float level;  // of the loop's gain
  };
  auto toy = [](int species, float x, float age = 0, int water = 0, float cooldown = 0) {
    return ToyBody{species, x, age, water, cooldown};
  };
  // The level is 1.25 - 0.65 * d, held between 0 and 1, with d in half-widths from the centre. It
  // stays full up to about d = 0.38, is 0.275 at 1.5, and would be -0.05 at 2, hence silence. The
  // flamethrower's age wraps every 2 s: 3.1 counts as 1.1 and burns, and a negative age is silent.
  const Case cases[] = {
      {toy(163, 160), 1},                 // water tap at the centre
      {toy(163, 310), 1.25f - 0.65f * 1.5f},
      {toy(163, 360), 0},                 // two half-widths away
      {toy(165, 160, 0, 1, 0.5f), 1},     // the mega bomb's fuse burns
      {toy(165, 160, 0, 1, 0), 0},
      {toy(165, 160, 0, 0, 0.5f), 0},
      {toy(168, 160, 1.0f), 1},           // flamethrower: first 1.2 s of every 2 s
      {toy(168, 160, 1.5f), 0},
      {toy(168, 160, 3.1f), 1},
      {toy(168, 160, -0.5f), 0},
      {toy(169, 160), 1},
      {toy(12, 160), 0},                  // not a toy
  };
  for (const Case& c : cases) {
    GameAudio::ToyboxFrame f = Play(1);  // long enough to reach the level at once
    f.toys = std::span<const ToyBody>(&c.toy, 1);
    audio.TickToyboxAudio(f);
    const int loop = c.toy.species - 163;
    if (loop < 0 || loop >= 7) {
      // The toy of the case before was sounding, so this also checks that a loop stops once its
      // toy is gone.
      for (auto* v : audio.toyVoices) EXPECT_FALSE(v->IsPlaying());
      continue;
    }
    auto* v = audio.toyVoices[loop];
    EXPECT_NEAR(v->Volume(), c.level * GameAudio::ToyLoopGain[loop], 1e-5f) << c.toy.species << " at " << c.toy.x;
    EXPECT_EQ(v->IsPlaying(), c.level > 0) << c.toy.species;
    if (c.level > 0) {
      EXPECT_EQ(v->Clip(), audio.toyLoopClips[loop]);
    }
  }
  // Two taps: the nearer one counts. Fades: 2.5 a second, 6 for the flamethrower.
  const ToyBody two[] = {toy(163, 300), toy(163, 250), toy(168, 160, 0.5f)};
  GameAudio::ToyboxFrame f = Play(0.02f);
  f.toys = two;
  audio.TickToyboxAudio(f);
  EXPECT_NEAR(audio.toyWant[0], 1.25f - 0.65f * 0.9f, 1e-5f);
  EXPECT_NEAR(audio.toyVoices[0]->Volume(), 0.05f, 1e-5f);
  EXPECT_NEAR(audio.toyVoices[5]->Volume(), 0.12f, 1e-5f);
  // In the menu nothing sounds.
  f = Play(1);
  f.toys = two;
  f.menu = true;
  audio.TickToyboxAudio(f);
  for (auto* v : audio.toyVoices) EXPECT_FALSE(v->IsPlaying());
}

TEST_F(GameAudioTest, PaintingLoopFollowsTheMaterialOfTheStroke) {
  audio.InitImpactAudio("");
  // Runs one tick of 0.025 s and returns the volume after it. The volume rises by 4 a second, 0.1
  // per tick, up to 0.2 for sand and 0.24 for water, and falls by 2.5 a second, 0.0625 per tick.
  auto frame = [&](int material) {
    GameAudio::ToyboxFrame f = Play(0.025f);
    f.paintMaterial = material;
    audio.TickToyboxAudio(f);
    return audio.paintVoice->Volume();
  };
  const int sand = static_cast<int>(Element::Sand), water = static_cast<int>(Element::Water);
  EXPECT_NEAR(frame(sand), 0.1f, 1e-6f);
  EXPECT_EQ(audio.paintVoice->Clip(), audio.paintLoopClips[0]);
  EXPECT_NEAR(frame(sand), 0.2f, 1e-6f);
  EXPECT_NEAR(frame(sand), 0.2f, 1e-6f);
  EXPECT_NEAR(frame(water), 0.1f, 1e-6f) << "the clip switches at once, from silence";
  EXPECT_EQ(audio.paintVoice->Clip(), audio.paintLoopClips[1]);
  EXPECT_NEAR(frame(water), 0.2f, 1e-6f);
  EXPECT_NEAR(frame(water), 0.24f, 1e-6f);
  EXPECT_NEAR(frame(0), 0.24f - 0.0625f, 1e-6f);
  // From 0.1775 the third of these ticks reaches 0, and the voice must then stop instead of
  // looping silently.
  for (int i = 0; i < 4; ++i) frame(0);
  EXPECT_FALSE(audio.paintVoice->IsPlaying());
  EXPECT_EQ(frame(static_cast<int>(Element::Steam)), 0);
}

TEST_F(GameAudioTest, PaintClassesByKindAndName) {
  struct Case {
    int code;
    // Classes 0 and 1 are also the indexes of the sand and water clips in paintLoopClips; -1 means
    // that painting makes no sound. Codes outside the known range, even negative ones, fall back
    // to 0, while code 0 itself is silent.
    int cls;
  };
  const Case cases[] = {
      {0, -1},
      {static_cast<int>(Element::Sand), 0},
      {static_cast<int>(Element::Stone), 0},
      {static_cast<int>(Element::Water), 1},
      {static_cast<int>(Element::Oil), 1},
      {static_cast<int>(Element::Fire), 2},
      {static_cast<int>(Element::Lava), 2},
      {static_cast<int>(Element::Steam), -1},
      {static_cast<int>(Element::Gas), -1},
      {static_cast<int>(Element::LiquidNitrogen), 1},
      {AddedMaterials::Last + 1, 0},
      {-3, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(GameAudio::PaintClass(c.code), c.cls) << c.code;
  for (const char* name : {"Napalm", "Thermite"}) {
    const AddedMaterial* m = AddedMaterials::ByName(name);
    ASSERT_NE(m, nullptr) << name;
    EXPECT_EQ(GameAudio::PaintClass(static_cast<int>(m->Code)), 2) << name;
  }
}

TEST_F(GameAudioTest, MusicFadesPausesResumesAndSwitchesTrack) {
  audio.InitImpactAudio("");
  // A tick of 0.5 s lets the level rise by 0.11 or fall by 0.175. Ducking from 0.30 to 0.135 while
  // shaking therefore fits in one tick, and so does the fall to 0 after the music is switched off.
  auto frame = [&](float base, bool shaking = false, int track = 0) {
    GameAudio::ToyboxFrame f = Play(0.5f);
    f.musicBase = base;
    f.shaking = shaking;
    f.musicTrack = track;
    audio.TickToyboxAudio(f);
    return audio.musicLevel;
  };
  EXPECT_NEAR(frame(0.21f), 0.11f, 1e-6f);
  EXPECT_TRUE(audio.musicVoice->IsPlaying());
  EXPECT_EQ(audio.musicVoice->Clip(), audio.ToyboxClip("music_lab"));
  EXPECT_NEAR(frame(0.21f), 0.21f, 1e-6f);
  EXPECT_NEAR(frame(0.30f), 0.30f, 1e-6f);
  EXPECT_NEAR(frame(0.30f, true), 0.30f * 0.45f, 1e-6f);
  Left(22050);  // one second of music
  const double at = audio.musicVoice->Time();
  EXPECT_NEAR(at, 1.0, 1e-3);
  audio.ToggleMusic();
  EXPECT_NEAR(frame(0.21f), 0, 1e-6f);  // falls 0.35 in half a second
  EXPECT_TRUE(audio.musicPaused);
  EXPECT_TRUE(audio.musicVoice->IsPaused());
  // A second is mixed while the voice is paused; had the pause not held, the time would read about
  // 2 instead of 1 after resuming.
  Left(22050);
  audio.ToggleMusic();
  frame(0.21f);
  EXPECT_FALSE(audio.musicPaused);
  EXPECT_TRUE(audio.musicVoice->IsPlaying());
  EXPECT_NEAR(audio.musicVoice->Time(), at, 1e-3) << "resumed where it paused";
  frame(0.21f, false, 1);
  EXPECT_EQ(audio.musicVoice->Clip(), audio.ToyboxClip("music_chill"));
  EXPECT_NEAR(audio.musicVoice->Time(), 0, 1e-9) << "a new track starts from its beginning";
  audio.SetSoundEnabled(false);
  EXPECT_NEAR(frame(0.21f), 0, 1e-6f);
}

TEST_F(GameAudioTest, InterfaceCuesFollowPagesSelectionsAndTaps) {
  audio.InitImpactAudio("");
  audio.InitToyboxAudio();
  audio.musicEnabled = false;
  struct Step {
    int page;
    int token;
    bool tap;
    const char* cue;  // null: none
  };
  // The order matters, since each step is judged against the page and token of the one before. A
  // higher page number opens, a lower one goes back, 100 is play, and moves to or from a negative
  // page are silent.
  const Step steps[] = {
      {0, 1, false, nullptr},         // the first frame: nothing
      {0, 1, true, "ui_tap"},         // a tap on the home page
      {3, 1, false, "ui_open"},       // a deeper home page
      {0, 1, false, "ui_back"},       // back to the home page
      {100, 1, false, "ui_open"},     // into play
      {100, 2, false, "ui_select"},   // another material
      {100, 2, true, "ui_tap"},
      {2, 2, false, "ui_back"},       // play left for a menu page
      {2, 5, false, nullptr},         // a selection while the menu is open
      {-98, 5, false, nullptr},       // to the splash
      {0, 5, false, nullptr},         // from the splash
  };
  for (const Step& s : steps) {
    GameAudio::ToyboxFrame f = Play(0.016f);
    f.page = s.page;
    f.token = s.token;
    f.menu = s.page != 100;
    audio.uiTapPending = s.tap;
    audio.TickToyboxAudio(f);
    // The tick uses up the tap, so one tap cannot sound again in the next frame.
    EXPECT_FALSE(audio.uiTapPending);
    auto clip = s.cue ? audio.ToyboxClip(s.cue) : nullptr;
    const float gain = s.cue && std::string(s.cue) == "ui_tap" ? 0.36f : 0.42f;
    // The music is off and the cue's voice has volume 1, so the mix is the cue at its own gain.
    // The 3000 frames also let it end before the next step.
    ExpectSamples(Left(3000), clip.get(), gain, std::to_string(s.page) + (s.cue ? s.cue : " none"));
  }
  // The chain meter's steps tick, at most one per 0.24 s.
  audio.PlayChainTick(50);
  audio.PlayChainTick(50.1f);
  EXPECT_EQ(audio.uiVoice->ActiveOneShots(), 1);
  // 0.25 s after the tick that was heard. The refused one at 50.1 must not restart the wait, which
  // would then last until 50.34.
  audio.PlayChainTick(50.25f);
  EXPECT_EQ(audio.uiVoice->ActiveOneShots(), 2);
}

}  // namespace
}  // namespace Kestrum2D

/*
 * Checks that a sandbox world survives being written and read back, and that bad records leave the
 * running world as it was. A world leaves the session as a SavedWorld, goes through a temporary
 * file into the main file while the previous one is kept as .bak, and comes back through Restore.
 * The tests compare hash and tick before and after, some of them across Stop and Start, which
 * stand for quitting and opening the app. Because quitting autosaves, tests that need the files on
 * disk left alone set captureReview before Stop.
 */
#include <cmath>

#include "app/AppFixture.h"
#include "app/session/SaveStore.h"

namespace Kestrum2D {
namespace {

namespace fs = std::filesystem;

class WorldSaveTest : public AppTest {
 protected:
  // A running sandbox with material that keeps moving.
  void Play(int frames) {
    // At 60 frames and 40 steps a second, Play(30) ends at tick 20. The painted material keeps
    // changing the grid, and later checks that the hash has moved on rely on that.
    lumbra->StartBlankSandbox();
    PaintSomething();
    Frames(frames);
  }
  std::int64_t Hash() const { return lumbra->Session().world->Hash(); }
  std::string Rejected() const { return "The saved world could not be read. Your current world is unchanged."; }
};

TEST_F(WorldSaveTest, SaveQuitStartAndResumeGiveTheSameWorld) {
  Start();
  Play(90);
  // Both values differ from the fallbacks Restore uses, brush 4 and playback 1, so a setting lost
  // on the way would show. They are set after Play, so the speed has no effect on the tick saved
  // below.
  lumbra->Studio().brush = 7;
  lumbra->Session().playback = 2;
  std::int64_t hash = Hash();
  int tick = lumbra->Session().world->Tick;
  std::uint32_t seed = lumbra->Session().world->seed;
  Stop();  // quitting autosaves
  ASSERT_TRUE(fs::exists(ResumeFile()));

  Start();
  // Having a resume file does not open it: the app starts on the home menu, and ResumeWorld does
  // the reading.
  EXPECT_TRUE(lumbra->HasResume());
  EXPECT_TRUE(lumbra->Home().menu);
  lumbra->ResumeWorld();
  EXPECT_EQ(Hash(), hash);
  EXPECT_EQ(lumbra->Session().world->Tick, tick);
  EXPECT_EQ(lumbra->Session().world->seed, seed);
  EXPECT_EQ(lumbra->Studio().brush, 7);
  EXPECT_EQ(lumbra->Session().playback, 2);
  EXPECT_EQ(lumbra->Session().scene, 4);
  EXPECT_FALSE(lumbra->Home().menu);
  EXPECT_FALSE(lumbra->Session().paused);  // a sandbox runs at once
  EXPECT_TRUE(lumbra->Session().sessionStarted);
  EXPECT_EQ(lumbra->Overlay().notice, "World restored \xC2\xB7 paused");
  // The autosave timer starts afresh at the resume, so the next one is due a full 30 s later.
  EXPECT_NEAR(lumbra->Session().nextAutosave, app->UnscaledTime() + 30, 1e-3);

  // The resumed world goes on exactly as the saved one would have.
  SandWorld reference(*lumbra->Session().world);
  // The copy is stepped by hand as the yardstick: 30 frames are 0.5 s, which at 40 steps a second
  // makes 20 steps. Playback has to go back to 1 first, since the restored speed of 2 would run 40
  // steps in the same frames.
  for (int i = 0; i < 20; ++i) reference.Step();
  lumbra->Session().playback = 1;
  Frames(30);
  EXPECT_EQ(lumbra->Session().world->Tick, reference.Tick);
  EXPECT_EQ(Hash(), reference.Hash());
}

TEST_F(WorldSaveTest, ManualSlotSavesAndLoads) {
  Start();
  Play(30);
  // The manual slot is still empty here, so Load leaves the world alone and gives a notice.
  lumbra->Load();
  EXPECT_EQ(lumbra->Overlay().notice, "No saved world yet");
  lumbra->Save();
  EXPECT_EQ(lumbra->Overlay().notice, "World saved on this device");
  EXPECT_TRUE(lumbra->HasSavedWorld());
  std::int64_t saved = Hash();
  Frames(30);
  // If the world had not changed since the save, a Load that did nothing would pass the next
  // checks.
  ASSERT_NE(Hash(), saved);
  std::int64_t later = Hash();
  lumbra->Load();
  EXPECT_EQ(Hash(), saved);
  EXPECT_TRUE(lumbra->Session().paused);  // a loaded world waits for the player
  ASSERT_TRUE(lumbra->Session().undo.has_value());
  EXPECT_EQ(lumbra->Session().undo->tick, lumbra->Session().world->Tick + 20);  // undo holds the world before the load
  lumbra->Restore(*lumbra->Session().undo);
  EXPECT_EQ(Hash(), later);
}

TEST_F(WorldSaveTest, ARecordWithoutItsSizeLoadsAtTheGridSize) {
  Start();
  Play(20);
  lumbra->Save();
  const std::int64_t saved = Hash();
  // The record is edited as JSON so that everything but the two size keys stays as Save wrote it.
  nlohmann::ordered_json record = nlohmann::ordered_json::parse(Text(lumbra->Session().savePath));
  record.erase("width");
  record.erase("height");
  // A backup would still carry its size, and a load that fell back to it would hide a failure to
  // read the edited record.
  fs::remove(lumbra->Session().savePath + ".bak");
  Put(lumbra->Session().savePath, record.dump());
  Frames(10);
  ASSERT_NE(Hash(), saved);
  lumbra->Load();
  EXPECT_EQ(lumbra->Overlay().notice, "World restored \u00b7 paused");
  EXPECT_EQ(Hash(), saved);
}

TEST_F(WorldSaveTest, ResumeUsesTheManualSlotWhenThereIsNoResumeFile) {
  Start();
  Play(30);
  lumbra->Save();
  std::int64_t saved = Hash();
  Stop();
  // Stop has just autosaved, so both the resume file and any backup must go before the manual slot
  // is the one left to read.
  fs::remove(ResumeFile());
  fs::remove(ResumeFile() + ".bak");
  Start();
  lumbra->ResumeWorld();
  EXPECT_EQ(Hash(), saved);
}

TEST_F(WorldSaveTest, WriteCutShortStillReadsThePreviousWorld) {
  Start();
  Play(30);
  // This finished write is the world that both interrupted writes below have to give back.
  lumbra->Autosave(false);
  std::int64_t previous = Hash();
  std::string previousText = Text(ResumeFile());
  Frames(40);
  ASSERT_NE(Hash(), previous);
  // The next autosave stops right after writing its temporary file; the app dies with it.
  Put(ResumeFile() + ".tmp", lumbra->Snapshot().ToJson());
  // Without this, quitting would autosave the newer world and replace the files the test has
  // arranged. The flag belongs to the session, so it is set again after the next Start.
  lumbra->Session().captureReview = true;  // no save on the way out
  Stop();
  Start();
  lumbra->ResumeWorld();
  // The temporary file holds a complete, newer record, yet the main file wins: a write counts once
  // its file has been moved into place.
  EXPECT_EQ(Hash(), previous);

  // Stopped between removing the file and moving the temporary file into place: only the
  // backup holds the world.
  lumbra->Session().captureReview = true;
  Stop();
  fs::remove(ResumeFile());
  Put(ResumeFile() + ".bak", previousText);
  Put(ResumeFile() + ".tmp", "{\"version\":3,\"cells\":[1,");
  Start();
  // A backup alone is enough for the menu to offer a resume.
  EXPECT_TRUE(lumbra->HasResume());
  lumbra->ResumeWorld();
  EXPECT_EQ(Hash(), previous);
  // Reading from the backup also puts the main file back, with the same text.
  EXPECT_EQ(Text(ResumeFile()), previousText);
  // The next write replaces the stale temporary file.
  lumbra->Autosave(false);
  EXPECT_FALSE(fs::exists(ResumeFile() + ".tmp"));
  // No frame has run since the autosave, so the ticks must be equal.
  EXPECT_EQ(SavedWorld::FromJson(Text(ResumeFile())).tick, lumbra->Session().world->Tick);
}

TEST_F(WorldSaveTest, DamagedResumeFileFallsBackToTheBackupAndRestoresIt) {
  Start();
  Play(30);
  lumbra->Autosave(false);
  std::int64_t first = Hash();
  Frames(40);
  // The second autosave moves the first one to .bak, so the backup holds the world whose hash is
  // in first, 40 frames older than the main file.
  lumbra->Autosave(false);
  std::string backup = Text(ResumeFile() + ".bak");
  lumbra->Session().captureReview = true;
  Stop();

  struct Damage {
    const char* name;
    std::string text;
  };
  // The cases fail at different depths: text that does not parse, a version that is not accepted,
  // and a record that parses but has one cell where 320 x 300 needs 96000.
  const Damage damages[] = {
      {"truncated", "{\"version\":3,\"width\":320,\"height\":300,\"cells\":[0,0,"},
      {"not json", "\x01\x02 garbage"},
      {"newer version", "{\"version\":4,\"width\":320,\"height\":300}"},
      {"cells of the wrong length", "{\"version\":3,\"width\":320,\"height\":300,\"seed\":5,\"cells\":[1],\"life\":[0]}"},
      {"empty", ""},
  };
  for (const auto& d : damages) {
    Put(ResumeFile(), d.text);
    Start();
    // Cleared after Start, so the log checks below see the messages of this resume alone.
    log.Clear();
    lumbra->ResumeWorld();
    EXPECT_EQ(Hash(), first) << d.name;
    EXPECT_EQ(lumbra->Overlay().modal, "") << d.name;
    // The damaged main file has been overwritten with the backup's text. The next round damages it
    // again, and the backup serves all the rounds.
    EXPECT_EQ(Text(ResumeFile()), backup) << d.name;
    // The player hears that the newest autosave was passed over, and the log says why.
    EXPECT_EQ(lumbra->Overlay().notice, "The latest autosave could not be read \xC2\xB7 the one before it is open")
        << d.name;
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "mobile-last-session.json unreadable (")) << d.name;
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Warning, "No readable saved state")) << d.name;
    // An autosave on quitting would turn the files over and change the backup that the next round
    // reads.
    lumbra->Session().captureReview = true;
    Stop();
  }
}

TEST_F(WorldSaveTest, BadRecordNeverReplacesTheRunningWorld) {
  Start();
  Play(30);
  std::int64_t running = Hash();
  int tick = lumbra->Session().world->Tick;
  SavedWorld good = lumbra->Snapshot();
  // The grid size is static and shared by all worlds, so a rejected record must leave it alone as
  // well as the cells.
  const int width = SandWorld::W, height = SandWorld::H;

  struct Bad {
    const char* name;
    void (*spoil)(SavedWorld&);
    const char* message;
  };
  const Bad bads[] = {
      {"version 1", [](SavedWorld& s) { s.version = 1; }, "Invalid save"},
      {"scene 13", [](SavedWorld& s) { s.scene = 13; }, "Invalid save"},
      {"short life", [](SavedWorld& s) { s.life.pop_back(); }, "Invalid save"},
      {"size out of range", [](SavedWorld& s) { s.width = 5000; }, "Invalid save"},
      {"unknown material", [](SavedWorld& s) { s.cells[10] = 999; }, "Invalid material"},
      {"short heat", [](SavedWorld& s) { s.temperature->pop_back(); }, "Invalid heat or corrosion field"},
      {"playground run", [](SavedWorld& s) { s.hasPlayground = true; }, "Invalid playground run"},
  };
  for (const auto& b : bads) {
    // Each round spoils a fresh copy, so a record has one fault and the expected message belongs
    // to it.
    SavedWorld s = good;
    b.spoil(s);
    try {
      // Restore throws to its caller, while LoadWorld below turns the same failure into false, a
      // message on the sheet and a log line.
      lumbra->Restore(s);
      ADD_FAILURE() << b.name << " was restored";
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), b.message) << b.name;
    }
    EXPECT_EQ(Hash(), running) << b.name;
    EXPECT_EQ(SandWorld::W, width) << b.name;
    EXPECT_EQ(SandWorld::H, height) << b.name;

    // The same record on disk, main file and backup: the player is told, nothing changes.
    Put(ResumeFile(), s.ToJson());
    // With the same fault in both copies there is nothing to fall back to.
    Put(ResumeFile() + ".bak", s.ToJson());
    lumbra->Overlay().modal.clear();
    EXPECT_FALSE(lumbra->LoadWorld(ResumeFile())) << b.name;
    EXPECT_EQ(lumbra->Overlay().modal, Rejected()) << b.name;
    EXPECT_EQ(Hash(), running) << b.name;
    EXPECT_EQ(lumbra->Session().world->Tick, tick) << b.name;
  }
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Saved world rejected: No readable saved state"));
}

TEST_F(WorldSaveTest, RestoreTakesSettingsFromTheRecordWithinTheirRanges) {
  Start();
  Play(10);
  SavedWorld base = lumbra->Snapshot();
  struct Case {
    int brushRadius;
    float playback;
    int brush;
    float speed;
  };
  // A brush of zero or less becomes 4 and one above 40 becomes 40. Playback of zero or less, or
  // NaN, becomes 1, and other values are held between 0.1 and 4, so 0.05 gives 0.1 and 9 gives 4.
  const Case cases[] = {{0, 0, 4, 1},     {-3, -1, 4, 1},    {30, 9, 30, 4},    {50, 9, 40, 4},
                        {5, 0.05f, 5, 0.1f}, {12, NAN, 12, 1}, {1, 0.25f, 1, 0.25f}};
  for (const auto& c : cases) {
    SavedWorld s = base;
    s.brushRadius = c.brushRadius;
    s.playback = c.playback;
    lumbra->Restore(s);
    EXPECT_EQ(lumbra->Studio().brush, c.brush) << c.brushRadius;
    EXPECT_FLOAT_EQ(lumbra->Session().playback, c.speed) << c.playback;
  }
  // Progress bits are never lost to an older world.
  lumbra->Session().progress = 4;
  SavedWorld older = base;
  older.progress = 1;
  lumbra->Restore(older);
  // The bits are joined, not replaced: 4 from the session and 1 from the record make 5.
  EXPECT_EQ(lumbra->Session().progress, 5);
  EXPECT_EQ(lumbra->Session().paintActions, 1);
  EXPECT_EQ(lumbra->Guide().gardenGuidePhase, 3);
  EXPECT_TRUE(lumbra->Session().paused);
  EXPECT_FALSE(lumbra->Home().menu);
  // The view starts over on the restored world, unzoomed and centred across its width.
  EXPECT_EQ(lumbra->Stage().worldView.zoom, 1);
  EXPECT_EQ(lumbra->Stage().worldView.center.x, lumbra->Session().world->Width() / 2.0f);
}

TEST_F(WorldSaveTest, WorldOfAnotherSizeIsRefittedToTheScreen) {
  Start();
  Play(10);
  const int width = SandWorld::W, height = SandWorld::H;
  // Configure changes the size for the whole program, so it is set for building the wide world and
  // set again before the restore.
  SandWorld::Configure(1600, 300);
  SandWorld wide;
  // Sand at x 1500 sits near the right edge of 1600 columns, where a refit that cut columns off
  // would lose it. The equal count at the end shows that none is lost.
  wide.Paint(1500, 100, 5, Element::Sand);
  SavedWorld s(wide.Save(4, false, 0));
  SandWorld::Configure(320, 300);
  lumbra->Restore(s);
  EXPECT_EQ(lumbra->Session().world->Width(), width);
  EXPECT_EQ(lumbra->Session().world->Height(), height);
  EXPECT_EQ(SandWorld::W, width);
  EXPECT_EQ(lumbra->Session().world->Count(Element::Sand), wide.Count(Element::Sand));
}

TEST_F(WorldSaveTest, AutosaveWritesNothingWithoutAWorldInPlay) {
  Start();
  // On the home menu there is no world in play, so this writes nothing. Further down captureReview
  // blocks the autosave and the manual save alike.
  lumbra->Autosave(false);
  EXPECT_FALSE(fs::exists(ResumeFile()));
  lumbra->StartBlankSandbox();
  lumbra->Session().captureReview = true;
  lumbra->Autosave(false);
  lumbra->Save();
  EXPECT_FALSE(fs::exists(ResumeFile()));
  EXPECT_FALSE(lumbra->HasSavedWorld());
}

TEST_F(WorldSaveTest, FailedWritesAreReported) {
  Start();
  Play(5);
  // A folder at the temporary path makes opening a file there fail, whatever rights the user
  // running the test has.
  fs::create_directories(ResumeFile() + ".tmp");  // the temporary file cannot be written
  fs::create_directories(lumbra->Session().savePath + ".tmp");
  lumbra->Autosave(false);
  EXPECT_TRUE(lumbra->Session().storageUnavailable);
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Autosave failed: "));
  EXPECT_EQ(lumbra->Overlay().notice, "Could not save on this device");
  // The failure is shown on the sheet once, not again at every failed autosave.
  EXPECT_EQ(lumbra->Overlay().modal, "Could not save on this device");
  lumbra->Overlay().modal.clear();
  lumbra->Autosave(false);
  EXPECT_EQ(lumbra->Overlay().modal, "");
  // A save the player asked for reports its failure on the sheet even after the autosave has had
  // its one message.
  lumbra->Save();
  EXPECT_EQ(lumbra->Overlay().modal, "Could not save this world. Please check available device storage.");
  fs::remove_all(ResumeFile() + ".tmp");
  lumbra->Autosave(false);
  EXPECT_FALSE(lumbra->Session().storageUnavailable);  // a good save clears the warning
  lumbra->Session().captureReview = true;
}

// The timed autosave copies the world on the main thread and writes it in the background: the
// file holds the world as it was queued, a failure comes back as the same warning, and the
// quit's autosave is on disk when the quit handler returns.
TEST_F(WorldSaveTest, BackgroundAutosaveWritesTheQueuedCopyAndReportsFailures) {
  Start();
  Play(5);
  const int tick = lumbra->Session().world->Tick;
  // The copy is taken inside this call, so the tick read just before it is the one the file must
  // hold.
  lumbra->QueueAutosave(false);
  const int up = lumbra->Session().world->Id(lumbra->Session().world->Width() / 2, lumbra->Session().world->Height() - 5);
  // If the cell were stone already, finding it unchanged in the file would prove nothing.
  ASSERT_NE(lumbra->Session().world->cells[static_cast<std::size_t>(up)], Code(Element::Stone));
  lumbra->Session().world->cells[static_cast<std::size_t>(up)] = Code(Element::Stone);  // after the copy was taken
  // Three frames are 0.05 s, or two steps, so the live world is past the queued tick when the file
  // is read.
  Frames(3);
  // Waits for the background write, as the file need not exist before this returns.
  lumbra->SettleSaves(true);
  SavedWorld saved = SavedWorld::FromJson(Text(ResumeFile()));
  EXPECT_EQ(saved.tick, tick);
  EXPECT_NE(saved.cells[static_cast<std::size_t>(up)], Code(Element::Stone));
  EXPECT_FALSE(lumbra->Session().storageUnavailable);

  fs::create_directories(ResumeFile() + ".tmp");
  lumbra->QueueAutosave(false);
  // The failure happens in the background, and the flag, log line and notice are checked once the
  // save has been settled.
  lumbra->SettleSaves(true);
  EXPECT_TRUE(lumbra->Session().storageUnavailable);
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Autosave failed: "));
  EXPECT_EQ(lumbra->Overlay().notice, "Could not save on this device");
  fs::remove_all(ResumeFile() + ".tmp");

  Frames(2);
  lumbra->OnApplicationQuit();
  // Read without settling first, because the quit handler itself has to finish the write.
  EXPECT_EQ(SavedWorld::FromJson(Text(ResumeFile())).tick, lumbra->Session().world->Tick);
  EXPECT_FALSE(lumbra->Session().storageUnavailable);
  EXPECT_TRUE(lumbra->Session().saveWriter->Idle());
}

}  // namespace
}  // namespace Kestrum2D

// A process killed at every step of a write, and of the repair a read makes, in turn: the file
// always reads back as the old world or the new one.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "app/session/SaveStore.h"
#include "engine/storage/Files.h"

namespace Kestrum2D {
namespace {

namespace fs = std::filesystem;

std::string Parse(const std::string& text) {
  if (text.rfind("ok:", 0) != 0) throw std::runtime_error("refused");
  return text.substr(3);
}
bool Accepted(const std::string& text) { return text.rfind("ok:", 0) == 0; }
const RecordKind Readable{1024, &Accepted};

void Put(const std::string& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

int stopAt = 0;
int stepsSeen = 0;
void KillAtStep(const char*) {
  if (++stepsSeen == stopAt) ::kill(::getpid(), SIGKILL);
}

// How the files lie before the game starts: the main file as left by an earlier crash, the
// backup holding the old world.
struct Start {
  const char* name;
  const char* main;  // null: no main file
  const char* backup;
};

const Start starts[] = {
    {"both good", "ok:old", "ok:older"},
    {"empty main", "", "ok:old"},
    {"missing main", nullptr, "ok:old"},
    {"damaged main", "garbage", "ok:old"},
};

TEST(SaveStoreKill, EveryKillDuringResumeAndSaveLeavesTheOldOrTheNewWorld) {
  const fs::path dir = fs::temp_directory_path() / ("quillory-kill-" + std::to_string(::getpid()));
  const std::string path = (dir / "world.json").string();
  int kills = 0;
  for (const Start& start : starts) {
    for (stopAt = 1; stopAt < 40; ++stopAt) {
      fs::remove_all(dir);
      fs::create_directories(dir);
      if (start.main) Put(path, start.main);
      Put(path + ".bak", start.backup);

      // The game saves over the files it finds, resumes the world, then saves again; a kill
      // can land on any step.
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        stepsSeen = 0;
        Engine::Files::Checkpoint = KillAtStep;
        try {
          SaveStore::Write(path, "ok:new", Readable);
          SaveStore::Read<std::string>(path, Readable, Parse);
          SaveStore::Write(path, "ok:new", Readable);
        } catch (...) {
          ::_exit(2);
        }
        ::_exit(0);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
      ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << start.name << " step " << stopAt;

      std::string value;
      try {
        value = SaveStore::Read<std::string>(path, Readable, Parse);
      } catch (const std::exception& e) {
        FAIL() << start.name << ", killed at step " << stopAt << ": " << e.what();
      }
      EXPECT_TRUE(value == "old" || value == "new") << start.name << ", killed at step " << stopAt << ": " << value;
      // The next save keeps that world as its backup.
      SaveStore::Write(path, "ok:after", Readable);
      fs::remove(path);
      EXPECT_EQ(SaveStore::Read<std::string>(path, Readable, Parse), value) << start.name << " step " << stopAt;
      if (!killed) break;
      ++kills;
    }
  }
  fs::remove_all(dir);
  EXPECT_GT(kills, 20);  // every start went through several steps
}

}  // namespace
}  // namespace Kestrum2D

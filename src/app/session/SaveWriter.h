#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/session/SavedWorld.h"

namespace Kestrum2D {

// Writes saved worlds off the main thread: the caller hands over a copy of the world, and one
// worker turns it into text and writes it through SaveStore, with the same files and the same
// errors as a write on the main thread. Results come back through Finished, to be handled on
// the thread that submitted.
class SaveWriter {
 public:
  struct Done {
    std::string path;
    bool acknowledge = false;
    bool ok = false;
    std::string error;  // the write's error message when not ok
  };

  SaveWriter() = default;
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;
  // Finishes every job submitted so far.
  ~SaveWriter();

  // Queues the world for `path`. A job for the same path that has not started yet is replaced
  // by this newer world.
  void Submit(std::string path, SavedWorld world, bool acknowledge);
  // Blocks until every job submitted so far has been written or has failed.
  void Wait();
  // The jobs finished since the last call, in the order they finished.
  std::vector<Done> Finished();
  bool Idle();

 private:
  struct Job {
    std::string path;
    SavedWorld world;
    bool acknowledge = false;
  };
  void Run();

  std::mutex lock_;
  std::condition_variable changed_;
  std::deque<Job> jobs_;
  std::vector<Done> done_;
  bool writing_ = false;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace Kestrum2D

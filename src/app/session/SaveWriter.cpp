/*
 * Runs world saves on one worker thread, which the first Submit starts. Submit queues or updates a
 * job, Run takes jobs from the front and records their results, and Finished hands those out.
 * Queue, results and flags are shared under lock_, while changed_ wakes the worker for new work
 * and Wait for completed work.
 */
#include "app/session/SaveWriter.h"

#include <exception>

#include "app/session/SavedRecords.h"

namespace Kestrum2D {

SaveWriter::~SaveWriter() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void SaveWriter::Submit(std::string path, SavedWorld world, bool acknowledge) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    bool replaced = false;
    for (Job& job : jobs_)
      if (job.path == path) {
        job.world = std::move(world);
        // An acknowledgement asked for by the replaced job carries over to the newer world.
        job.acknowledge = job.acknowledge || acknowledge;
        replaced = true;
        break;
      }
    if (!replaced) jobs_.push_back(Job{std::move(path), std::move(world), acknowledge});
    if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
  }
  changed_.notify_all();
}

void SaveWriter::Wait() {
  std::unique_lock<std::mutex> hold(lock_);
  changed_.wait(hold, [this] { return jobs_.empty() && !writing_; });
}

std::vector<SaveWriter::Done> SaveWriter::Finished() {
  std::lock_guard<std::mutex> hold(lock_);
  std::vector<Done> finished;
  finished.swap(done_);
  return finished;
}

bool SaveWriter::Idle() {
  std::lock_guard<std::mutex> hold(lock_);
  return jobs_.empty() && !writing_;
}

void SaveWriter::Run() {
  std::unique_lock<std::mutex> hold(lock_);
  while (true) {
    changed_.wait(hold, [this] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, with nothing left to write
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    // The job has left jobs_ but is not written yet, so this flag keeps Wait and Idle from
    // reporting completion while the lock is released.
    writing_ = true;
    hold.unlock();
    Done done{job.path, job.acknowledge, true, {}};
    try {
      SaveStore::Write(job.path, job.world.ToJson(), SavedRecords::World);
    } catch (const std::exception& e) {
      done.ok = false;
      done.error = e.what();
    }
    hold.lock();
    writing_ = false;
    done_.push_back(std::move(done));
    changed_.notify_all();
  }
}

}  // namespace Kestrum2D

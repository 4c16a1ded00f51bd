#pragma once
#include <functional>

namespace Kestrum2D {

// Process-wide parallel-for. Runs body(i) for i in 0..n-1 on at most Count() threads (the caller
// takes part) and returns when every index has run. Each item must write only its own data.
// Not re-entrant: calling For from inside a work item, or from a second thread while a call is
// running, throws std::logic_error.
class Workers {
 public:
  // Whether parallel execution is allowed.
  static inline bool Enabled = true;

  // Logical processors capped at 8; anything below 2 counts as 1. Computed once per process.
  static int Count();
  // Enabled and Count() > 1.
  static bool Parallel();

  static void For(int n, const std::function<void(int)>& body);

  // The count rule applied to a reported processor count, and to a query that may throw.
  static int CountFrom(int processors);
  static int CountFrom(const std::function<int()>& query);

  // True on a thread that is running a work item of For.
  static bool InsideWorkItem();

 private:
  static inline int count = -1;
};

}  // namespace Kestrum2D

/*
 * Starts an awaited child routine at once and passes its outcome to the parent.
 */
#include "engine/core/Routine.h"

namespace Engine {

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
  child.promise().parent = parent;
  child.resume();
  if (child.done()) return false;  // finished at once: the parent goes straight on
  auto& p = parent.promise();
  p.wait = WaitKind::Child;
  p.child = child;
  p.stamped = true;
  return true;
}

void Routine::ChildAwaiter::await_resume() {
  if (!child) return;
  // The error lives in the child's promise, so it is copied before destruction.
  std::exception_ptr error = child.promise().error;
  child.destroy();
  child = {};
  if (error) std::rethrow_exception(error);
}

}  // namespace Engine

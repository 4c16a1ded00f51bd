#pragma once
#include <coroutine>
#include <exception>
#include <utility>

namespace Engine {

// A resumable routine: a C++20 coroutine that the app resumes frame by frame.
//
//   Engine::Routine Blink() {
//     co_await Engine::WaitSeconds(0.5);   // scaled time
//     co_await Engine::NextFrame();
//     co_await Engine::EndOfFrame();       // after this frame's GUI, before it is shown
//     co_await OtherRoutine();             // runs the nested routine to its end
//   }
//
// Hand it to App::StartRoutine or Component::StartRoutine; it runs at once up to its first wait.
// Waits for frames and seconds always last at least until the next frame.
// A lambda coroutine keeps only a pointer to its lambda: the lambda object (and its captures)
// must outlive the routine. Pass what the routine needs as parameters instead.
class Routine {
 public:
  enum class WaitKind { None, Frames, EndOfFrame, Seconds, RealSeconds, Child };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double amount = 0;           // frames or seconds asked for
    bool stamped = false;        // the scheduler has fixed the deadline below
    long long dueFrame = 0;      // first frame in which the wait may end
    double dueTime = 0;          // for Seconds and RealSeconds
    std::coroutine_handle<promise_type> child;  // nested routine being awaited
    std::coroutine_handle<promise_type> parent;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  explicit operator bool() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it as a child: it starts at once and the awaiting routine goes on
  // after the child's end. An exception from the child rethrows in the parent.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child; }
    bool await_suspend(Handle parent);
    void await_resume();
    ~ChildAwaiter() {
      if (child) child.destroy();
    }
  };
  ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace RoutineDetail {
struct WaitAwaiter {
  Routine::WaitKind kind;
  double amount;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = kind;
    p.amount = amount;
    p.stamped = false;
  }
  void await_resume() const noexcept {}
};
}  // namespace RoutineDetail

// Resumes in the next frame, after that frame's Update.
inline RoutineDetail::WaitAwaiter NextFrame() { return {Routine::WaitKind::Frames, 1}; }
// Resumes `frames` frames later (at least one).
inline RoutineDetail::WaitAwaiter WaitFrames(int frames) { return {Routine::WaitKind::Frames, double(frames < 1 ? 1 : frames)}; }
// Resumes at the end of this frame (after its GUI, before it is presented); awaited during the
// end of a frame, at the end of the next one.
inline RoutineDetail::WaitAwaiter EndOfFrame() { return {Routine::WaitKind::EndOfFrame, 0}; }
// Resumes in the first frame whose scaled time has reached now + seconds.
inline RoutineDetail::WaitAwaiter WaitSeconds(double seconds) { return {Routine::WaitKind::Seconds, seconds}; }
// The same on unscaled time, which time scale does not slow.
inline RoutineDetail::WaitAwaiter WaitSecondsRealtime(double seconds) { return {Routine::WaitKind::RealSeconds, seconds}; }

}  // namespace Engine

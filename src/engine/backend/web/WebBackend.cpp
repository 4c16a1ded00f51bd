#include "engine/backend/web/WebBackend.h"

#include <emscripten.h>
#include <emscripten/threading.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/PageEvents.h"
#include "engine/storage/Files.h"

namespace Engine {

namespace {

// Stereo frames the ring holds, and how far ahead of the page the app keeps it filled.
constexpr int kRingFrames = 16384;
constexpr double kAudioAheadSeconds = 0.08;
// A hidden page draws no frames: the app goes on at this pace instead of waiting for one.
constexpr double kHiddenFrameMs = 100;

uint32_t Address(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

}  // namespace

WebBackend::WebBackend(const WindowOptions& options) : width_(options.width), height_(options.height) {
  start_ = emscripten_get_now();
  ring_.assign(static_cast<size_t>(kRingFrames) * 2, 0.0f);
  shared_.audioFrames = kRingFrames;
  shared_.audioRing = Address(ring_.data());

  // Read the data folder in from IndexedDB before the app looks at it.
  const std::string folder = DefaultPersistentDataPath().string();
  int32_t mounted = 0;
  MAIN_THREAD_EM_ASM({ Module.quillory.mount(UTF8ToString($0), $1); }, folder.c_str(), &mounted);
  while (__atomic_load_n(&mounted, __ATOMIC_ACQUIRE) == 0) emscripten_futex_wait(&mounted, 0, 50);
  if (mounted != 1) Log::Warning("The browser's storage could not be read; worlds saved now may not be kept");
  flushed_ = Files::Changes();

  sampleRate_ = MAIN_THREAD_EM_ASM_INT({ return Module.quillory.start($0, $1, $2); }, &shared_, width_, height_);
  if (sampleRate_ <= 0) sampleRate_ = 48000;
}

WebBackend::~WebBackend() {
  SetAudioSource({});
  MAIN_THREAD_EM_ASM({ Module.quillory.stop(); });
}

void WebBackend::PollEvents(Input& input, FrameEvents& events) {
  pollStart_ = emscripten_get_now();
  input.BeginFrame();
  // Files written in the frame before go to IndexedDB now.
  const uint64_t changes = Files::Changes();
  if (changes != flushed_) {
    flushed_ = changes;
    MAIN_THREAD_ASYNC_EM_ASM({ Module.quillory.flush(); });
  }
  char* lines = reinterpret_cast<char*>(MAIN_THREAD_EM_ASM_INT({ return Module.quillory.drain(); }));
  if (lines) {
    ApplyPageEvents(lines, width_, height_, input, events);
    std::free(lines);
  }
  FillAudio();
}

void WebBackend::WaitFrameFree(double timeoutMs) {
  const double until = emscripten_get_now() + timeoutMs;
  for (;;) {
    const int32_t state = __atomic_load_n(&shared_.frameState, __ATOMIC_ACQUIRE);
    if (state == 0) return;
    const double left = until - emscripten_get_now();
    if (left <= 0 && state == 1) {
      // Not taken in time (a hidden page): withdraw it, unless the page has just begun drawing.
      int32_t posted = 1;
      if (__atomic_compare_exchange_n(&shared_.frameState, &posted, 0, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE)) return;
      continue;
    }
    emscripten_futex_wait(&shared_.frameState, static_cast<uint32_t>(state), std::max(1.0, left));
  }
}

void WebBackend::Present(const Image& frame) {
  // The page takes the rows top first and opaque, as a canvas shows them; this call returns
  // only once the page has drawn them (or given up on a hidden page).
  const double presented = emscripten_get_now();
  WaitFrameFree(kHiddenFrameMs);
  const int w = frame.width, h = frame.height;
  staging_.resize(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const Rgba8* from = frame.pixels.data() + static_cast<size_t>(h - 1 - y) * w;
    uint32_t* to = staging_.data() + static_cast<size_t>(y) * w;
    for (int x = 0; x < w; ++x) {
      uint32_t p;
      std::memcpy(&p, from + x, 4);
      to[x] = p | 0xff000000u;  // little-endian: alpha is the high byte
    }
  }
  shared_.frameWidth = w;
  shared_.frameHeight = h;
  shared_.framePixels = Address(staging_.data());
  shared_.workStart = pollStart_;
  shared_.workEnd = presented;
  __atomic_store_n(&shared_.frameState, 1, __ATOMIC_RELEASE);
  if (vsync_) WaitFrameFree(kHiddenFrameMs);
}

double WebBackend::Now() const { return (emscripten_get_now() - start_) / 1000.0; }

void WebBackend::SleepUntil(double time) {
  const double left = time - Now();
  if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
}

Rect WebBackend::SafeArea() const { return Rect(0, 0, static_cast<float>(width_), static_cast<float>(height_)); }

DisplayMode WebBackend::CurrentDisplayMode() const {
  DisplayMode m;
  m.width = width_;
  m.height = height_;
  return m;
}

void WebBackend::SetWindowSize(int width, int height) {
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return;
  WaitFrameFree(kHiddenFrameMs);
  width_ = width;
  height_ = height;
  MAIN_THREAD_ASYNC_EM_ASM({ Module.quillory.resize($0, $1); }, width, height);
}

std::string WebBackend::GetClipboard() const {
  // The page keeps what was last copied here or pasted into it.
  char* text = reinterpret_cast<char*>(MAIN_THREAD_EM_ASM_INT({ return Module.quillory.clipboard(); }));
  if (!text) return clipboard_;
  std::string out = text;
  std::free(text);
  return out;
}

bool WebBackend::SetClipboard(const std::string& text) {
  clipboard_ = text;
  return MAIN_THREAD_EM_ASM_INT({ return Module.quillory.copy(UTF8ToString($0)); }, text.c_str()) != 0;
}

bool WebBackend::OpenUrl(const std::string& url) {
  // Only web addresses: a javascript: or data: URL would run in the page.
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
  return MAIN_THREAD_EM_ASM_INT({ return Module.quillory.open(UTF8ToString($0)); }, url.c_str()) != 0;
}

void WebBackend::SetAudioSource(AudioCallback source) {
  std::lock_guard<std::mutex> hold(audioLock_);
  audio_ = std::move(source);
}

void WebBackend::FillAudio() {
  std::lock_guard<std::mutex> hold(audioLock_);
  const uint32_t read = __atomic_load_n(&shared_.audioRead, __ATOMIC_ACQUIRE);
  const uint32_t write = shared_.audioWrite;
  const int queued = static_cast<int>(write - read);
  const int target = std::min(kRingFrames - 1, static_cast<int>(sampleRate_ * kAudioAheadSeconds));
  int frames = target - std::clamp(queued, 0, target);
  if (frames <= 0) return;
  scratch_.assign(static_cast<size_t>(frames) * 2, 0.0f);
  if (audio_) audio_(scratch_.data(), frames);
  for (int i = 0; i < frames; ++i) {
    const size_t at = static_cast<size_t>((write + static_cast<uint32_t>(i)) % kRingFrames) * 2;
    ring_[at] = scratch_[static_cast<size_t>(i) * 2];
    ring_[at + 1] = scratch_[static_cast<size_t>(i) * 2 + 1];
  }
  __atomic_store_n(&shared_.audioWrite, write + static_cast<uint32_t>(frames), __ATOMIC_RELEASE);
}

std::vector<std::string> PageArguments() {
  std::vector<std::string> args{"quillory"};
  char* text = reinterpret_cast<char*>(MAIN_THREAD_EM_ASM_INT({ return Module.quillory.arguments(); }));
  if (!text) return args;
  std::string all = text;
  std::free(text);
  size_t start = 0;
  while (start <= all.size()) {
    const size_t end = std::min(all.find('\n', start), all.size());
    if (end > start) args.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return args;
}

std::unique_ptr<Backend> CreateWebBackend(const WindowOptions& options) { return std::make_unique<WebBackend>(options); }

}  // namespace Engine

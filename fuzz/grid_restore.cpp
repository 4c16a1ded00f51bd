// The grid restore with every field drawn from the input, not only from valid text: counters,
// cells, heat, corrosion, devices, particles, debris, charge points and waiting blasts.
#include <cstdint>
#include <cstring>
#include <exception>

#include "world/SandWorld.h"

using namespace Kestrum2D;

namespace {

class Source {
 public:
  Source(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  // Copies the next sizeof(T) bytes and moves on by that much even past the end, where the missing
  // bytes stay zero. With 10 bytes of input and at_ at 8, an int32_t takes 2 bytes, at_ becomes 12
  // and More() turns false.
  template <class T>
  T Get() {
    T v{};
    const size_t n = std::min(sizeof v, size_ - std::min(size_, at_));
    std::memcpy(&v, data_ + at_, n);
    at_ += sizeof v;
    return v;
  }
  bool More() const { return at_ < size_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr int W = 160, H = 120, N = W * H;  // the smallest world
  SandWorld::Configure(W, H);
  Source in(data, size);
  Snapshot s;
  s.version = 2 + (in.Get<uint8_t>() & 1);
  s.width = W;
  s.height = H;
  s.tick = in.Get<int32_t>();
  s.scene = in.Get<uint8_t>() % 14;
  s.cooled = in.Get<int32_t>();
  s.burned = in.Get<int32_t>();
  s.explosions = in.Get<int32_t>();
  s.grown = in.Get<int32_t>();
  s.corroded = in.Get<int32_t>();
  s.seed = in.Get<uint32_t>();
  s.cells.resize(N);
  s.life.resize(N);
  s.temperature.emplace(N);
  s.corrosion.emplace(N);
  // Stops when the input runs out, so the cells after that keep their zeros.
  for (int i = 0; i < N && in.More(); ++i) {
    s.cells[i] = in.Get<uint16_t>() % 300;
    s.temperature->at(i) = in.Get<int16_t>();
  }
  s.devices.emplace();
  // The remainder keeps the sign of the number, so kind and position can be negative (x runs from
  // -159 to 159). The header takes 30 bytes and a full grid 4 * 19200, so this list and those
  // below can get entries only beyond byte 76830; with less input they are present but empty.
  for (int k = in.Get<uint8_t>() % 4; k > 0; --k)
    s.devices->push_back({in.Get<int32_t>() % 300, in.Get<int32_t>() % W, in.Get<int32_t>() % H, in.Get<uint8_t>() % 2 == 1, false});
  s.fireworks.emplace();
  // The floats are made from raw bits, so NaN and infinity can turn up here too.
  for (int k = in.Get<uint8_t>() % 4; k > 0; --k)
    s.fireworks->push_back({in.Get<float>(), in.Get<float>(), in.Get<float>(), in.Get<float>(), in.Get<float>(),
                            in.Get<int32_t>(), in.Get<uint8_t>() % 2 == 1});
  s.debris.emplace();
  for (int k = in.Get<uint8_t>() % 4; k > 0; --k)
    s.debris->push_back({in.Get<float>(), in.Get<float>(), in.Get<float>(), in.Get<float>(), in.Get<float>(),
                         in.Get<float>(), in.Get<int32_t>()});
  s.charges.emplace();
  for (int k = in.Get<uint8_t>() % 3; k > 0; --k) s.charges->push_back({in.Get<float>(), in.Get<float>(), in.Get<float>()});
  s.pendingBlasts.emplace();
  for (int k = in.Get<uint8_t>() % 4; k > 0; --k)
    s.pendingBlasts->push_back({in.Get<int32_t>(), in.Get<int32_t>(), in.Get<int32_t>(), in.Get<uint8_t>() % 2 == 1});
  // A snapshot refused by an exception is a normal result.
  try {
    SandWorld world;
    world.Restore(s);
    for (int k = 0; k < 4; ++k) world.Step();
    world.Save(0, false, 0);
  } catch (const std::exception&) {
  }
  // The grid size is set on the class, so it is put back once the world above is destroyed.
  SandWorld::Configure(320, 300);
  return 0;
}

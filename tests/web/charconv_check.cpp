// Prints to_chars and from_chars results for many floats and doubles, so that the browser
// build (cmake/web-std/charconv) and the native library can be compared line by line.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <random>
#include <cstdint>
int main() {
  std::mt19937_64 rng(42);
  char buf[64];
  for (int i = 0; i < 30000; ++i) {
    uint64_t bits = rng();
    double d; float f;
    if (i % 3 == 0) { uint32_t b = uint32_t(bits); std::memcpy(&f, &b, 4); d = f; }
    else if (i % 3 == 1) { std::memcpy(&d, &bits, 8); f = float(d); }
    else { d = double(int64_t(bits % 2000001) - 1000000) / 1000.0; f = float(d); }
    auto r = std::to_chars(buf, buf + 64, d); *r.ptr = 0; std::printf("d %s\n", buf);
    r = std::to_chars(buf, buf + 64, f); *r.ptr = 0; std::printf("f %s\n", buf);
    r = std::to_chars(buf, buf + 64, f, std::chars_format::fixed, i % 4); *r.ptr = 0; std::printf("x %s\n", buf);
    double back = 0; std::from_chars(buf, r.ptr, back); std::printf("b %.17g\n", back);
  }
  const char* inputs[] = {"1e5", "-0.5", "+1", " 1", "0x10", "inf", "nan", "1e400", "1e-400", ".5", "5.", "abc", "-", "12abc"};
  for (const char* s : inputs) { double v = -7; auto r = std::from_chars(s, s + std::strlen(s), v); std::printf("p %s %s %ld %.17g\n", s, r.ec == std::errc() ? "ok" : r.ec == std::errc::invalid_argument ? "invalid" : r.ec == std::errc::result_out_of_range ? "range" : "other", long(r.ptr - s), v); }
}

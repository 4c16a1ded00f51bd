#pragma once

// Code between QUILLORY_AVX512_BEGIN and QUILLORY_AVX512_END is compiled for AVX-512 (with AVX2);
// callers check the processor before they run it.
#define QUILLORY_AVX512_BEGIN                            \
  _Pragma("GCC push_options")                            \
  _Pragma("GCC target(\"avx2,avx512f,avx512bw\")")       \
  _Pragma("GCC diagnostic push")                         \
  _Pragma("GCC diagnostic ignored \"-Wmaybe-uninitialized\"") \
  _Pragma("GCC diagnostic ignored \"-Wuninitialized\"")

// GCC 12 takes the intrinsics' undefined starting vectors for uninitialised values, hence the
// diagnostics above.
#define QUILLORY_AVX512_END      \
  _Pragma("GCC diagnostic pop")  \
  _Pragma("GCC pop_options")

#if defined(__GNUC__) && defined(__x86_64__)
namespace Kestrum2D {

// Whether the processor runs the code between those marks.
inline bool HasAvx512() {
  static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
  return has;
}

}  // namespace Kestrum2D
#endif

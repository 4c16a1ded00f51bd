#pragma once

// Code between QUILLORY_AVX2_BEGIN and QUILLORY_AVX2_END is compiled for AVX2, and between
// QUILLORY_AVX512_BEGIN and QUILLORY_AVX512_END for AVX-512 (with AVX2); callers check the
// processor before they run it. GCC takes target options for a region, clang an attribute it
// applies to every function of the region.
#if defined(__clang__)
#define QUILLORY_AVX2_BEGIN \
  _Pragma("clang attribute push (__attribute__((target(\"avx2\"))), apply_to = function)")
#define QUILLORY_AVX2_END _Pragma("clang attribute pop")
#define QUILLORY_AVX512_BEGIN \
  _Pragma("clang attribute push (__attribute__((target(\"avx2,avx512f,avx512bw\"))), apply_to = function)")
#define QUILLORY_AVX512_END _Pragma("clang attribute pop")
#else
#define QUILLORY_AVX2_BEGIN         \
  _Pragma("GCC push_options")       \
  _Pragma("GCC target(\"avx2\")")
#define QUILLORY_AVX2_END _Pragma("GCC pop_options")
// GCC 12 takes the intrinsics' undefined starting vectors for uninitialised values, hence the
// diagnostics turned off here.
#define QUILLORY_AVX512_BEGIN                                    \
  _Pragma("GCC push_options")                                    \
  _Pragma("GCC target(\"avx2,avx512f,avx512bw\")")               \
  _Pragma("GCC diagnostic push")                                 \
  _Pragma("GCC diagnostic ignored \"-Wmaybe-uninitialized\"")    \
  _Pragma("GCC diagnostic ignored \"-Wuninitialized\"")
#define QUILLORY_AVX512_END     \
  _Pragma("GCC diagnostic pop") \
  _Pragma("GCC pop_options")
#endif

#if defined(__GNUC__) && defined(__x86_64__)
namespace Kestrum2D {

// Whether the processor runs the code between the AVX-512 marks.
inline bool HasAvx512() {
  static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
  return has;
}

}  // namespace Kestrum2D
#endif

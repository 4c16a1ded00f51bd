#!/usr/bin/env bash
# Builds the browser edition into build-web/web (index.html, quillory.js, .wasm, .worker.js,
# .data) with Debian's emscripten. Nothing is downloaded: no emscripten ports are used.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh" --web
jobs="${QUILLORY_JOBS:-6}"
# Debian's emscripten 3.1.6 with Debian's clang 16 in place of its clang 14; its JavaScript
# tools find Debian's node modules (acorn) here.
export EM_LLVM_ADD_VERSION=16 EM_CLANG_ADD_VERSION=16
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
if [ ! -f "$root/build-web/build.ninja" ]; then
  emcmake cmake -S "$root" -B "$root/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLORY_BENCH=OFF >/dev/null
fi
cmake --build "$root/build-web" -j "$jobs"

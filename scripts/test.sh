#!/usr/bin/env bash
# Builds and runs every test twice: a plain build and one with AddressSanitizer and
# UndefinedBehaviorSanitizer. Window tests run under Xvfb when it is installed. Then builds the
# browser edition and plays it in headless Chromium (tests/web), skipped with a message only
# where emscripten or Chromium cannot be installed; and builds the fuzz targets with clang and
# runs each for a few seconds on its corpus (skipped, and said so, where clang could not be
# installed). Warnings stop these builds.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh" || exit 1
jobs="${QUILLORY_JOBS:-$(nproc)}"

wrap=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  wrap=(xvfb-run -a -s "-screen 0 1280x800x24")
fi

status=0
run_suite() {
  local dir="$1"; shift
  echo "== $dir"
  cmake -S "$root" -B "$root/$dir" -G Ninja "$@" >/dev/null || return 1
  cmake --build "$root/$dir" -j "$jobs" || return 1
  (cd "$root/$dir" && "${wrap[@]}" ctest --output-on-failure -j "$jobs" --timeout 900)
}

run_suite build -DQUILLORY_BENCH=ON -DQUILLORY_WERROR=ON || status=1
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
  run_suite build-asan -DQUILLORY_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DQUILLORY_BENCH=OFF -DQUILLORY_WERROR=ON || status=1

echo "== build-fuzz"
if command -v clang++ >/dev/null; then
  QUILLORY_JOBS="$jobs" QUILLORY_WERROR=ON "$root/scripts/fuzz.sh" "${QUILLORY_FUZZ_SECONDS:-4}" || status=1
else
  echo "SKIPPED: the fuzz targets need clang++, which could not be installed on this machine"
fi

run_web_suite() {
  echo "== build-web (browser edition in headless Chromium)"
  if ! "$root/scripts/deps.sh" --web; then
    echo "SKIPPED: the browser tests: emscripten or Chromium could not be installed"
    return 0
  fi
  QUILLORY_JOBS="$jobs" "$root/scripts/build-web.sh" || return 1
  (cd "$root/tests/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error && node --test) || return 1
}
run_web_suite || status=1

if [ $status -eq 0 ]; then echo "ALL TESTS PASSED (plain, sanitized, fuzz and browser builds)"; else echo "TESTS FAILED"; fi
exit $status

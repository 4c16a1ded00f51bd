#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing. clang and its runtime
# libraries (libFuzzer, the sanitizers) build the fuzz targets; where they cannot be installed
# the rest still builds and the test command skips the fuzz step, saying so.
# With --web, also what the browser edition needs: Debian's emscripten, driven by Debian's
# clang 16 (the game's C++20 needs a newer clang than emscripten's own 14), the stb headers,
# Chromium for its tests, and npm.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config libsdl2-dev libfreetype-dev fonts-inter fonts-dejavu-core
          nlohmann-json3-dev libpng-dev libgif-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth)
optional=(clang libclang-rt-dev)
if [ "${1:-}" = "--web" ]; then
  packages+=(emscripten clang-16 lld-16 llvm-16 libstb-dev chromium)
  command -v npm >/dev/null || packages+=(npm)
  optional=()
fi
missing_of() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}
mapfile -t missing < <(missing_of "${packages[@]}")
mapfile -t missing_optional < <(missing_of "${optional[@]}")
[ ${#missing[@]} -eq 0 ] && [ ${#missing_optional[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
if [ ${#missing_optional[@]} -gt 0 ]; then
  echo "Installing for the fuzz targets: ${missing_optional[*]}"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing_optional[@]}" ||
    echo "Could not install ${missing_optional[*]}: the fuzz targets will not be built" >&2
fi
exit 0

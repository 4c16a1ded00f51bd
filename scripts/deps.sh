#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing.
# With --web, also what the browser edition needs: Debian's emscripten, driven by Debian's
# clang 16 (the game's C++20 needs a newer clang than emscripten's own 14), the stb headers,
# Chromium for its tests, and npm.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config libsdl2-dev libfreetype-dev fonts-inter fonts-dejavu-core
          nlohmann-json3-dev libpng-dev libgif-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth)
if [ "${1:-}" = "--web" ]; then
  packages+=(emscripten clang-16 lld-16 llvm-16 libstb-dev chromium)
  command -v npm >/dev/null || packages+=(npm)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"

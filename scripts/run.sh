#!/usr/bin/env bash
# Builds the game and starts it. Arguments go to the game (for example --headless --frames 600).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DQUILLORY_BENCH=OFF >/dev/null
cmake --build "$root/build" --target quillory
exec "$root/build/quillory" "$@"

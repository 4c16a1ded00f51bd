#!/usr/bin/env bash
# Builds the game and starts it. Arguments go to the game (for example --headless --frames 600).
# With --web: builds the browser edition and serves it on 127.0.0.1 (port 8600, or the one given
# after --web); open the printed address in a browser.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ "${1:-}" = "--web" ]; then
  "$root/scripts/build-web.sh"
  exec node "$root/scripts/serve-web.js" "$root/build-web/web" "${2:-8600}"
fi
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DQUILLORY_BENCH=OFF >/dev/null
cmake --build "$root/build" --target quillory
exec "$root/build/quillory" "$@"

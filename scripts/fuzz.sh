#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each one for a bounded time on its corpus. The test command runs it for a few seconds
# per target, so a fuzz build that breaks shows there; run it longer by hand.
#   scripts/fuzz.sh [seconds per target] [target names...]
# QUILLORY_JOBS limits the build's parallelism; QUILLORY_WERROR=ON stops on warnings.
# Crashing inputs are kept in build-fuzz/crashes/.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
shift || true
jobs="${QUILLORY_JOBS:-$(nproc)}"
out="$root/build-fuzz"

if ! command -v clang++ >/dev/null; then
  echo "clang++ is needed for the fuzz targets (apt-get install clang)" >&2
  exit 1
fi
CXX=clang++ cmake -S "$root" -B "$out" -G Ninja -DQUILLORY_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUILLORY_WERROR="${QUILLORY_WERROR:-OFF}" >/dev/null || exit 1
cmake --build "$out" -j "$jobs" --target fuzz || exit 1

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$root"/fuzz/*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi

# Seeds: a few valid inputs per target, so the runs start from files the game writes.
seed() {
  local dir="$out/corpus/$1"
  mkdir -p "$dir"
  [ -n "$(ls -A "$dir" 2>/dev/null)" ] && return
  case "$1" in
    saved_world)
      python3 - "$dir" <<'PY'
import json, sys
n = 160 * 120
rec = {"version": 3, "width": 160, "height": 120, "tick": 5, "scene": 4, "seed": 7, "power": False,
       "cells": [1, 0, 2, 0, 30, 208, 0, 0] * (n // 8), "life": [0] * n, "temperature": [20] * n, "corrosion": [0] * n,
       "creatures": [{"species": 1, "x": 1.5, "heat": [0.5]}], "lifeStats": [0] * 13,
       "devices": [], "fireworks": [{"x": 1, "y": 1, "vx": 0, "vy": 2, "time": 1, "color": 2, "rocket": True}],
       "playback": 1, "brushRadius": 4, "hasPlayground": False, "playground": {},
       "debris": [{"x": 1, "y": 1, "vx": 3, "vy": 4, "life": 0.5, "maxLife": 0.9, "kind": 1}],
       "charges": [{"x": 1, "y": 1, "seconds": 1}], "pendingBlasts": [{"x": 20, "y": 10, "radius": 3, "powerful": True}]}
open(sys.argv[1] + "/world.json", "w").write(json.dumps(rec, separators=(",", ":")))
PY
      ;;
    json_record)
      printf '{"version":2,"enabled":true,"speed":0.5,"big":-9000000000,"wide":18446744073709551615,"name":"a","bytes":[1,2],"flags":[true],"triple":[1,2,3],"maybe":null,"counts":{"a":1},"inner":{"x":1,"weights":[0.5]},"list":[{"label":"b"}]}' >"$dir/record.json"
      ;;
    preferences) printf '{"name":"Ada","count":3}' >"$dir/prefs.json" ;;
    progress) printf '5' >"$dir/five"; printf ' +7\n' >"$dir/seven" ;;
    file_store) printf '\x0bok:main!backup' >"$dir/both" ;;
    png)
      python3 - "$dir" <<'PY'
import struct, sys, zlib
def chunk(t, d): return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
raw = b"".join(b"\0" + bytes([x * 40, 100, 200, 255] * 1) * 1 for x in range(3))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 3, 8, 6, 0, 0, 0)) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")
open(sys.argv[1] + "/tiny.png", "wb").write(png)
PY
      ;;
    wav)
      python3 - "$dir" <<'PY'
import struct, sys
data = struct.pack("<8h", 0, 1000, -1000, 32767, -32768, 5, 6, 7)
fmt = struct.pack("<HHIIHH", 1, 1, 22050, 44100, 2, 16)
wav = b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + len(data)) + b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
open(sys.argv[1] + "/tone.wav", "wb").write(wav)
PY
      ;;
    grid_restore) head -c 4096 /dev/urandom >"$dir/noise" ;;
    bodies)
      # First byte: bit 0 pushes every number to an extreme (bits 1.. pick which), bit 1 sets
      # every counter to its top.
      for flags in '\x00' '\x01' '\x03' '\x07' '\x0b'; do
        { printf "$flags"; printf '{"creatures":[{"species":11,"x":60,"y":10,"id":1,"recoil":0.5,"roarTime":1,"strikeTime":0.4,"bumpUntil":2,"bumpClock":1},{"species":12,"x":90,"y":10},{"species":3,"x":120,"y":10,"heat":[]}],"lifeStats":[1,2,3,4,5,6,7,8,9,10,11,12,40]}'; } >"$dir/seed-$(printf "$flags" | od -An -tx1 | tr -d ' ')"
      done
      ;;
    creations) printf '{"version":1,"next":3,"days":["2026-01-01","","x"],"order":[2,0,2,14,-1]}' >"$dir/index.json" ;;
    profile) printf '\x10{"version":1,"day":"2026-01-01","progress":[1,2],"streak":2,"stars":3}{"version":1,"progress":[]}' >"$dir/daily" ;;
    audio_settings) printf '{"version":1,"enabled":false,"musicOff":true}' >"$dir/audio.json" ;;
    services_config) cp "$root/resources/game_services.json" "$dir/" ;;
    collections) printf '{"version":1,"reducedMotion":true,"favourites":[1,2,70000,-4],"recent":[3,3,1]}' >"$dir/collections.json" ;;
    preview_fits) printf '{"version":1,"fits":[{"model":0,"at":{"x":1,"y":2},"scale":1,"uv":{"x":0,"y":0,"width":1,"height":1}}]}' >"$dir/fits.json" ;;
  esac
}

status=0
mkdir -p "$out/crashes"
for t in "${targets[@]}"; do
  bin="$out/fuzz/fuzz_$t"
  if [ ! -x "$bin" ]; then
    echo "no fuzz target $t" >&2
    status=1
    continue
  fi
  seed "$t"
  echo "== fuzz_$t (${seconds}s)"
  if ! ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$bin" -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=512 -max_len=262144 -timeout=10 \
    -artifact_prefix="$out/crashes/$t-" "$out/corpus/$t" 2>"$out/fuzz_$t.log"; then
    echo "fuzz_$t FAILED; see $out/fuzz_$t.log and $out/crashes/" >&2
    tail -30 "$out/fuzz_$t.log" >&2
    status=1
  else
    grep -E '^(#[0-9]+.*DONE|Done)' "$out/fuzz_$t.log" | tail -1
  fi
done
[ $status -eq 0 ] && echo "FUZZING FOUND NOTHING (${seconds}s per target)"
exit $status

#!/usr/bin/env bash
# Desktop host benchmark: cold start to the page's first screen and memory of the program with its
# WebKit processes, against a bare WebKitGTK window, one interleaved series on its own Xvfb.
#   KELVORA_BUILD_DIR (default build), KELVORA_BENCH_RUNS (default 8)
set -uo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
build=$root/${KELVORA_BUILD_DIR:-build}
: "${KELVORA_RESULTS:=$build/bench-results}"
mkdir -p "$KELVORA_RESULTS"
for b in kelvora kelvora_sonda; do
    [ -x "$build/host/$b" ] || { echo "host bench: falta $build/host/$b" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/kelvora-bench.XXXXXX")
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

display=
for n in 99 98 97 96 95 94 93 92 91 90; do
    [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] && continue
    display=:$n
    break
done
[ -n "$display" ] || { echo "host bench: nenhuma tela livre em :90-:99" >&2; exit 1; }
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY=$display
for _ in $(seq 1 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

node host/bench/medir.mjs "$build/host/kelvora" "$build/host/kelvora_sonda" "$work" "${KELVORA_BENCH_RUNS:-8}"

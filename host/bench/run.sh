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

# shellcheck source=host/tests/xvfb.sh
. host/tests/xvfb.sh
work=$(mktemp -d "${TMPDIR:-/tmp}/kelvora-bench.XXXXXX")
cleanup() {
    xvfb_stop
    rm -rf "$work"
}
trap cleanup EXIT
# Same screen and no window manager, as the reference figures were taken.
xvfb_start 1280x800x24 "$work/xvfb.log" 99 98 97 96 95 94 93 92 91 90 || exit 1

node host/bench/medir.mjs "$build/host/kelvora" "$build/host/kelvora_sonda" "$root/host/bench/pagina-minima" "$work" "${KELVORA_BENCH_RUNS:-8}"

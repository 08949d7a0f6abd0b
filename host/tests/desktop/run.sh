#!/usr/bin/env bash
# Desktop end-to-end suite: the real program under its own Xvfb (with a window manager) and
# WebKitWebDriver, JUnit to "$KELVORA_RESULTS/desktop.xml".
#   KELVORA_BUILD_DIR  build tree holding host/kelvora (default: build)
set -uo pipefail
cd "$(dirname "$0")/../../.."
root=$PWD
: "${KELVORA_RESULTS:=$root/build/test-results}"
mkdir -p "$KELVORA_RESULTS"
export KELVORA_BIN=$root/${KELVORA_BUILD_DIR:-build}/host/kelvora
if [ ! -x "$KELVORA_BIN" ]; then
    echo "desktop: programa não encontrado em $KELVORA_BIN" >&2
    exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/kelvora-desktop.XXXXXX")
pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A free display in :90-:99.
display=
for n in 90 91 92 93 94 95 96 97 98 99; do
    [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] && continue
    display=:$n
    break
done
[ -n "$display" ] || { echo "desktop: nenhuma tela livre em :90-:99" >&2; exit 1; }
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 1 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done

# Test environment only: no accessibility bus, settings in memory, the lighter renderer under Xvfb.
export NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory WEBKIT_DISABLE_DMABUF_RENDERER=1
export KELVORA_DESKTOP_TMP=$work

# Each test that needs single instance starts its own bus; the outer session keeps anything that
# looks for one from launching a stray bus.
dbus-run-session -- npx vitest run --config host/tests/desktop/vitest.config.ts \
    --reporter=default --reporter=junit --outputFile.junit="$KELVORA_RESULTS/desktop.xml" "$@"

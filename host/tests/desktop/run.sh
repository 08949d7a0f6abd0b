#!/usr/bin/env bash
# Desktop end-to-end suite: the real program under its own Xvfb (with a window manager) and
# WebKitWebDriver, JUnit to "$KELVORA_RESULTS/desktop.xml". Extra arguments go to Vitest.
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

# shellcheck source=host/tests/xvfb.sh
. host/tests/xvfb.sh
work=$(mktemp -d "${TMPDIR:-/tmp}/kelvora-desktop.XXXXXX")
cleanup() {
    [ -n "${openbox_pid:-}" ] && kill "$openbox_pid" 2>/dev/null
    xvfb_stop
    rm -rf "$work"
}
trap cleanup EXIT

xvfb_start 1920x1080x24 "$work/xvfb.log" 90 91 92 93 94 95 96 97 98 99 || exit 1
openbox >"$work/openbox.log" 2>&1 &
openbox_pid=$!
wm_up=
for _ in $(seq 1 100); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window; then wm_up=1; break; fi
    sleep 0.1
done
if [ -z "$wm_up" ] || ! kill -0 "$openbox_pid" 2>/dev/null; then
    echo "desktop: o openbox não ficou de pé em $DISPLAY" >&2
    cat "$work/openbox.log" >&2
    exit 1
fi

# Test environment only: no accessibility bus, settings in memory, the lighter renderer under Xvfb.
export NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory WEBKIT_DISABLE_DMABUF_RENDERER=1
export KELVORA_DESKTOP_TMP=$work

# Each test that needs single instance starts its own bus; the outer session keeps anything that
# looks for one from launching a stray bus.
dbus-run-session -- npx vitest run --config host/tests/desktop/vitest.config.ts \
    --reporter=default --reporter=junit --outputFile.junit="$KELVORA_RESULTS/desktop.xml" "$@"
rc=$?
# On failure keep the logs (X server, window manager, each test's program and driver) for a look.
if [ $rc -ne 0 ]; then
    rm -rf "$KELVORA_RESULTS/desktop-logs"
    (cd "$work" && find . -name '*.log' -exec install -D -m 644 {} "$KELVORA_RESULTS/desktop-logs/{}" \;)
    echo "desktop: registros em $KELVORA_RESULTS/desktop-logs" >&2
fi
exit $rc

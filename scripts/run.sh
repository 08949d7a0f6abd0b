#!/usr/bin/env bash
# make run: the local backend, then the desktop program (or, with no display, the page for a browser).
# Ctrl+C stops everything it started, the database included.
set -uo pipefail
cd "$(dirname "$0")/.."
pids=()
stop_all() {
    trap - INT TERM EXIT
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    wait 2>/dev/null
    scripts/db.sh stop
}
trap stop_all INT TERM EXIT

scripts/db.sh start
scripts/server.sh &
pids+=($!)
for _ in $(seq 1 100); do
    curl -fs -o /dev/null http://127.0.0.1:54321/auth/v1/health && break
    sleep 0.1
done

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    # GtkApplication keeps a single instance over the session bus; start one if there is none.
    if [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
        build/host/kelvora
    else
        dbus-run-session -- build/host/kelvora
    fi
else
    echo "Sem tela gráfica (DISPLAY vazio): abra o Kelvora no navegador em http://127.0.0.1:5173/"
    node_modules/.bin/vite preview --config ui/vite.config.ts --outDir "$PWD/build/pagina" --logLevel warn &
    pids+=($!)
    wait "${pids[@]}"
fi

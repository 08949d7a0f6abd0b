#!/usr/bin/env bash
# Orders board with 2,000 orders: time from the data arriving to the list and to the board being
# rendered, quiet reloads (main-thread time, rows redrawn) with nothing and with one row changed, one
# search keystroke, and memory (JS heap, DOM nodes) at 50 and 2,000 orders, read in Chromium from the
# page's performance marks and DevTools metrics. Then order printouts: the receipt's build and the
# click to the print frame loaded (ui/bench/impressao.mjs); the stock and services screens with
# 2,000 items and 2,000 services (ui/bench/estoque.mjs); customers (ui/bench/clientes.mjs); work on
# one order: sections, "Lançar", twelve camera photos (ui/bench/trabalho.mjs).
# Runs its own backend server (port 54341) and page server (5193) on a database of its own.
set -uo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
resultados=${KELVORA_RESULTS:-$root/build/bench-results}
mkdir -p "$resultados"
export KELVORA_BENCH_DB=${KELVORA_BENCH_DB:-kelvora_bench_ordens}
export VITE_BACKEND_URL=http://127.0.0.1:54341
export KELVORA_BENCH_PAGINA=http://127.0.0.1:5193

servidor=${KELVORA_SERVER:-build/backend/kelvora-server}
[ -x "$servidor" ] || { echo "$servidor is missing; run make build" >&2; exit 1; }
scripts/db.sh fresh "$KELVORA_BENCH_DB" >/dev/null || exit 1

temp=$(mktemp -d)
pids=()
encerrar() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
    rm -rf "$temp"
}
trap encerrar EXIT

esperar() { # URL [curl options]
    local i
    for i in $(seq 1 600); do curl -fs -o /dev/null "$@" && return 0; sleep 0.1; done
    echo "$1 did not answer" >&2
    return 1
}

KELVORA_LISTEN=127.0.0.1:54341 KELVORA_DB_NAME=$KELVORA_BENCH_DB KELVORA_CORS_ORIGINS=$KELVORA_BENCH_PAGINA \
    KELVORA_RATE_PER_ADDRESS=100000 "$servidor" >"$temp/servidor.log" 2>&1 &
pids+=($!)
esperar "$VITE_BACKEND_URL/auth/v1/health" -H "apikey: ${VITE_PUBLISHABLE_KEY:-sb_publishable_kelvoraLocal_0123456789abcdefgh}" || exit 1

npx vite build --config ui/vite.config.ts --outDir "$temp/pagina" --logLevel warn --bypass-lock || exit 1
node_modules/.bin/vite preview --config ui/vite.config.ts --outDir "$temp/pagina" --port 5193 --strictPort --logLevel warn --bypass-lock \
    >"$temp/pagina.log" 2>&1 &
pids+=($!)
esperar "$KELVORA_BENCH_PAGINA/" || { cat "$temp/pagina.log" >&2; exit 1; }

rc=0
node ui/bench/ordens.mjs | tee "$resultados/ui-ordens.txt" || rc=1
node ui/bench/impressao.mjs | tee "$resultados/ui-impressao.txt" || rc=1
# Stock and services: a server, database and page build of its own, on ports free at run time.
KELVORA_SERVER=$servidor node ui/bench/estoque.mjs | tee "$resultados/ui-estoque.txt" || rc=1
# The counter's figures, with servers and a database of its own.
KELVORA_SERVER=$servidor node ui/bench/vendas.mjs | tee "$resultados/ui-vendas.txt" || rc=1
# Customers: import of 5,000, the directory of 10,000 and the exports, with servers and a database of its own.
KELVORA_SERVER=$servidor node ui/bench/clientes.mjs | tee "$resultados/ui-clientes.txt" || rc=1
# Working on one order: its sections, a service launched, a dozen camera photos; servers of its own.
KELVORA_SERVER=$servidor node ui/bench/trabalho.mjs | tee "$resultados/ui-trabalho.txt" || rc=1
exit $rc

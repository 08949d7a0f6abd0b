#!/usr/bin/env bash
# Counter sales: a 20-item sale by the barcode reader among 5,000 active items (Enter to the cart line
# painted), "Finalizar" to the registered screen, and the day cash's "Este mês" with 3,000 sales (open
# to list and cards painted, expanding one sale), read in Chromium. Its own backend server and page
# server on free ports, on a database of its own.
set -uo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
resultados=${KELVORA_RESULTS:-$root/build/bench-results}
mkdir -p "$resultados"
export KELVORA_BENCH_DB=${KELVORA_BENCH_DB:-kelvora_bench_vendas}
livre() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
porta_backend=$(livre)
porta_pagina=$(livre)
export VITE_BACKEND_URL=http://127.0.0.1:$porta_backend
export KELVORA_BENCH_PAGINA=http://127.0.0.1:$porta_pagina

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

KELVORA_LISTEN=127.0.0.1:$porta_backend KELVORA_DB_NAME=$KELVORA_BENCH_DB KELVORA_CORS_ORIGINS=$KELVORA_BENCH_PAGINA \
    KELVORA_RATE_PER_ADDRESS=100000 "$servidor" >"$temp/servidor.log" 2>&1 &
pids+=($!)
esperar "$VITE_BACKEND_URL/auth/v1/health" -H "apikey: ${VITE_PUBLISHABLE_KEY:-sb_publishable_kelvoraLocal_0123456789abcdefgh}" || exit 1

npx vite build --config ui/vite.config.ts --outDir "$temp/pagina" --logLevel warn --bypass-lock || exit 1
node_modules/.bin/vite preview --config ui/vite.config.ts --outDir "$temp/pagina" --port "$porta_pagina" --strictPort --logLevel warn --bypass-lock \
    >"$temp/pagina.log" 2>&1 &
pids+=($!)
esperar "$KELVORA_BENCH_PAGINA/" || { cat "$temp/pagina.log" >&2; exit 1; }

node ui/bench/vendas.mjs | tee "$resultados/ui-vendas.txt"

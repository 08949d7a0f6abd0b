#!/usr/bin/env bash
# End-to-end: serves the built page on 127.0.0.1:5173 and drives it in Chromium against the backend
# server on 54321 (started by the caller). A second server with e-mail confirmation on is started here
# on 54336. Page: $KELVORA_PAGINA, else build/pagina, else a fresh build in a temporary folder.
set -uo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
: "${KELVORA_RESULTS:?set KELVORA_RESULTS}"
mkdir -p "$KELVORA_RESULTS"

pagina=${KELVORA_PAGINA:-$root/build/pagina}
temporarios=()
pids=()
encerrar() {
    local p
    for p in "${pids[@]}"; do
        kill "$p" 2>/dev/null
        wait "$p" 2>/dev/null
    done
    for p in "${temporarios[@]}"; do rm -rf "$p"; done
}
trap encerrar EXIT

if [ ! -f "$pagina/index.html" ]; then
    pagina=$(mktemp -d)
    temporarios+=("$pagina")
    npx vite build --config ui/vite.config.ts --outDir "$pagina" --logLevel warn || exit 1
fi

esperar() { # URL: up to 10 s for it to answer
    local i
    for i in $(seq 1 100); do
        curl -fs -o /dev/null "$1" && return 0
        sleep 0.1
    done
    return 1
}

node_modules/.bin/vite preview --config ui/vite.config.ts --outDir "$pagina" --port 5173 --strictPort --logLevel warn &
pids+=($!)
esperar http://127.0.0.1:5173/ || { echo "page server did not start on 5173" >&2; exit 1; }

# The server with e-mail confirmation on, for the sign-up that must be confirmed first.
export KELVORA_E2E_CONFIRMACAO_URL=http://127.0.0.1:54336
if [ -x "${KELVORA_SERVER_BIN:-build/backend/kelvora-server}" ]; then
    caixa=$(mktemp -d)
    temporarios+=("$caixa")
    KELVORA_LISTEN=127.0.0.1:54336 KELVORA_EMAIL_CONFIRMATION=on KELVORA_MAIL_DIR="$caixa" \
        KELVORA_DB_NAME=${KELVORA_TEST_DB:-kelvora_test} scripts/server.sh >"$KELVORA_RESULTS/e2e-servidor-confirmacao.log" 2>&1 &
    pids+=($!)
    esperar "$KELVORA_E2E_CONFIRMACAO_URL/auth/v1/health" || echo "server with confirmation did not start on 54336" >&2
fi

# The foundation's suite, then each feature's own (ui/<feature>/e2e), each writing its own XML.
rc=0
for config in ui/e2e/playwright.config.ts ui/*/e2e/playwright.config.ts; do
    [ -f "$config" ] || continue
    echo "── playwright: $config"
    npx playwright test --config "$config" || rc=1
done
exit $rc

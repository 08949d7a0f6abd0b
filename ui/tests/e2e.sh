#!/usr/bin/env bash
# End-to-end: the page, built for this run, served on a free loopback port and driven in Chromium against
# two backend servers of its own on free ports, one with e-mail confirmation on. Both use the test database
# ($KELVORA_TEST_DB) and the checkout's outbox and storage.
set -uo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
: "${KELVORA_RESULTS:?set KELVORA_RESULTS}"
mkdir -p "$KELVORA_RESULTS"
bin=${KELVORA_SERVER_BIN:-$root/build/backend/kelvora-server}
[ -x "$bin" ] || { echo "e2e: server binary $bin is missing (build it first)" >&2; exit 1; }

temporarios=()
pids=()
encerrar() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
    for p in "${temporarios[@]}"; do rm -rf "$p"; done
}
trap encerrar EXIT

# shellcheck source=scripts/porta-livre.sh
. scripts/porta-livre.sh

esperar() { # URL: up to 10 s for it to answer
    local i
    for i in $(seq 1 100); do
        curl -fs -o /dev/null "$1" && return 0
        sleep 0.1
    done
    return 1
}

porta_pagina=$(free_port) || exit 1
export KELVORA_PAGE_URL=http://127.0.0.1:$porta_pagina

# servidor VAR NAME [SETTING=value...]: a backend server on a free port allowing the page's origin, its
# URL put in VAR.
servidor() {
    local var=$1 nome=$2
    shift 2
    start_on_free_port "$KELVORA_RESULTS/e2e-$nome.log" KELVORA_CORS_ORIGINS="$KELVORA_PAGE_URL" \
        KELVORA_SITE_URL="$KELVORA_PAGE_URL" KELVORA_DB_NAME="${KELVORA_TEST_DB:-kelvora_test}" KELVORA_SERVER_BIN="$bin" \
        "$@" || return 1
    pids+=("$server_pid")
    printf -v "$var" 'http://127.0.0.1:%s' "$server_port"
}

pagina=$(mktemp -d)
temporarios+=("$pagina")
servidor VITE_BACKEND_URL servidor KELVORA_TRACKING_DIR="$pagina/acompanhamento" || exit 1
caixa=$(mktemp -d)
temporarios+=("$caixa")
# The sign-up that must be confirmed first goes to this one.
servidor KELVORA_E2E_CONFIRMACAO_URL servidor-confirmacao KELVORA_EMAIL_CONFIRMATION=on KELVORA_MAIL_DIR="$caixa" || exit 1
export VITE_BACKEND_URL KELVORA_E2E_CONFIRMACAO_URL

# The page knows its backend from its build.
npx vite build --config ui/vite.config.ts --outDir "$pagina" --emptyOutDir --logLevel warn || exit 1
node_modules/.bin/vite preview --config ui/vite.config.ts --outDir "$pagina" --port "$porta_pagina" --strictPort \
    --logLevel warn &
pids+=($!)
esperar "$KELVORA_PAGE_URL/" || { echo "e2e: the page server did not start on $KELVORA_PAGE_URL" >&2; exit 1; }

# The foundation's suite, then each feature's own (ui/<feature>/e2e), each writing its own XML.
rc=0
for config in ui/e2e/playwright.config.ts ui/*/e2e/playwright.config.ts; do
    [ -f "$config" ] || continue
    echo "── playwright: $config"
    npx playwright test --config "$config" || rc=1
done
exit $rc

#!/usr/bin/env bash
# Protocol suite: the real supabase-js against our own server instances (each on a free loopback port), each on
# its own fresh database and with its own outbox and storage folders. JUnit goes to
# $KELVORA_RESULTS/protocol.xml. KELVORA_SERVER_BIN picks the server binary (default build/backend).
set -uo pipefail
cd "$(dirname "$0")/../../.."
root=$(pwd)
export KELVORA_RESULTS=${KELVORA_RESULTS:-$root/build/test-results}
mkdir -p "$KELVORA_RESULTS"
bin=${KELVORA_SERVER_BIN:-$root/build/backend/kelvora-server}
[ -x "$bin" ] || { echo "protocol: server binary $bin is missing (build it first)" >&2; exit 1; }
export PROTO_DIR
PROTO_DIR=$(mktemp -d /tmp/kelvora-protocol.XXXXXX)
export PGHOST=$root/.local/pg/run PGPORT=54322 PGUSER=postgres PGOPTIONS="-c client_min_messages=warning"

pids=()
stop_all() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
    rm -rf "$PROTO_DIR"
}
trap stop_all EXIT

# shellcheck source=scripts/porta-livre.sh
. scripts/porta-livre.sh

# instance NAME [VAR=value...]: fresh database proto_NAME with the fixture, then the server on a free port
# (written to $PROTO_DIR/NAME/port for the tests).
instance() {
    local name=$1
    shift
    scripts/db.sh fresh "proto_$name" >/dev/null || return 1
    psql -X -q -v ON_ERROR_STOP=1 -d "proto_$name" -f backend/tests/protocol/fixture.sql >/dev/null || return 1
    mkdir -p "$PROTO_DIR/$name"
    start_on_free_port "$PROTO_DIR/$name/server.log" KELVORA_DB_NAME="proto_$name" \
        KELVORA_SERVER_BIN="$bin" KELVORA_MAIL_DIR="$PROTO_DIR/$name/mail" KELVORA_STORAGE_DIR="$PROTO_DIR/$name/storage" \
        KELVORA_JWT_SECRET_FILE="$PROTO_DIR/$name/jwt-secret" KELVORA_DB_POOL_SIZE=4 "$@" || return 1
    pids+=("$server_pid")
    echo "$server_pid" >"$PROTO_DIR/$name/pid"
    echo "$server_port" >"$PROTO_DIR/$name/port"
}

ok=1
instance main KELVORA_STORAGE_MAX_BYTES=1048576 KELVORA_REFRESH_REUSE=0 KELVORA_SCHEMAS=public,p_outro || ok=0
# Aggregates on here only (agregados.test.ts); "main" keeps them refused.
instance confirma KELVORA_EMAIL_CONFIRMATION=on KELVORA_DB_AGGREGATES=on || ok=0
instance limites KELVORA_SIGNUPS=off KELVORA_RATE_PER_EMAIL=3 KELVORA_PASSWORD_MIN_LENGTH=10 || ok=0
instance parada KELVORA_STATEMENT_TIMEOUT_MS=4000 || ok=0
# Small on purpose: two request threads, one per caller, one password thread, a few connections.
instance estreito KELVORA_DB_POOL_SIZE=2 KELVORA_PER_CALLER_REQUESTS=1 KELVORA_PASSWORD_THREADS=1 \
    KELVORA_PASSWORD_QUEUE=2 KELVORA_MAX_CONNECTIONS=12 KELVORA_RATE_PER_EMAIL=3 || ok=0
# Few descriptors (hard limit 64): the process runs out of them long before the connection cap.
(ulimit -n 64 && instance poucos) || ok=0
[ -s "$PROTO_DIR/poucos/pid" ] && pids+=("$(cat "$PROTO_DIR/poucos/pid")")
if [ $ok = 0 ]; then
    echo '<testsuites><testsuite name="protocol" tests="1" failures="1"><testcase name="servers start"><failure message="a protocol server did not start"/></testcase></testsuite></testsuites>' \
        >"$KELVORA_RESULTS/protocol.xml"
    exit 1
fi

npx vitest run --config backend/tests/protocol/vitest.config.ts \
    --reporter=default --reporter=junit --outputFile.junit="$KELVORA_RESULTS/protocol.xml"

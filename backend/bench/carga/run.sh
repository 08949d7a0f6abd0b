#!/usr/bin/env bash
# Load and fault run: LOAD_USERS (200) simulated users of a handful of stores drive the server for
# LOAD_SECONDS (120) with the page's own calls through supabase-js; PostgreSQL is restarted halfway;
# afterwards SQL checks that no acknowledged write was lost or duplicated. Reports only: exits
# non-zero only when it could not run. Report: $KELVORA_RESULTS/carga.txt (and stdout).
#
# The restart must not touch the shared cluster, so this run has a throwaway one of its own (socket
# only, in a temp folder), with its own server on a free loopback port.
set -uo pipefail
cd "$(dirname "$0")/../../.." || exit 1
root=$(pwd)
bin=${KELVORA_SERVER_BIN:-${KELVORA_BACKEND_BIN_DIR:-$root/build/backend}/kelvora-server}
[ -x "$bin" ] || { echo "carga: $bin is missing (build first)" >&2; exit 1; }
[ -d node_modules/@supabase/supabase-js ] || { echo "carga: node_modules is missing (make setup)" >&2; exit 1; }
pgbin=/usr/lib/postgresql/15/bin
key=sb_publishable_kelvoraLocal_0123456789abcdefgh

work=$(mktemp -d /tmp/kelvora-carga.XXXXXX)
chmod 711 "$work"
pgdata=$work/pg/data
pgrun=$work/pg/run
pgport=5432
server_pid=
as_pg() {
    if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
cleanup() {
    if [ -n "$server_pid" ]; then
        kill "$server_pid" 2>/dev/null
        wait "$server_pid" 2>/dev/null
    fi
    [ -s "$pgdata/PG_VERSION" ] && as_pg "$pgbin/pg_ctl" -D "$pgdata" -m immediate -w stop >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT

# The throwaway cluster: trust on its own socket folder, no TCP at all. Commits wait for the WAL
# write, so a restart can only lose what the server never acknowledged.
mkdir -p "$pgdata" "$pgrun"
[ "$(id -u)" -ne 0 ] || chown -R postgres:postgres "$work/pg"
chmod 700 "$pgdata" "$pgrun"
as_pg "$pgbin/initdb" -D "$pgdata" -U postgres -E UTF8 --locale=C.UTF-8 --auth-local=trust >"$work/initdb.log" 2>&1 ||
    { cat "$work/initdb.log" >&2; exit 1; }
cat >>"$pgdata/postgresql.conf" <<CONF
port = $pgport
listen_addresses = ''
unix_socket_directories = '$pgrun'
max_connections = 100
fsync = off
full_page_writes = off
log_min_messages = warning
CONF
as_pg "$pgbin/pg_ctl" -D "$pgdata" -l "$work/pg/server.log" -w -t 60 start >/dev/null || exit 1
export PGHOST=$pgrun PGPORT=$pgport PGUSER=postgres PGDATABASE=carga PGOPTIONS="-c client_min_messages=warning"
psql -X -q -d postgres -c "create database carga" >/dev/null || exit 1
for f in supabase/local/*.sql supabase/migrations/*.sql; do
    psql -X -q -v ON_ERROR_STOP=1 -f "$f" >/dev/null || { echo "carga: $f failed" >&2; exit 1; }
done

# A loopback port nobody answers on (other checkouts share the port space); the server may still
# lose the race for it, so a refused start moves on to the next candidate.
answers() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
printf '%s\n' "$(head -c 48 /dev/urandom | base64 | tr -d '/+=\n')" >"$work/jwt-secret"
chmod 600 "$work/jwt-secret"
port=
for try in $(seq 0 40); do
    candidate=$((55100 + (RANDOM + try) % 800))
    answers "$candidate" && continue
    # Every sign-in comes from one address and the staff share their owner's e-mail, so the
    # per-address and per-e-mail auth limits are lifted for this crowd.
    env KELVORA_LISTEN="127.0.0.1:$candidate" KELVORA_PUBLIC_URL="http://127.0.0.1:$candidate" \
        KELVORA_DATABASE_URL="host=$pgrun port=$pgport user=authenticator dbname=carga" \
        KELVORA_STATE_DIR="$work" KELVORA_JWT_SECRET_FILE="$work/jwt-secret" KELVORA_MAIL_DIR="$work/mail" \
        KELVORA_STORAGE_DIR="$work/storage" KELVORA_RATE_PER_ADDRESS=1000000 KELVORA_RATE_PER_EMAIL=1000000 \
        "$bin" >"$work/server.log" 2>&1 &
    server_pid=$!
    for _ in $(seq 1 100); do
        curl -fs -o /dev/null -H "apikey: $key" "http://127.0.0.1:$candidate/auth/v1/health" && port=$candidate && break 2
        kill -0 "$server_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill "$server_pid" 2>/dev/null
    wait "$server_pid" 2>/dev/null
    server_pid=
    grep -qi 'in use' "$work/server.log" || break
done
[ -n "$port" ] || { echo "carga: the server did not start" >&2; tail -20 "$work/server.log" >&2; exit 1; }

report=${KELVORA_RESULTS:+$KELVORA_RESULTS/carga.txt}
report=${report:-$work/carga.txt}
CARGA_URL=http://127.0.0.1:$port CARGA_KEY=$key CARGA_WORK=$work \
    CARGA_PGDATA=$pgdata CARGA_PGLOG=$work/pg/server.log CARGA_PGBIN=$pgbin CARGA_SERVER_PID=$server_pid \
    node backend/bench/carga/carga.mjs | tee "$report"
rc=${PIPESTATUS[0]}
[ -n "${LOAD_KEEP_LOG:-}" ] && cp "$work/server.log" "$LOAD_KEEP_LOG"
exit "$rc"

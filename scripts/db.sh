#!/usr/bin/env bash
# The local PostgreSQL 15 cluster under .local/pg (port 54322, socket in .local/pg/run).
#   db.sh start            create the cluster on first use, start it
#   db.sh stop             stop it
#   db.sh running          exit 0 when it is running
#   db.sh migrate DB       create DB if missing, apply the local bootstrap and every migration
#   db.sh fresh DB         drop and recreate DB from the migrated template (for tests)
#   db.sh psql [DB] [args] psql as the superuser
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
pgbin=/usr/lib/postgresql/15/bin
data=$root/.local/pg/data
run=$root/.local/pg/run
port=54322
export PGHOST=$run PGPORT=$port PGUSER=postgres PGOPTIONS="-c client_min_messages=warning"

# PostgreSQL refuses to run as root: the cluster belongs to the postgres system user.
as_pg() {
    if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

# The postgres user must be able to reach .local/pg: give search (not read) permission to any
# ancestor folder that lacks it, as a private checkout folder would.
open_path_for_postgres() {
    [ "$(id -u)" -eq 0 ] || return 0
    local d=$root/.local/pg
    while [ "$d" != / ]; do
        d=$(dirname "$d")
        runuser -u postgres -- test -x "$d" || chmod o+x "$d"
    done
}

start() {
    mkdir -p "$root/.local/pg"
    open_path_for_postgres
    if [ ! -s "$data/PG_VERSION" ]; then
        mkdir -p "$data" "$run"
        [ "$(id -u)" -ne 0 ] || chown postgres:postgres "$root/.local/pg" "$data" "$run"
        chmod 700 "$data" "$run"
        # Trust only on the socket, whose folder is closed to everyone but its owner (and root);
        # TCP on loopback wants the generated password.
        pw=$(head -c 24 /dev/urandom | base64 | tr -d '/+=')
        umask 077
        echo "$pw" >"$root/.local/pg/superuser-password"
        [ "$(id -u)" -ne 0 ] || chown postgres "$root/.local/pg/superuser-password"
        as_pg "$pgbin/initdb" -D "$data" -U postgres -E UTF8 --locale=C.UTF-8 \
            --auth-local=trust --auth-host=scram-sha-256 --pwfile="$root/.local/pg/superuser-password" >/dev/null
        cat >>"$data/postgresql.conf" <<CONF
port = $port
listen_addresses = '127.0.0.1'
unix_socket_directories = '$run'
max_connections = 200
fsync = off
synchronous_commit = off
full_page_writes = off
log_min_messages = warning
CONF
    fi
    if ! running; then
        # The server outlives its caller: it must not keep the caller's files open, or a lock the
        # caller holds (the SQL suite's, on fd 9) would stay held until the cluster stops.
        as_pg "$pgbin/pg_ctl" -D "$data" -l "$root/.local/pg/server.log" -w -t 60 start >/dev/null \
            3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&-
    fi
}

stop() {
    [ -s "$data/PG_VERSION" ] || return 0
    as_pg "$pgbin/pg_ctl" -D "$data" -m fast -w stop >/dev/null 2>&1 || true
}

sql() { psql -X -q -v ON_ERROR_STOP=1 "$@"; }

migrate() {
    local db=$1
    sql -d postgres -tc "select 1 from pg_database where datname = '$db'" | grep -q 1 ||
        sql -d postgres -c "create database \"$db\""
    local f
    for f in supabase/local/*.sql supabase/migrations/*.sql; do
        [ -e "$f" ] || continue
        sql -d "$db" -f "$f" >/dev/null
    done
}

fresh() {
    local db=$1 hash template velho
    # One template per set of schema files, named by their hash: checkouts sharing this cluster never
    # copy one built from other files, and an edit is never missed. Fresh databases are made one at a
    # time, since a template cannot be copied while another run builds or drops it.
    hash=$(cat supabase/local/*.sql supabase/migrations/*.sql | sha256sum | cut -c1-12)
    template=kelvora_template_$hash
    exec 8>"$root/.local/pg/fresh.lock"
    flock 8
    if ! sql -d postgres -tc "select 1 from pg_database where datname = '$template'" | grep -q 1; then
        for velho in $(sql -d postgres -Atc "select datname from pg_database where datname like 'kelvora\_template%'"); do
            sql -d postgres -c "drop database if exists \"$velho\" with (force)" >/dev/null
        done
        # Built under another name, so a failed run never leaves a template that looks complete.
        migrate "${template}_novo"
        sql -d postgres -c "alter database \"${template}_novo\" rename to \"$template\"" >/dev/null
    fi
    sql -d postgres -c "drop database if exists \"$db\" with (force)" >/dev/null
    sql -d postgres -c "create database \"$db\" template $template" >/dev/null
    flock -u 8
}

running() {
    [ -s "$data/PG_VERSION" ] && as_pg "$pgbin/pg_ctl" -D "$data" status >/dev/null 2>&1
}

cmd=${1:-}
shift || true
case "$cmd" in
start) start ;;
stop) stop ;;
running) running ;;
migrate) start && migrate "${1:-kelvora}" ;;
fresh) start && fresh "$1" ;;
psql) start && db=${1:-kelvora} && shift || true; psql -X -d "${db:-kelvora}" "$@" ;;
*) echo "usage: db.sh start|stop|running|migrate DB|fresh DB|psql [DB]" >&2; exit 2 ;;
esac

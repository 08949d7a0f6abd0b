# Sourced by the test and bench scripts: the database and the backend server they run against.
# Tests use their own database (kelvora_test, made fresh each run) on the same local cluster.
KELVORA_TEST_DB=${KELVORA_TEST_DB:-kelvora_test}
_services_server_pid=
_services_db_started=

services_start_db() {
    # A database that was already running (make run, a developer's) is left running afterwards.
    scripts/db.sh running || _services_db_started=1
    scripts/db.sh fresh "$KELVORA_TEST_DB"
}

services_start_server() {
    [ -x build/backend/kelvora-server ] || return 1
    if curl -fs -o /dev/null http://127.0.0.1:54321/auth/v1/health 2>/dev/null; then
        echo "port 54321 is in use (is 'make run' going?); stop it before 'make test'" >&2
        return 1
    fi
    KELVORA_DB_NAME=$KELVORA_TEST_DB scripts/server.sh >"$KELVORA_RESULTS/server.log" 2>&1 &
    _services_server_pid=$!
    local i
    for i in $(seq 1 100); do
        curl -fs -o /dev/null http://127.0.0.1:54321/auth/v1/health && return 0
        kill -0 "$_services_server_pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "backend server did not come up; see $KELVORA_RESULTS/server.log" >&2
    return 1
}

services_stop() {
    if [ -n "$_services_server_pid" ]; then
        kill "$_services_server_pid" 2>/dev/null
        wait "$_services_server_pid" 2>/dev/null
    fi
    [ -z "$_services_db_started" ] || scripts/db.sh stop
}

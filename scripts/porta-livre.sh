# Sourced by suites that start backend servers of their own: each on a loopback port free at the time,
# since other checkouts and suites share the port space.

# A loopback port free right now.
free_port() {
    node -e 'const s = require("net").createServer().listen(0, "127.0.0.1", () => { console.log(s.address().port); s.close(); })'
}

# start_on_free_port LOG [SETTING=value...]: scripts/server.sh with those settings on a free port, its output
# in LOG; once it answers, sets server_port and server_pid. One that loses the race for its port tries
# another; one that fails otherwise has its log printed and returns 1.
start_on_free_port() {
    local log=$1 try port pid
    shift
    for try in 1 2 3 4 5; do
        port=$(free_port) || return 1
        env KELVORA_LISTEN="127.0.0.1:$port" "$@" scripts/server.sh >"$log" 2>&1 &
        pid=$!
        for _ in $(seq 1 100); do
            if curl -fs -o /dev/null -H "apikey: sb_publishable_kelvoraLocal_0123456789abcdefgh" "http://127.0.0.1:$port/auth/v1/health"; then
                server_port=$port
                server_pid=$pid
                return 0
            fi
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        grep -qi 'in use' "$log" || break
    done
    echo "server did not start ($log):" >&2
    cat "$log" >&2
    return 1
}

# Sourced by the desktop suite and the host benchmark: a private X server on a free display of
# :90-:99, stopped with everything else when the script exits.
#   xvfb_start SCREEN LOG NUMBERS...   e.g. xvfb_start 1920x1080x24 "$work/xvfb.log" 90 91 92
# A display counts as taken when its lock or socket file exists or a server answers on it: servers
# started elsewhere on this machine (another checkout, another container) may share the abstract
# socket namespace without sharing /tmp.
xvfb_pids=()

xvfb_start() {
    local screen=$1 log=$2
    shift 2
    local n pid
    for n in "$@"; do
        if [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; then continue; fi
        if xdpyinfo -display ":$n" >/dev/null 2>&1; then continue; fi
        Xvfb ":$n" -screen 0 "$screen" -nolisten tcp >>"$log" 2>&1 &
        pid=$!
        for _ in $(seq 1 100); do
            # Ours only if it is still running once the display answers (a lost race ends it).
            if ! kill -0 "$pid" 2>/dev/null; then break; fi
            if xdpyinfo -display ":$n" >/dev/null 2>&1 && kill -0 "$pid" 2>/dev/null; then
                xvfb_pids+=("$pid")
                export DISPLAY=:$n
                return 0
            fi
            sleep 0.1
        done
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    echo "nenhuma tela livre em :90-:99 (veja $log)" >&2
    return 1
}

xvfb_stop() {
    local i
    for ((i = ${#xvfb_pids[@]} - 1; i >= 0; i--)); do kill "${xvfb_pids[i]}" 2>/dev/null; done
    wait 2>/dev/null
}

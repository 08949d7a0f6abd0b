# Sourced by the desktop suite and the host benchmark: a private X server on a free display of
# :90-:99, stopped with everything else when the script exits.
#   xvfb_start SCREEN LOG NUMBERS...   e.g. xvfb_start 1920x1080x24 "$work/xvfb.log" 90 91 92
xvfb_pids=()

xvfb_start() {
    local screen=$1 log=$2
    shift 2
    local n
    for n in "$@"; do
        if [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; then continue; fi
        Xvfb ":$n" -screen 0 "$screen" -nolisten tcp >"$log" 2>&1 &
        xvfb_pids+=($!)
        export DISPLAY=:$n
        for _ in $(seq 1 100); do
            xdpyinfo >/dev/null 2>&1 && return 0
            sleep 0.1
        done
        echo "Xvfb não respondeu em :$n (veja $log)" >&2
        return 1
    done
    echo "nenhuma tela livre em :90-:99" >&2
    return 1
}

xvfb_stop() {
    local i
    for ((i = ${#xvfb_pids[@]} - 1; i >= 0; i--)); do kill "${xvfb_pids[i]}" 2>/dev/null; done
    wait 2>/dev/null
}

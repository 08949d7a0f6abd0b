# Sourced by the SQL suites: provar NAME PG_PROVE-ARGS... runs pg_prove, writing JUnit to
# $KELVORA_RESULTS/NAME.xml when that is set (and then repeating a failing run as plain TAP for the log).
provar() {
    local nome=$1
    shift
    if [ -z "${KELVORA_RESULTS:-}" ]; then
        pg_prove "$@"
        return
    fi
    pg_prove --formatter TAP::Formatter::JUnit "$@" >"$KELVORA_RESULTS/$nome.xml" && return
    pg_prove "$@"
    return 1
}

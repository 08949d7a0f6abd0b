#!/usr/bin/env bash
# make fuzz: builds the libFuzzer targets with clang (ASan + UBSan) and runs each until a million
# executions (FUZZ_RUNS; 0: no count) or its time bound (FUZZ_SECONDS, when set, for all of them),
# whichever comes first; FUZZ_TARGETS="a b" runs only those. Findings land in build-fuzz/ as
# <target>-crash-* and the like; the exit status is non-zero when a target failed to build or found
# something.
set -uo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
out=$root/build-fuzz
mkdir -p "$out/obj"
cxx=${FUZZ_CXX:-clang++-14}
flags=(-std=c++20 -g -O1 -fsanitize=address,undefined -fno-sanitize-recover=undefined
       -I"$root/backend/src" -I/usr/include/postgresql)
# The pure units the targets reach: no database, no sockets.
sources=(api/error rest/grammar rest/plan rest/sql rest/write_plan http/url http/multipart http/json_depth
         http/header_value storage/object_name storage/transfer auth/input auth/jwt log)
# name, size bound of mutated inputs (bytes), time bound (seconds). The times leave room for a million
# executions on a busy machine (measured under a load of 9 on two cores: 3,600 a second for json_body,
# 4,100 for auth, 5,000 for grammar, 16,700 for multipart).
targets=(grammar:4096:300 multipart:65536:120 json_body:4096:420 auth:4096:420)
runs=${FUZZ_RUNS:-1000000}
[ "$runs" = 0 ] && runs=-1

# Inputs too large to keep in the repository, made here: sign-ups whose metadata runs to several MiB
# (one long value; many keys).
large_inputs() {
    local dir=$out/large-$1
    [ "$1" = auth ] || return 0
    if [ ! -s "$dir/metadata-many-keys" ]; then
        mkdir -p "$dir"
        { printf '{"email":"a@b.co","password":"segredo123","data":{"nome":"'
          head -c $((6 << 20)) /dev/zero | tr '\0' 'a'
          printf '"}}'; } >"$dir/metadata-long-value"
        awk 'BEGIN { printf "{\"email\":\"a@b.co\",\"password\":\"segredo123\",\"data\":{";
                     for (i = 0; i < 30000; i++) printf "%s\"chave%d\":[%d,\"valor\",{\"n\":null}]", (i ? "," : ""), i, i;
                     print "}}" }' >"$dir/metadata-many-keys"
    fi
    echo "$dir"/*
}

status=0
objects=()
for s in "${sources[@]}"; do
    o=$out/obj/${s//\//_}.o
    if ! nice "$cxx" "${flags[@]}" -fsanitize=fuzzer-no-link -c "backend/src/$s.cpp" -o "$o"; then
        echo "fuzz: could not build $s" >&2
        exit 1
    fi
    objects+=("$o")
done
for entry in "${targets[@]}"; do
    IFS=: read -r target max_len seconds <<<"$entry"
    [[ " ${FUZZ_TARGETS:-$target} " == *" $target "* ]] || continue
    seconds=${FUZZ_SECONDS:-$seconds}
    echo "── fuzz $target (at most ${seconds}s, inputs up to $max_len bytes)"
    if ! nice "$cxx" "${flags[@]}" -fsanitize=fuzzer "backend/fuzz/${target}_fuzz.cpp" "${objects[@]}" \
        -ljwt -lsodium -o "$out/${target}_fuzz"; then
        echo "fuzz: could not build $target" >&2
        status=1
        continue
    fi
    mkdir -p "$out/corpus-$target"
    # Every seed runs whole once; the fuzzing that follows mutates inputs up to max_len, so that the
    # 140 KB bodies nested 70,000 levels and the several-MiB sign-ups do not set its pace.
    # shellcheck disable=SC2046 # one path each
    (cd "$out" && "./${target}_fuzz" -timeout=120 -rss_limit_mb=4096 -artifact_prefix="$out/$target-" \
        "$root/backend/fuzz/corpus/$target"/* $(large_inputs "$target") 2>&1 |
        awk '/^Executed/ { n++ } /ERROR|SUMMARY/ { print } END { printf "   %d seeds run whole\n", n }') || status=1
    (cd "$out" && "./${target}_fuzz" -runs="$runs" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
        -artifact_prefix="$out/$target-" -print_final_stats=1 \
        "corpus-$target" "$root/backend/fuzz/corpus/$target" 2>&1 | tail -15) || status=1
    if ls "$out/$target"-crash-* "$out/$target"-leak-* "$out/$target"-timeout-* "$out/$target"-oom-* \
        >/dev/null 2>&1; then
        status=1
    fi
done
exit $status

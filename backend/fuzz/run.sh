#!/usr/bin/env bash
# make fuzz: builds the libFuzzer targets with clang (ASan + UBSan) and runs each for FUZZ_SECONDS
# (60 by default). Findings land in build-fuzz/; the exit status is non-zero when one crashed.
set -uo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
out=$root/build-fuzz
mkdir -p "$out"
seconds=${FUZZ_SECONDS:-60}
cxx=${FUZZ_CXX:-clang++-14}
flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -I"$root/backend/src" -I/usr/include/postgresql)
common=(backend/src/rest/grammar.cpp backend/src/rest/plan.cpp backend/src/rest/sql.cpp backend/src/api/error.cpp
        backend/src/http/url.cpp backend/src/http/multipart.cpp backend/src/storage/object_name.cpp)
status=0
for target in grammar multipart; do
    echo "── fuzz $target (${seconds}s)"
    if ! nice "$cxx" "${flags[@]}" "backend/fuzz/${target}_fuzz.cpp" "${common[@]}" -o "$out/${target}_fuzz"; then
        echo "fuzz: could not build $target" >&2
        status=1
        continue
    fi
    mkdir -p "$out/corpus-$target"
    (cd "$out" && "./${target}_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=10 -print_final_stats=1 \
        "corpus-$target" "$root/backend/fuzz/corpus/$target" 2>&1 | tail -15) || status=1
    if ls "$out"/crash-* "$out"/leak-* "$out"/timeout-* >/dev/null 2>&1; then status=1; fi
done
exit $status

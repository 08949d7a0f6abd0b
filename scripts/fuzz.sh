#!/usr/bin/env bash
# make fuzz: the libFuzzer targets, each for a bounded time (FUZZ_SECONDS, 60 by default).
set -uo pipefail
cd "$(dirname "$0")/.."
for f in backend/fuzz/run.sh; do
    [ -x "$f" ] && "$f"
done

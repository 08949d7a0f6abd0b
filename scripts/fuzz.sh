#!/usr/bin/env bash
# make fuzz: the libFuzzer targets, each to a million executions within its time bound (backend/fuzz/run.sh).
set -uo pipefail
cd "$(dirname "$0")/.."
for f in backend/fuzz/run.sh; do
    [ -x "$f" ] && "$f"
done

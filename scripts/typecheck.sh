#!/usr/bin/env bash
# TypeScript strict, as a suite: one test case per project, failing with the compiler's errors.
set -uo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/junit.sh
. scripts/junit.sh
for projeto in tsconfig.json host/tests/desktop/tsconfig.json; do
    saida=$(npx tsc -p "$projeto" --noEmit 2>&1) && saida=''
    junit_case typecheck "$projeto" "$saida"
done
junit_finish typecheck

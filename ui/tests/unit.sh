#!/usr/bin/env bash
# Page unit tests, twice: dates must come out right in the shop's time zone and in another one.
set -uo pipefail
cd "$(dirname "$0")/../.."
rc=0
for tz in America/Sao_Paulo Asia/Tokyo; do
    TZ=$tz npx vitest run --config ui/vite.config.ts --reporter=default --reporter=junit \
        --outputFile.junit="$KELVORA_RESULTS/ui-unit-${tz//\//_}.xml" || rc=1
done
exit $rc

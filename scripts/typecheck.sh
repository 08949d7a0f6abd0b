#!/usr/bin/env bash
# TypeScript strict, as a suite: one test case per project, failing with the compiler's errors.
set -uo pipefail
cd "$(dirname "$0")/.."
: "${KELVORA_RESULTS:?set KELVORA_RESULTS}"
xml() { sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g'; }
casos=''
rc=0
for projeto in tsconfig.json host/tests/desktop/tsconfig.json; do
    if saida=$(npx tsc -p "$projeto" --noEmit 2>&1); then
        casos+="<testcase classname=\"typecheck\" name=\"$projeto\"/>"
    else
        rc=1
        echo "$saida"
        casos+="<testcase classname=\"typecheck\" name=\"$projeto\"><failure>$(printf '%s' "$saida" | xml)</failure></testcase>"
    fi
done
printf '<?xml version="1.0"?><testsuites><testsuite name="typecheck">%s</testsuite></testsuites>\n' "$casos" \
    >"$KELVORA_RESULTS/typecheck.xml"
exit $rc

# Sourced by the suites written in shell: each case passes or fails with a text, and the suite writes
# its JUnit file to $KELVORA_RESULTS/<suite>.xml and exits non-zero when a case failed.
#   junit_case SUITE NAME [FAILURE-TEXT]    an empty text passes
#   junit_finish SUITE
: "${KELVORA_RESULTS:?set KELVORA_RESULTS}"
junit_cases=''
junit_rc=0

junit_case() {
    if [ -z "${3:-}" ]; then
        junit_cases+="<testcase classname=\"$1\" name=\"$2\"/>"
    else
        junit_rc=1
        echo "$3"
        junit_cases+="<testcase classname=\"$1\" name=\"$2\"><failure>$(printf '%s' "$3" |
            sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g')</failure></testcase>"
    fi
}

junit_finish() {
    printf '<?xml version="1.0"?><testsuites><testsuite name="%s">%s</testsuite></testsuites>\n' "$1" "$junit_cases" \
        >"$KELVORA_RESULTS/$1.xml"
    exit $junit_rc
}

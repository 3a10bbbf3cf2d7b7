#!/usr/bin/env bash
# Of three tests at whose end the leak checker crashed, only the one that had passed may run again: the one that
# failed first, and the one that crashed before its end, keep their failure.
set -euo pipefail

log=$(mktemp)
trap 'rm -f "$log"' EXIT

result() { # NAME OUTPUT...
    local name=$1
    shift
    printf '%s\n' "1/3 Testing: $name" "1/3 Test: $name" 'Output:' '----------' "$@" \
        '==1==LeakSanitizer has encountered a fatal error.' '<end of output>' 'Test time =   1.00 sec' 'Test Failed.'
}
{
    result a.Suite.Passed '[ RUN      ] Suite.Passed' '[       OK ] Suite.Passed (5 ms)' '[  PASSED  ] 1 test.'
    result a.Suite.Failed '[ RUN      ] Suite.Failed' 'Failure' '[  FAILED  ] Suite.Failed (5 ms)' \
        '[  PASSED  ] 0 tests.' '[  FAILED  ] 1 test, listed below:' '[  FAILED  ] Suite.Failed'
    result a.Suite.Crashed '[ RUN      ] Suite.Crashed'
} >"$log"

listed=$("$1" "$log")
[[ $listed == a.Suite.Passed ]] || {
    echo "runs again: ${listed//$'\n'/, }; only a.Suite.Passed should" >&2
    exit 1
}

# Sourced by the test scripts that count their own checks: `check NAME COMMAND...`
# runs COMMAND and counts it as passed or failed, naming each failure;
# `checks_done` prints the closing "N passed, M failed" line and fails when any did.
passed=0
failed=0

check() { # check NAME COMMAND...
    local name=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: $name"
    fi
}

checks_done() {
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
}

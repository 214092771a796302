#!/usr/bin/env bash
# The program's executable loads no network library of Qt's at start, directly or through
# another: every start would pay for it and for Kerberos and the proxy resolver it brings. Its
# own network library, beside it, does.
set -euo pipefail
program=$1
library=$2
network='libQt6Network|libgssapi_krb5|libproxy'
# Read whole first: a grep that stops at its first match would cut ldd off, which pipefail
# counts as a failure.
loaded=$(ldd "$program")
if grep -E "$network" <<<"$loaded"; then
    echo "the program loads a network library at start" >&2
    exit 1
fi
[ "$(dirname "$library")" = "$(dirname "$program")" ] || {
    echo "the network library is not beside the program: $library" >&2
    exit 1
}
grep -q libQt6Network <<<"$(ldd "$library")" || {
    echo "the network library does not load Qt's network module" >&2
    exit 1
}

#!/usr/bin/env bash
# The program's executable loads no network library of Qt's at start, directly or through
# another: every start would pay for it and for Kerberos and the proxy resolver it brings. Its
# own network library, beside it, does.
set -euo pipefail
program=$1
library=$2
network='libQt6Network|libgssapi_krb5|libproxy'
if ldd "$program" | grep -E "$network"; then
    echo "the program loads a network library at start" >&2
    exit 1
fi
[ "$(dirname "$library")" = "$(dirname "$program")" ] || {
    echo "the network library is not beside the program: $library" >&2
    exit 1
}
ldd "$library" | grep -q libQt6Network || {
    echo "the network library does not load Qt's network module" >&2
    exit 1
}

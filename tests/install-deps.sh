#!/usr/bin/env bash
# Runs scripts/install-deps for the tests on a fresh copy whose npm registry cannot be reached:
# it says what it fetches and why before it starts, then fails with its own sentence instead of
# npm's retries, and leaves no half-installed SDK client behind. The package list is taken as
# installed, so that apt is never asked.
set -u
script=$1
lock_folder=$2
scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/copy/scripts" "$scratch/copy/tests/mcp-sdk" "$scratch/bin" "$scratch/home"
cp "$script" "$scratch/copy/scripts/install-deps"
cp "$lock_folder/package.json" "$lock_folder/package-lock.json" "$scratch/copy/tests/mcp-sdk/"
cat >"$scratch/bin/dpkg-query" <<'FAKE'
#!/usr/bin/env bash
# Every package asked about is installed.
for word in "$@"; do
    case "$word" in -*) ;; *) echo "$word installed" ;; esac
done
FAKE
chmod +x "$scratch/bin/dpkg-query"
# A port bound and never listened on refuses every connection.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
failed=0
fail() { echo "$*"; failed=1; }

HOME="$scratch/home" PATH="$scratch/bin:$PATH" npm_config_registry="http://127.0.0.1:$port/" \
    bash "$scratch/copy/scripts/install-deps" test >"$scratch/out" 2>"$scratch/err"
status=$?
[ "$status" -eq 1 ] || fail "install-deps exited with $status"
grep -q "^install-deps: fetching the official MCP SDK client 1\.[0-9.]* .* from http://127.0.0.1:$port/" \
    "$scratch/out" || fail "install-deps did not say what it fetches: $(cat "$scratch/out")"
grep -qF "install-deps: http://127.0.0.1:$port/ cannot be reached, so the MCP SDK client cannot be fetched." \
    "$scratch/err" || fail "install-deps said: $(cat "$scratch/err")"
grep -q "npm ERR\|npm error\|EAI_AGAIN\|ECONNREFUSED" "$scratch/err" && fail "npm's own words came through"
[ -e "$scratch/copy/tests/mcp-sdk/node_modules" ] && fail "a node_modules folder was left"
exit $failed

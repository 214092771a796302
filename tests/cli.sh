#!/usr/bin/env bash
# Runs the command line as a user would, through a link named vantora: help, an unknown command,
# no running program, and commands answered by a stand-in server on the socket in the home folder.
set -u
program=$1
scratch=$(mktemp -d)
server=""
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/.local/share" \
    XDG_CONFIG_HOME="$scratch/home/.config" QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" "$scratch/bin"
ln -s "$program" "$scratch/bin/vantora"
vantora="$scratch/bin/vantora"
failed=0
fail() { echo "$*"; failed=1; }

"$vantora" help >"$scratch/out" 2>"$scratch/err"
status=$?
[ "$status" -eq 0 ] || fail "help exited with $status"
head -n1 "$scratch/out" | grep -q '^usage: vantora <command> \[app\]' || fail "help printed no usage"
[ -s "$scratch/err" ] && fail "help wrote to stderr"

"$vantora" frobnicate >"$scratch/out" 2>"$scratch/err"
status=$?
[ "$status" -eq 2 ] || fail "an unknown command exited with $status"
head -n1 "$scratch/out" | grep -qx 'Unknown command frobnicate.' || fail "no unknown-command line"

"$vantora" apps >"$scratch/out" 2>"$scratch/err"
status=$?
[ "$status" -eq 1 ] || fail "with no program running, apps exited with $status"
grep -qx "Vantora's MCP server is not reachable. Open Vantora and turn on Settings → Integrations → MCP server." \
    "$scratch/err" || fail "with no program running, stderr said: $(cat "$scratch/err")"
[ -s "$scratch/out" ] && fail "with no program running, something went to stdout"

# A stand-in for the running program: it answers each request line with the tool's name and
# arguments as the tool's text, and refuses the keywords tool.
node -e '
const net = require("net");
net.createServer((socket) => {
    let buffer = "";
    socket.on("data", (chunk) => {
        buffer += chunk;
        for (let end; (end = buffer.indexOf("\n")) >= 0; buffer = buffer.slice(end + 1)) {
            const request = JSON.parse(buffer.slice(0, end));
            const refused = request.params.name === "keywords";
            const text = JSON.stringify({ tool: request.params.name, arguments: request.params.arguments });
            socket.write(JSON.stringify({ id: request.id, jsonrpc: "2.0",
                result: { content: [{ type: "text", text }], isError: refused } }) + "\n");
        }
    });
}).listen(process.argv[1]);
' "$HOME/mcp.sock" &
server=$!
for _ in $(seq 50); do [ -S "$HOME/mcp.sock" ] && break; sleep 0.1; done

"$vantora" apps >"$scratch/out" 2>"$scratch/err"
status=$?
[ "$status" -eq 0 ] || fail "apps exited with $status"
grep -qx '{"tool":"list_apps","arguments":{}}' "$scratch/out" || fail "apps printed $(cat "$scratch/out")"

"$vantora" rankings MyApp --storefront us --days 7 --limit x >"$scratch/out" 2>"$scratch/err"
status=$?
[ "$status" -eq 0 ] || fail "rankings exited with $status"
grep -qx '{"tool":"keyword_rankings","arguments":{"app":"MyApp","days":7,"limit":"x","storefront":"us"}}' \
    "$scratch/out" || fail "rankings printed $(cat "$scratch/out")"

"$vantora" keywords MyApp >"$scratch/out" 2>"$scratch/err"
status=$?
[ "$status" -eq 1 ] || fail "a refused tool exited with $status"

exit $failed

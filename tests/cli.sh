#!/usr/bin/env bash
# Runs the command line as a user would, through a link or a copy named vantora: help, an unknown
# command, starting the program when none runs (command and bridge) or when it cannot (no
# display), a running program whose MCP server is off, and commands answered by a stand-in
# server on the socket in the home folder.
set -u
# shellcheck source=tests/loopback-services.sh
. "$(dirname "$0")/loopback-services.sh"
program=$1
scratch=$(mktemp -d) || exit 1
server=""
running=""
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; [ -n "$running" ] && kill "$running" 2>/dev/null
      rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/.local/share" \
    XDG_CONFIG_HOME="$scratch/home/.config" XDG_CACHE_HOME="$scratch/home/.cache" \
    XDG_RUNTIME_DIR="$scratch/runtime" QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" "$scratch/bin" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/Vantora"
chmod 700 "$XDG_RUNTIME_DIR"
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

lock="$XDG_RUNTIME_DIR/Vantora/Vantora.lock"
settings="$XDG_CONFIG_HOME/Vantora/Vantora.conf"
# The copies of the windowed program running for this test's home (not the command line, which
# is the same executable).
copies() {
    local count=0 pid
    for pid in $(ls /proc | grep -E '^[0-9]+$'); do
        [ "$pid" = "$1" ] && continue
        [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$(realpath "$program")" ] || continue
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "HOME=$HOME" && count=$((count + 1))
    done
    echo "$count"
}
# Ends the copy the command line started (its process holds the start lock) and waits for it.
end_started_copy() {
    local pid
    pid=$(head -n1 "$lock" 2>/dev/null)
    if [ -z "$pid" ] || ! kill -0 "$pid" 2>/dev/null; then
        fail "$1: no program was started"; return
    fi
    kill "$pid"
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || return; sleep 0.1; done
    fail "$1: the started program did not end"
}

# A first install, with nothing running: no settings file, so the MCP server is off. The command
# says so at once and starts no copy, which could never answer.
"$vantora" apps >"$scratch/out" 2>"$scratch/err"
status=$?
[ "$status" -eq 1 ] || fail "on a first install, apps exited with $status"
grep -qx "Vantora's MCP server is not reachable. Open Vantora and turn on Settings → Integrations → MCP server." \
    "$scratch/err" || fail "on a first install, stderr said: $(cat "$scratch/err")"
if [ "$(copies "")" -ne 0 ]; then
    fail "on a first install, apps started a copy"
    end_started_copy "a first install"
fi

# Nothing runs: the command starts the program, whose MCP server is on, and gets its answer.
# It is a copy of the executable named vantora (not a link), run in a pipeline from a folder of
# its own with a further descriptor on the pipe: the started copy must not read its own name as
# a command, and must hold neither the pipe, nor the folder, nor the caller's session.
printf '[General]\nmcp.enabled=true\n' >"$settings"
mkdir -p "$scratch/copy" "$scratch/work"
# A second name for the same file is what a copy is to the program, without the copy's size.
ln "$program" "$scratch/copy/vantora" 2>/dev/null || cp "$program" "$scratch/copy/vantora"
(cd "$scratch/work" && { "$scratch/copy/vantora" apps 3>&1 2>"$scratch/err"; echo $? >"$scratch/status"; } |
    cat >"$scratch/out") &
pipeline=$!
for _ in $(seq 1200); do kill -0 "$pipeline" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pipeline" 2>/dev/null; then
    fail "the pipeline got no end of file while the started copy runs"
    kill "$pipeline" 2>/dev/null
fi
wait "$pipeline" 2>/dev/null
status=$(cat "$scratch/status" 2>/dev/null)
[ "$status" = 0 ] || fail "with no program running, apps exited with $status: $(cat "$scratch/err")"
grep -q '"apps"' "$scratch/out" || fail "the started program's apps were: $(cat "$scratch/out")"
started=$(head -n1 "$lock" 2>/dev/null)
if [ -n "$started" ] && kill -0 "$started" 2>/dev/null; then
    [ "$(readlink "/proc/$started/cwd")" = "$HOME" ] ||
        fail "the started copy works in $(readlink "/proc/$started/cwd")"
    [ "$(ps -o sid= -p "$started" | tr -d ' ')" = "$started" ] ||
        fail "the started copy shares the caller's session"
    for fd in 0 1 2; do
        [ "$(readlink "/proc/$started/fd/$fd")" = /dev/null ] ||
            fail "the started copy's descriptor $fd is $(readlink "/proc/$started/fd/$fd")"
    done
fi
end_started_copy "apps"

# Without a graphical session the started copy cannot open a window: the command and the
# bridge say so at once instead of waiting for a server that cannot come.
nodisplay="Vantora could not start: no graphical session was found. Start it inside your desktop session."
env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY "$vantora" apps >"$scratch/out" 2>"$scratch/err"
status=$?
[ "$status" -eq 1 ] || fail "without a display, apps exited with $status"
grep -qxF "$nodisplay" "$scratch/err" || fail "without a display, apps said: $(cat "$scratch/err")"
printf '{"jsonrpc":"2.0","id":7,"method":"ping"}\n' |
    env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY "$vantora" --mcp >"$scratch/out" 2>"$scratch/err"
status=$?
[ "$status" -eq 1 ] || fail "without a display, the bridge exited with $status"
grep -qxF "$nodisplay" "$scratch/err" || fail "without a display, the bridge said: $(cat "$scratch/err")"
grep -qF '"message":"Vantora could not start: no graphical session was found.' "$scratch/out" ||
    fail "without a display, the bridge replied: $(cat "$scratch/out")"

# A display variable left from a session that is gone (a stale terminal, SSH) names a display
# nobody serves: the program, the command and the bridge say there is no graphical session, and
# the program ends with its own status rather than Qt's abort.
stale=97
while [ -e "/tmp/.X11-unix/X$stale" ] || grep -q "@/tmp/.X11-unix/X$stale\$" /proc/net/unix; do
    stale=$((stale + 1))
done
stale_display() { env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY=":$stale" "$@"; }
stale_display "$program" >"$scratch/out" 2>"$scratch/err"
status=$?
[ "$status" -eq 3 ] || fail "with a stale display, the program exited with $status: $(cat "$scratch/err")"
grep -qxF "$nodisplay" "$scratch/err" || fail "with a stale display, the program said: $(cat "$scratch/err")"
stale_display "$vantora" apps >"$scratch/out" 2>"$scratch/err"
status=$?
[ "$status" -eq 1 ] || fail "with a stale display, apps exited with $status"
grep -qxF "$nodisplay" "$scratch/err" || fail "with a stale display, apps said: $(cat "$scratch/err")"
printf '{"jsonrpc":"2.0","id":7,"method":"ping"}\n' |
    stale_display "$vantora" --mcp >"$scratch/out" 2>"$scratch/err"
status=$?
[ "$status" -eq 1 ] || fail "with a stale display, the bridge exited with $status"
grep -qxF "$nodisplay" "$scratch/err" || fail "with a stale display, the bridge said: $(cat "$scratch/err")"
grep -qF '"message":"Vantora could not start: no graphical session was found.' "$scratch/out" ||
    fail "with a stale display, the bridge replied: $(cat "$scratch/out")"
# Named outright for Qt, a display server that is not there is no session either.
env QT_QPA_PLATFORM=xcb DISPLAY=":$stale" "$program" >"$scratch/out" 2>"$scratch/err"
status=$?
[ "$status" -eq 3 ] || fail "with xcb named and no X server, the program exited with $status"

# The same for the bridge: a request gets the started program's reply.
printf '{"jsonrpc":"2.0","id":7,"method":"ping"}\n' | "$vantora" --mcp >"$scratch/out" 2>"$scratch/err"
status=$?
[ "$status" -eq 0 ] || fail "with no program running, the bridge exited with $status: $(cat "$scratch/err")"
grep -qx '{"id":7,"jsonrpc":"2.0","result":{}}' "$scratch/out" ||
    fail "the bridge relayed: $(cat "$scratch/out")"
end_started_copy "bridge"

# A copy runs with its MCP server off: the command says so at once and starts no second copy.
printf '[General]\nmcp.enabled=false\n' >"$settings"
"$program" 2>/dev/null &
running=$!
for _ in $(seq 200); do [ "$(head -n1 "$lock" 2>/dev/null)" = "$running" ] && break; sleep 0.1; done
"$vantora" apps >"$scratch/out" 2>"$scratch/err" &
command=$!
most=0
while kill -0 "$command" 2>/dev/null; do
    now=$(copies "$command")
    [ "$now" -gt "$most" ] && most=$now
    sleep 0.05
done
wait "$command"
status=$?
[ "$status" -eq 1 ] || fail "with the MCP server off, apps exited with $status"
grep -qx "Vantora's MCP server is not reachable. Open Vantora and turn on Settings → Integrations → MCP server." \
    "$scratch/err" || fail "with the MCP server off, stderr said: $(cat "$scratch/err")"
[ -s "$scratch/out" ] && fail "with the MCP server off, something went to stdout"
[ "$most" -eq 1 ] || fail "with a copy running, $most copies were seen"
kill "$running"
wait "$running" 2>/dev/null
running=""

# The programs ended above leave their socket file behind.
rm -f "$HOME/mcp.sock"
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

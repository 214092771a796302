#!/usr/bin/env bash
# Quits the built program as a user does while its requests wait. Every outside service is one
# server on this machine that takes each connection, reads the request and never answers. The
# program starts on a private X server, signed in through a keyring of its own, over a small
# store written by the walk's own writer; Rankings is opened, and once the program's searches
# wait at the server it is quit with Ctrl+Q, then, started again, by closing its last window
# (Ctrl+W). Each time it must end by itself with status 0, report nothing under the sanitizers,
# leaks included, and have written the window's state.
# Usage: run-quit.sh PROGRAM TEST_UI_SHELL
set -uo pipefail
program=$1 fixture=$2
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3
for need in Xvfb xdotool dbus-run-session gnome-keyring-daemon; do
    command -v "$need" >/dev/null || { echo "SKIP: $need is not installed"; exit 77; }
done

# Without its own folder the world below would be made at the root of the file system.
world=$(mktemp -d) || exit 1
trap 'rm -rf "$world"' EXIT
mkdir -p "$world"/{share/Vantora,config,cache,run}
chmod 700 "$world/run"
export HOME=$world XDG_DATA_HOME=$world/share XDG_CONFIG_HOME=$world/config \
    XDG_CACHE_HOME=$world/cache XDG_RUNTIME_DIR=$world/run

# The server writes its port once it listens, and the first line of every request it reads.
"$python" - "$world/port" "$world/requests" <<'SERVER' &
import os, socket, sys, threading
listener = socket.socket()
listener.bind(("127.0.0.1", 0))
listener.listen(128)
log = open(sys.argv[2], "a", buffering=1)
lock = threading.Lock()
held = []

def read(connection):
    data = b""
    while b"\r\n" not in data:
        chunk = connection.recv(4096)
        if not chunk:
            return
        data += chunk
    with lock:
        log.write(data.split(b"\r\n", 1)[0].decode("latin-1") + "\n")

with open(sys.argv[1] + ".part", "w") as out:
    out.write(str(listener.getsockname()[1]))
os.rename(sys.argv[1] + ".part", sys.argv[1])
while True:
    connection, _ = listener.accept()
    held.append(connection)
    threading.Thread(target=read, args=(connection,), daemon=True).start()
SERVER
server=$!
trap 'kill "$server" 2>/dev/null; rm -rf "$world"' EXIT
for _ in $(seq 100); do [ -s "$world/port" ] && break; sleep 0.1; done
[ -s "$world/port" ] || { echo "the silent server did not start"; exit 1; }
touch "$world/requests"
silent=http://127.0.0.1:$(cat "$world/port")
export VantoraAPIBaseURL=$silent VantoraSupabaseURL=$silent VantoraAppStoreURL=$silent \
    VantoraAppStoreHintsURL=$silent VantoraAppStoreConnectURL=$silent
export QT_MESSAGE_PATTERN='%{type}: %{message}'
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS=suppressions=$here/../lsan.supp:print_suppressions=0

dbus-run-session -- bash -s "$program" "$fixture" "$world" "$here" <<'SESSION'
set -uo pipefail
program=$1 fixture=$2 world=$3 here=$4
printf 'walk' | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
VANTORA_WALK_STORE=$XDG_DATA_HOME/Vantora/Vantora.store VANTORA_WALK_SIZE=small \
    QT_QPA_PLATFORM=offscreen "$fixture" --gtest_filter=WalkFixture.WritesAStoreOfRealSize \
    >"$world/fixture.log" 2>&1 || { cat "$world/fixture.log"; echo "the store could not be written"; exit 1; }
# shellcheck source=tests/walk/private-display.sh
. "$here/private-display.sh"
conf=$XDG_CONFIG_HOME/Vantora/Vantora.conf
searches() { grep -c '^GET /search' "$world/requests"; }
status=0
# Starts the program with no settings, opens Rankings (pressed again until the settings say it
# is open: a key that comes before the window takes keys is lost), waits until more searches
# wait at the server than before the start, then presses the keys: the program must end by
# itself, cleanly, having written the window's state (its place is written only as it closes).
quitWith() {
    local keys=$1 how=$2
    local log=$world/program-$how.log before window
    rm -f "$conf"
    before=$(searches)
    QT_QPA_PLATFORM=xcb "$program" >"$log" 2>&1 &
    local pid=$!
    window=$(timeout 240 xdotool search --sync --onlyvisible --name Vantora 2>/dev/null | head -n1)
    if [ -z "$window" ]; then
        echo "$how: no window appeared"; cat "$log"; kill "$pid"; wait "$pid"; status=1; return
    fi
    xdotool windowfocus --sync "$window"
    for _ in $(seq 1200); do
        grep -q 'section=Rankings' "$conf" 2>/dev/null && [ "$(searches)" -gt "$before" ] && break
        xdotool key ctrl+3
        sleep 0.2
    done
    if ! grep -q 'section=Rankings' "$conf" 2>/dev/null || [ "$(searches)" -le "$before" ]; then
        echo "$how: Rankings did not open, or no search reached the server"; cat "$log"
        kill "$pid"; wait "$pid"; status=1; return
    fi
    xdotool key "$keys"
    for _ in $(seq 1200); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "$how: the program did not end"; kill "$pid"; wait "$pid"; status=1; return
    fi
    wait "$pid"
    local code=$?
    if [ "$code" -ne 0 ]; then
        echo "$how: the program ended with status $code"; status=1
    fi
    # What the program reported: a sanitizer, a leak, or a warning of its own or of Qt's.
    if grep -q -E 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|^(warning|critical|fatal): ' "$log"; then
        cat "$log"; echo "$how: the program reported the lines above"; status=1
    fi
    if ! grep -q 'geometry=' "$conf" 2>/dev/null || ! grep -q 'section=Rankings' "$conf"; then
        echo "$how: the window's state was not written"; cat "$conf"; status=1
    fi
}
quitWith ctrl+q "quit"
quitWith ctrl+w "last-window-closed"
kill "$xvfb" 2>/dev/null
exit $status
SESSION

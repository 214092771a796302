#!/usr/bin/env bash
# Starts the built program on a private X server, in a private home with a store of a busy
# user's size, signed in through a keyring of its own and with every outside service on this
# machine, and drives it as a user does (walk.py): the walk through every page, then the random
# mode. Fails on a crash, a sanitizer's report or any warning the program logs.
# Usage: run-walk.sh PROGRAM TEST_UI_SHELL [random seconds]
#   VANTORA_WALK_SEED replays a random run; VANTORA_WALK_SKIP=walk leaves out the walk.
set -uo pipefail
program=$1 fixture=$2 seconds=${3:-120}
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3
for need in Xvfb xdotool dbus-run-session gnome-keyring-daemon; do
    command -v "$need" >/dev/null || { echo "SKIP: $need is not installed"; exit 77; }
done
"$python" -c 'import pyatspi' 2>/dev/null || { echo "SKIP: python3-pyatspi is not installed"; exit 77; }
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "SKIP: at-spi2-core is not installed"; exit 77; }

# Without its own folder the world below would be made at the root of the file system.
world=$(mktemp -d) || exit 1
trap 'rm -rf "$world"' EXIT
mkdir -p "$world"/{share/Vantora,config,cache,run,bin}
chmod 700 "$world/run"
export HOME=$world XDG_DATA_HOME=$world/share XDG_CONFIG_HOME=$world/config \
    XDG_CACHE_HOME=$world/cache XDG_RUNTIME_DIR=$world/run
# Links the program opens go nowhere: no browser, mail program or file manager starts.
printf '#!/bin/sh\nexit 0\n' >"$world/bin/xdg-open"
chmod +x "$world/bin/xdg-open"
export PATH=$world/bin:$PATH
# shellcheck source=tests/loopback-services.sh
. "$here/../loopback-services.sh"
port=$("$python" -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"$python" "$here/../ui/shell/look-account-service.py" "$port" &
service=$!
trap 'kill "$service" 2>/dev/null; rm -rf "$world"' EXIT
export VantoraAPIBaseURL=http://127.0.0.1:$port VantoraSupabaseURL=http://127.0.0.1:$port
# The App Store and App Store Connect are the tests' own fakes, on one loopback server that
# answers until its address file is removed.
VANTORA_WALK_SERVICES=$world/services QT_QPA_PLATFORM=offscreen \
    "$fixture" --gtest_filter=WalkServices.AnswerUntilTheWalkEnds >"$world/services.log" 2>&1 &
stores=$!
trap 'rm -f "$world/services"; kill "$service" 2>/dev/null; wait "$stores" 2>/dev/null; rm -rf "$world"' EXIT
for _ in $(seq 600); do [ -s "$world/services" ] && break; sleep 0.1; done
[ -s "$world/services" ] || { cat "$world/services.log"; echo "the fake services did not start"; exit 1; }
stores_url=$(cat "$world/services")
export VantoraAppStoreURL=$stores_url VantoraAppStoreConnectURL=$stores_url
export QT_MESSAGE_PATTERN='%{type}: %{message}'
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=0}
seed=${VANTORA_WALK_SEED:-$(( $(date +%s) % 100000 ))}

dbus-run-session -- bash -s "$program" "$fixture" "$seconds" "$seed" "$here" "$world" <<'SESSION'
set -uo pipefail
program=$1 fixture=$2 seconds=$3 seed=$4 here=$5 world=$6
python=/usr/bin/python3
printf 'walk' | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
VANTORA_WALK_STORE=$XDG_DATA_HOME/Vantora/Vantora.store QT_QPA_PLATFORM=offscreen \
    "$fixture" --gtest_filter=WalkFixture.WritesAStoreOfRealSize >"$world/fixture.log" 2>&1 ||
    { cat "$world/fixture.log"; echo "the store could not be written"; exit 1; }
# The accessibility bus runs before the program starts, so the program finds it.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null 2>&1
# shellcheck source=tests/walk/private-display.sh
. "$here/private-display.sh"
status=0
run() {
    local mode=$1
    shift
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb VANTORA_APPEARANCE=$mode_scheme \
        "$program" >"$world/program-$mode.log" 2>&1 &
    local pid=$!
    "$python" "$here/walk.py" "$mode" "$pid" "$@" || status=1
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid"
        wait "$pid"
    else
        wait "$pid"
        echo "the program ended by itself with status $? during the $mode"
        status=1
    fi
    # What the program reported: a sanitizer, or a warning of its own or of Qt's.
    if grep -n -E 'ERROR: AddressSanitizer|runtime error:|^(warning|critical|fatal): ' \
        "$world/program-$mode.log"; then
        echo "the program reported the lines above during the $mode"
        status=1
    fi
}
if [ "${VANTORA_WALK_SKIP:-}" != walk ]; then
    mode_scheme=light run walk
fi
if [ "$seconds" != 0 ]; then
    mode_scheme=dark run random "$seconds" "$seed"
fi
kill "$xvfb" 2>/dev/null
exit $status
SESSION
status=$?
# What the fake services reported: a sanitizer, or a request no route answered.
if grep -n -E 'ERROR: AddressSanitizer|runtime error:' "$world/services.log"; then
    echo "the fake services reported the lines above"
    status=1
fi
exit $status

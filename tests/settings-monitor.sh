#!/usr/bin/env bash
# Kills the program with SIGKILL while it follows the desktop's appearance through the settings
# program's monitor (a stand-in for gsettings on the PATH): the monitor must end with it.
set -u
# shellcheck source=tests/loopback-services.sh
. "$(dirname "$0")/loopback-services.sh"
program=$1
scratch=$(mktemp -d) || exit 1
running=""
monitor=""
trap '[ -n "$running" ] && kill -9 "$running" 2>/dev/null; [ -n "$monitor" ] && kill -9 "$monitor" 2>/dev/null
      rm -rf "$scratch"' EXIT
# No session bus (so no desktop portal) leaves the settings program as the source to follow.
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/.local/share" \
    XDG_CONFIG_HOME="$scratch/home/.config" XDG_CACHE_HOME="$scratch/home/.cache" \
    XDG_RUNTIME_DIR="$scratch/runtime" QT_QPA_PLATFORM=offscreen \
    DBUS_SESSION_BUS_ADDRESS="unix:path=$scratch/no-bus" PATH="$scratch/bin:$PATH"
unset VANTORA_APPEARANCE DISPLAY WAYLAND_DISPLAY
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$scratch/bin"
chmod 700 "$XDG_RUNTIME_DIR"
cat >"$scratch/bin/gsettings" <<SCRIPT
#!/bin/sh
case "\$1" in
get) echo "'default'" ;;
monitor) echo \$\$ >"$scratch/monitor.pid.new"; mv "$scratch/monitor.pid.new" "$scratch/monitor.pid"; exec sleep 600 ;;
esac
SCRIPT
chmod +x "$scratch/bin/gsettings"

# Alive and not merely waiting to be reaped.
alive() {
    local state
    state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)
    [ -n "$state" ] && [ "$state" != Z ]
}

"$program" 2>/dev/null &
running=$!
for _ in $(seq 600); do [ -s "$scratch/monitor.pid" ] && break; sleep 0.1; done
monitor=$(cat "$scratch/monitor.pid" 2>/dev/null)
if [ -z "$monitor" ] || ! alive "$monitor"; then
    echo "the program started no settings monitor"; exit 1
fi
parent=$(awk '{print $4}' "/proc/$monitor/stat")
if [ "$parent" != "$running" ]; then
    echo "the monitor's parent is $parent, not the program ($running)"; exit 1
fi

kill -9 "$running"
wait "$running" 2>/dev/null
running=""
for _ in $(seq 300); do alive "$monitor" || exit 0; sleep 0.1; done
echo "the settings monitor outlived the killed program"
exit 1

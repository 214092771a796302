#!/usr/bin/env bash
# Installs the desktop entry in a fresh home and opens vantora: links through xdg-open as a
# browser's sign-in callback would: plain xdg-open as on a desktop without its own helper, and
# through gio as GNOME's. A stand-in program in a folder whose name has a space records the link
# it gets; the real program, already running, must take a link handed to a second start.
set -u
# shellcheck source=tests/loopback-services.sh
. "$(dirname "$0")/loopback-services.sh"
installer=$1
program=$2
scratch=$(mktemp -d) || exit 1
first=""
trap '[ -n "$first" ] && kill "$first" 2>/dev/null; rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/.local/share" \
    XDG_CONFIG_HOME="$scratch/home/.config" XDG_CACHE_HOME="$scratch/home/.cache" \
    XDG_RUNTIME_DIR="$scratch/runtime" QT_QPA_PLATFORM=offscreen DISPLAY=:99
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION WAYLAND_DISPLAY BROWSER DBUS_SESSION_BUS_ADDRESS
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$scratch/stand in"
chmod 700 "$XDG_RUNTIME_DIR"
failed=0
fail() { echo "$*"; failed=1; }

stand_in="$scratch/stand in/Vantora"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >"%s.part" && mv "%s.part" "%s"\n' \
    "$scratch/received" "$scratch/received" "$scratch/received" >"$stand_in"
chmod +x "$stand_in"
"$installer" "$stand_in" || fail "the installer refused its own entry"
entry="$XDG_DATA_HOME/applications/vantora.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate rejected the entry"
grep -q '^Icon=vantora$' "$entry" || fail "the entry names no icon"
[ -s "$XDG_DATA_HOME/icons/hicolor/scalable/apps/vantora.svg" ] || fail "no icon was installed"
[ "$(xdg-mime query default x-scheme-handler/vantora)" = vantora.desktop ] ||
    fail "the entry does not handle vantora: links"

link='vantora://auth/callback?code=abc&state=x%20y'
for desktop in "" GNOME; do
    rm -f "$scratch/received"
    XDG_CURRENT_DESKTOP=$desktop xdg-open "$link" >"$scratch/out" 2>&1
    status=$?
    [ "$status" -eq 0 ] || fail "xdg-open (desktop '$desktop') exited with $status: $(cat "$scratch/out")"
    # gio starts the program without waiting for it.
    for _ in $(seq 100); do [ -f "$scratch/received" ] && break; sleep 0.1; done
    [ "$(cat "$scratch/received" 2>/dev/null)" = "$link" ] ||
        fail "through xdg-open (desktop '$desktop') the program got: $(cat "$scratch/received" 2>/dev/null)"
done

# The real program: the link starts a second copy, which hands it over and ends with 0.
"$installer" "$program" || fail "the installer refused the program's entry"
grep -qx "Exec=$(realpath "$program") %u" "$entry" || fail "the entry starts: $(grep '^Exec=' "$entry")"
socket="$XDG_RUNTIME_DIR/Vantora/Vantora.socket"
"$program" 2>"$scratch/first-stderr" &
first=$!
for _ in $(seq 100); do [ -S "$socket" ] && break; sleep 0.1; done
timeout 60 xdg-open "$link" >"$scratch/out" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "xdg-open did not hand the link to the running program (exit $status): $(cat "$scratch/out")"
kill -0 "$first" 2>/dev/null || fail "the running program ended"

exit $failed

#!/usr/bin/env bash
# A copy of the program beside a network library planted where others could have put it never
# runs the library: not in a folder anyone may add to, nor, in a folder of the user's, a library
# anyone may change. The program says in its log why it refused the file. The first request, the
# update check once the window is up, loads the library.
set -u
# shellcheck source=tests/loopback-services.sh
. "$(dirname "$0")/loopback-services.sh"
program=$1
planted=$2
scratch=$(mktemp -d) || exit 1
running=""
trap '[ -n "$running" ] && kill "$running" 2>/dev/null; rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/.local/share" \
    XDG_CONFIG_HOME="$scratch/home/.config" XDG_CACHE_HOME="$scratch/home/.cache" \
    XDG_RUNTIME_DIR="$scratch/runtime" QT_QPA_PLATFORM=offscreen \
    VantoraUpdateFeedURL=http://127.0.0.1:9/feed.json
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
failed=0

# Starts a copy of the program in the folder beside the planted library and waits for what its
# load comes to: the refusal in the log, or the library's mark that its code ran.
tryCopy() {
    local folder=$1 mode=$2 said=$3
    mkdir -p "$folder"
    chmod "$mode" "$folder"
    # A second name for the same file is what a copy is to the program, without the copy's size.
    ln "$program" "$folder/Vantora" 2>/dev/null || cp "$program" "$folder/Vantora"
    cp "$planted" "$folder/libvantora-network.so"
    chmod 0777 "$folder/libvantora-network.so"
    "$folder/Vantora" 2>"$scratch/stderr" &
    running=$!
    for _ in $(seq 1200); do
        grep -q '^Network library: ' "$scratch/stderr" && break
        [ -e "$folder/libvantora-network.so.ran" ] && break
        kill -0 "$running" 2>/dev/null || break
        sleep 0.1
    done
    kill "$running" 2>/dev/null
    wait "$running" 2>/dev/null
    running=""
    if [ -e "$folder/libvantora-network.so.ran" ]; then
        echo "$folder ($mode): the planted library ran in the program"; failed=1
    fi
    if ! grep -qF "Network library: $said" "$scratch/stderr"; then
        echo "$folder ($mode): the program did not say why it refused the library:"
        cat "$scratch/stderr"; failed=1
    fi
}

tryCopy "$scratch/shared" 1777 "The folder $scratch/shared can be changed by other users (its mode is 1777)."
tryCopy "$scratch/own" 0700 "$scratch/own/libvantora-network.so can be changed by other users (its mode is 0777)."
exit "$failed"

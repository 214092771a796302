#!/usr/bin/env bash
# A copy of the program in a folder anyone may add to, beside a network library planted there
# that anyone may change, never runs the library, and says in its log why it refused the file.
# The first request, the update check once the window is up, loads the library.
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

shared="$scratch/shared"
mkdir -p "$shared"
chmod 1777 "$shared"
# A second name for the same file is what a copy is to the program, without the copy's size.
ln "$program" "$shared/Vantora" 2>/dev/null || cp "$program" "$shared/Vantora"
cp "$planted" "$shared/libvantora-network.so"
chmod 0777 "$shared/libvantora-network.so"
mark="$shared/libvantora-network.so.ran"

# What the load comes to: the refusal in the log, or the library's mark that its code ran.
"$shared/Vantora" 2>"$scratch/stderr" &
running=$!
until grep -q '^Network library: ' "$scratch/stderr" || [ -e "$mark" ]; do
    if ! kill -0 "$running" 2>/dev/null; then
        wait "$running"
        echo "the program ended by itself (exit $?) before loading its network library:"
        cat "$scratch/stderr"; exit 1
    fi
    sleep 0.1
done
kill "$running"
wait "$running" 2>/dev/null
running=""

failed=0
if [ -e "$mark" ]; then
    echo "the planted library ran in the program"; failed=1
fi
said="Network library: The folder $shared can be changed by other users (its mode is 1777)."
if ! grep -qF "$said" "$scratch/stderr"; then
    echo "the program did not say why it refused the library:"; cat "$scratch/stderr"; failed=1
fi
exit "$failed"

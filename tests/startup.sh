#!/usr/bin/env bash
# Starts the built program as a user would, in a fresh home: it must keep running with its window
# open and say nothing on stderr; with a store file it cannot read it must stop with its message.
set -u
# shellcheck source=tests/loopback-services.sh
. "$(dirname "$0")/loopback-services.sh"
program=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/.local/share" \
    XDG_CONFIG_HOME="$scratch/home/.config" XDG_CACHE_HOME="$scratch/home/.cache" \
    XDG_RUNTIME_DIR="$scratch/runtime" \
    QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# A sanitized build on a busy machine can take several seconds to reach its store.
timeout 15 "$program" 2>"$scratch/stderr"
status=$?
if [ "$status" -ne 124 ]; then
    echo "the program stopped by itself (exit $status):"; cat "$scratch/stderr"; exit 1
fi
if [ -s "$scratch/stderr" ]; then
    echo "the program wrote to stderr:"; cat "$scratch/stderr"; exit 1
fi
if [ ! -f "$XDG_DATA_HOME/Vantora/Vantora.store" ]; then
    echo "no store file was created"; exit 1
fi

# The program's folders and files are the user's alone. Its lock and socket are in the user's
# runtime folder, where nothing done to the data folder takes them along.
runtime="$XDG_RUNTIME_DIR/Vantora"
for private in "$XDG_DATA_HOME/Vantora:700" "$XDG_CONFIG_HOME/Vantora:700" "$runtime:700" \
    "$runtime/Vantora.lock:600" "$XDG_CONFIG_HOME/Vantora/Vantora.conf:600"; do
    mode=$(stat -c %a "${private%:*}")
    if [ "$mode" != "${private##*:}" ]; then
        echo "${private%:*} has mode $mode"; exit 1
    fi
done

# A second start while the first runs hands over and ends at once, leaving the first running.
# The socket the killed run above left behind would look like a running copy's.
socket="$runtime/Vantora.socket"
handsOver() {
    "$program" 2>"$scratch/first-stderr" &
    first=$!
    # A socket file alone may be the one a killed run left: wait until the new copy answers on it.
    for _ in $(seq 600); do
        python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).connect(sys.argv[1])' \
            "$socket" 2>/dev/null && break
        sleep 0.1
    done
    # What the caller does to the running copy's files first, if anything.
    ${2:-true}
    timeout 60 "$program" "vantora://auth/callback?code=1" 2>"$scratch/stderr"
    status=$?
    if [ "$status" -ne 0 ] || ! kill -0 "$first" 2>/dev/null; then
        echo "$1: a second start did not hand over to the first (exit $status):"
        cat "$scratch/stderr"; kill "$first" 2>/dev/null; exit 1
    fi
    kill "$first"
    wait "$first" 2>/dev/null
}
handsOver "after a killed run"

# Its socket and lock file removed while it runs, the first copy makes them again: a later start
# still hands over to it, and never opens the same store beside it.
# Files an earlier version left readable by others become the user's alone once opened.
chmod 644 "$XDG_DATA_HOME/Vantora/Vantora.store"
printf '[]' >"$XDG_DATA_HOME/Vantora/drafts.json"
chmod 644 "$XDG_DATA_HOME/Vantora/drafts.json"
takeFilesAway() {
    for own in Vantora.store drafts.json; do
        for _ in $(seq 600); do
            [ "$(stat -c %a "$XDG_DATA_HOME/Vantora/$own")" = 600 ] && break
            sleep 0.1
        done
        mode=$(stat -c %a "$XDG_DATA_HOME/Vantora/$own")
        if [ "$mode" != 600 ]; then
            echo "$own kept mode $mode"; kill "$first"; exit 1
        fi
    done
    rm -f "$socket" "$runtime/Vantora.lock"
}
handsOver "with its socket and lock removed" takeFilesAway

# A link to nothing in the socket's place while the first copy runs is moved aside and the
# socket made again; one in the lock's place before a start does not keep the program out.
linkSocketToNothing() {
    rm -f "$socket"
    ln -s "$scratch/nothing" "$socket"
}
handsOver "with a link to nothing at its socket" linkSocketToNothing
rm -f "$runtime/Vantora.lock"
ln -s "$scratch/nothing" "$runtime/Vantora.lock"
handsOver "after a link to nothing at its lock"

# The data folder renamed while the first copy runs: a later start still hands over to it and
# makes no second store where the folder was.
renameDataFolder() {
    mv "$XDG_DATA_HOME/Vantora" "$XDG_DATA_HOME/Vantora.renamed"
}
handsOver "with its data folder renamed" renameDataFolder
if [ -e "$XDG_DATA_HOME/Vantora/Vantora.store" ]; then
    echo "a second store was made after the data folder was renamed"; exit 1
fi
rm -rf "$XDG_DATA_HOME/Vantora"
mv "$XDG_DATA_HOME/Vantora.renamed" "$XDG_DATA_HOME/Vantora"

# The runtime folder removed while the first copy runs: the data folder it holds keeps a later
# start from opening the store beside it, and it listens again once the folder is back.
removeRuntimeFolder() {
    rm -rf "$runtime"
}
handsOver "with its runtime folder removed" removeRuntimeFolder

# Pipes in place of the files read at start, which would wait for a writer for ever, and a lock
# that no running copy holds, must not hold the start up.
for name in drafts.json publish-log.json watch.json; do
    rm -f "$XDG_DATA_HOME/Vantora/$name"
    mkfifo "$XDG_DATA_HOME/Vantora/$name"
done
rm -f "$runtime/Vantora.lock"
mkfifo "$runtime/Vantora.lock"
rm -f "$XDG_CONFIG_HOME/Vantora/Vantora.conf"
mkfifo "$XDG_CONFIG_HOME/Vantora/Vantora.conf"
handsOver "with pipes in place of its files"
printf 'junk\n' >"$runtime/Vantora.lock"
handsOver "with a junk lock file"

# The same with the data folder removed while the first copy runs.
removeDataFolder() {
    rm -rf "$XDG_DATA_HOME/Vantora"
}
handsOver "with its data folder removed" removeDataFolder
if [ -e "$XDG_DATA_HOME/Vantora/Vantora.store" ]; then
    echo "a second store was made after the data folder was removed"; exit 1
fi
mkdir -p "$XDG_DATA_HOME/Vantora"

printf 'not a database' >"$XDG_DATA_HOME/Vantora/Vantora.store"
# Only a guard against a start that never ends; a sanitized build under load is slow to say no.
timeout 60 "$program" 2>"$scratch/stderr"
status=$?
if [ "$status" -ne 1 ] || ! grep -q '^Could not open the Vantora database: ' "$scratch/stderr"; then
    echo "an unreadable store did not stop the program with its message (exit $status):"
    cat "$scratch/stderr"; exit 1
fi

#!/usr/bin/env bash
# Starts the built program as a user would, in a fresh home: it must keep running with its window
# open and say nothing on stderr; with a store file it cannot read it must stop with its message.
set -u
# shellcheck source=tests/loopback-services.sh
. "$(dirname "$0")/loopback-services.sh"
program=$1
scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/.local/share" \
    XDG_CONFIG_HOME="$scratch/home/.config" XDG_CACHE_HOME="$scratch/home/.cache" \
    XDG_RUNTIME_DIR="$scratch/runtime" TMPDIR="$scratch/tmp" \
    QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$TMPDIR"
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
# The socket the killed run above left behind would look like a running copy's. The caller may
# start the first copy (firstStart) and the later one (laterStart) with another environment,
# and say where the first copy's socket is (socket).
socket="$runtime/Vantora.socket"
firstStart=""
laterStart=""
handsOver() {
    $firstStart "$program" 2>"$scratch/first-stderr" &
    first=$!
    # A socket file alone may be the one a killed run left: wait until the new copy answers on it.
    for _ in $(seq 600); do
        python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).connect(sys.argv[1])' \
            "$socket" 2>/dev/null && break
        sleep 0.1
    done
    # What the caller does to the running copy's files first, if anything.
    ${2:-true}
    timeout 60 $laterStart "$program" "vantora://auth/callback?code=1" 2>"$scratch/stderr"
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

# Whatever becomes of the folders, and whatever session a later start comes from, it finds the
# running copy and never opens a second store: the runtime folder removed and then the data
# folder renamed; the data folder renamed and then a start without a runtime folder; and, with no
# runtime folder at all and the temporary folder's place for it taken by another user, the data
# folder renamed.
secondStore() {
    if [ -e "$XDG_DATA_HOME/Vantora/Vantora.store" ]; then
        echo "$1: a second store was made"; exit 1
    fi
    rm -rf "$XDG_DATA_HOME/Vantora"
    mv "$XDG_DATA_HOME/Vantora.renamed" "$XDG_DATA_HOME/Vantora"
}
removeRuntimeRenameData() {
    rm -rf "$runtime"
    renameDataFolder
}
handsOver "with its runtime folder removed, then its data folder renamed" removeRuntimeRenameData
secondStore "runtime folder removed, data folder renamed"
laterStart="env -u XDG_RUNTIME_DIR" handsOver \
    "with its data folder renamed, from a session without a runtime folder" renameDataFolder
secondStore "data folder renamed, a session without a runtime folder"
taken="$TMPDIR/vantora-$(id -u)"
rm -rf "$taken"
mkdir "$taken"
if [ "$(id -u)" -eq 0 ]; then
    chown 65534 "$taken"
else
    # Without root no other user can own it; a file in its place is refused the same way.
    rmdir "$taken" && touch "$taken"
fi
socket="$XDG_DATA_HOME/Vantora/Vantora.socket" firstStart="env -u XDG_RUNTIME_DIR" \
    laterStart="env -u XDG_RUNTIME_DIR" handsOver \
    "without a runtime folder, its place in the temporary folder taken, the data folder renamed" \
    renameDataFolder
secondStore "no runtime folder, the temporary one taken, data folder renamed"
rm -rf "$taken"

# Hand-overs that used to find no running copy: a runtime folder too deep for a socket's
# address; the runtime folder replaced by a link to nothing while the first runs; a later start
# without a runtime folder while the first has one. A link longer than a running copy takes is
# refused with its own sentence.
deep="$scratch/deep"
while [ "${#deep}" -lt 110 ]; do deep="$deep/deeper"; done
mkdir -p "$deep"
chmod 700 "$deep"
socket="$TMPDIR/vantora-$(id -u)/Vantora/Vantora.socket" firstStart="env XDG_RUNTIME_DIR=$deep" \
    laterStart="env XDG_RUNTIME_DIR=$deep" handsOver "with a runtime folder too deep for a socket"
linkRuntimeToNothing() {
    rm -rf "$runtime"
    ln -s "$scratch/nothing" "$runtime"
}
handsOver "with its runtime folder replaced by a link to nothing" linkRuntimeToNothing
rm -rf "$runtime"
laterStart="env -u XDG_RUNTIME_DIR" handsOver "from a session without a runtime folder"
longLink() {
    link="vantora://auth/callback?code=$(head -c 70000 /dev/zero | tr '\0' x)"
    timeout 60 "$program" "$link" 2>"$scratch/long-stderr"
    status=$?
    if [ "$status" -ne 1 ] || [ "$(cat "$scratch/long-stderr")" != "The link is too long to hand to Vantora." ]; then
        echo "a link too long to hand over ended with $status:"; cat "$scratch/long-stderr"
        kill "$first"; exit 1
    fi
}
handsOver "after a link too long to hand over" longLink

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
rm -f "$HOME/.vantora-instance"
mkfifo "$HOME/.vantora-instance"
handsOver "with pipes in place of its files"
rm -f "$HOME/.vantora-instance"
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

# A file in the data folder's place cannot be locked; the start says so at once rather than take
# it for a running copy it cannot reach.
rm -rf "$XDG_DATA_HOME/Vantora"
printf 'not a folder' >"$XDG_DATA_HOME/Vantora"
timeout 60 "$program" 2>"$scratch/stderr"
status=$?
if [ "$status" -ne 1 ] || [ "$(cat "$scratch/stderr")" != "Vantora cannot start: $XDG_DATA_HOME/Vantora is not a folder. Move it aside and start Vantora again." ]; then
    echo "a file in the data folder's place ended the start with $status:"; cat "$scratch/stderr"
    exit 1
fi

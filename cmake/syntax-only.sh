#!/bin/sh
# Compiler launcher of the checks that compile a header or a source on its own: the compiler
# reads and checks it without writing code, and an empty object marks it checked, so that only
# a change to it or to what it includes checks it again. Precompiled headers are written whole.
out=
prev=
for arg; do
    [ "$prev" = -o ] && out=$arg
    prev=$arg
done
case "$out" in
    *.gch | *.pch) exec "$@" ;;
esac
"$@" -fsyntax-only && : >"$out"

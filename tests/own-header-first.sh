#!/usr/bin/env bash
# Every source with a header of its own beside it includes that header first, so that compiling
# the source on its own compiles the header on its own too: the header needs no check of its own.
# Arguments: the folders to look through.
set -u
failed=0
while IFS= read -r -d '' source; do
    header=${source%.cpp}.h
    [ -f "$header" ] || continue
    first=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]\([^">]*\)[">].*/\1/p' \
        "$source" | head -n1)
    case "$header" in
        */"$first") ;;
        *)
            echo "$source: includes \"${first}\" before its own header \"${header##*/}\""
            failed=1
            ;;
    esac
done < <(find "$@" -name '*.cpp' -print0)
exit "$failed"

#!/usr/bin/env bash
# Includes point downwards only. Each folder of the tree may include its own files and those of
# the folders listed for it below; a folder written as D/** stands for D and everything under it.
# Only host/ names the terminal and window libraries. Every include that breaks this is printed
# with its file and line, and the check fails; so does a source file in a folder with no entry,
# which a new folder needs.
set -uo pipefail
set -f  # the ** of the table is no file pattern
cd "${SOURCE_DIR:-$(dirname "$0")/..}" || exit 1

declare -A may_include=(
    [machine/hardware]=""
    [machine/bios]="machine/hardware"
    [machine/dos]="machine/hardware machine/bios"
    [machine/cpu]="machine/hardware machine/bios"
    [machine]="machine/**"  # power-on, over every layer of the PC
    [host]="machine/**"
    [pgmrun/pc]="machine/**"
    [pgmrun/line]="machine/** pgmrun/pc"
    [pgmrun/values]="machine/** pgmrun/pc pgmrun/line"
    [pgmrun/screen]="machine/** pgmrun/pc pgmrun/line"
    [pgmrun/statements]="machine/** pgmrun/pc pgmrun/line pgmrun/values pgmrun/screen"
    [pgmrun]="host machine/** pgmrun/**"
    [docshow/pc]="machine/**"
    [docshow]="host machine/** docshow/pc"
    [tools/common]=""
    [tools/fontgen]=""
    [tools/docbuild]="tools/common docshow"  # writes the document block the viewer reads
    [tools/pgmscramble]="tools/common pgmrun/line"
    [tools/pgmfont]="tools/common"
    [tools/pgmsprite]="tools/common"
    # Tests (the fuzzing harnesses among them) and benchmarks stand above everything they exercise.
    [tests/**]="**"
    [bench/**]="**"
)

# The entry that governs folder $1: its own, else the nearest D/** above it; empty when none.
rule_for() {
    local dir=$1
    [ -n "${may_include[$dir]+set}" ] && { echo "$dir"; return; }
    while :; do
        [ -n "${may_include[$dir/**]+set}" ] && { echo "$dir/**"; return; }
        [[ $dir == */* ]] || return
        dir=${dir%/*}
    done
}

# Whether a file of folder $1 (governed by entry $2) may include a file of folder $3.
allowed() {
    local from=$1 rule=$2 to=$3 entry
    [ "$to" = "$from" ] && return 0
    for entry in ${may_include[$rule]}; do
        case $entry in
            '**') return 0 ;;
            */'**') [[ $to == "${entry%/**}" || $to == "${entry%/**}"/* ]] && return 0 ;;
            *) [ "$to" = "$entry" ] && return 0 ;;
        esac
    done
    return 1
}

failures=0
while IFS= read -r file; do
    file=${file#./}
    dir=$(dirname "$file")
    rule=$(rule_for "$dir")
    if [ -z "$rule" ]; then
        echo "$file: its folder $dir has no entry in tests/include_directions.sh"
        failures=$((failures + 1))
        continue
    fi
    while IFS=: read -r line target; do
        [[ $target == */* ]] || continue  # a file beside this one
        to=$(dirname "$target")
        if ! allowed "$dir" "$rule" "$to"; then
            echo "$file:$line: includes $target, but $dir may include only: ${may_include[$rule]:-its own files}"
            failures=$((failures + 1))
        fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
             sed 's/^\([0-9]*\):[^"]*"\([^"]*\)".*/\1:\2/')
    if [[ $file != host/* && $file != tests/host/* ]] &&
        grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(SDL|ncurses|curses|term\.h)' "$file"; then
        echo "$file: names the terminal or window library outside host/"
        failures=$((failures + 1))
    fi
done < <(find . \( -path './.*' -o -path './build*' \) -prune -o \
              -type f \( -name '*.cpp' -o -name '*.h' \) -print | sort)

if [ "$failures" -ne 0 ]; then
    echo "$failures file(s) or include(s) against the direction of the layers"
    exit 1
fi

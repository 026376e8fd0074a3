#!/bin/sh
# SPDX-License-Identifier: BSD-3-Clause
#
# corvessa-demo as a user runs it: the walk-through, a directory of the user's own files with
# one of them damaged, and the bad input that must end with a clear message and a non-zero exit.
#   run.sh <corvessa-demo> <fixture dir> <scratch dir>
set -u
demo=$1
fixtures=$2
scratch=$3
failures=0

rm -rf "$scratch"
mkdir -p "$scratch/own" "$scratch/empty"
cp "$fixtures/app_ru.qm" "$scratch/own/app_ru.qm"
head -c 40 "$fixtures/app_ru.qm" >"$scratch/own/cut_ru.qm"
cp "$fixtures/app_en.qm" "$scratch/own/app_en.qm"
echo "not a catalogue" >"$scratch/empty/readme.txt"

# expect <exit code> <pattern> <arguments...>: the exit code and a line of stdout or stderr.
expect() {
    code=$1
    pattern=$2
    shift 2
    output=$("$demo" "$@" 2>&1)
    got=$?
    if [ "$got" -ne "$code" ]; then
        echo "FAIL: corvessa-demo $*: exit code $got, expected $code"
        echo "$output"
        failures=$((failures + 1))
    elif ! printf '%s\n' "$output" | grep -q -- "$pattern"; then
        echo "FAIL: corvessa-demo $*: no line matches '$pattern'"
        echo "$output"
        failures=$((failures + 1))
    else
        echo "ok: corvessa-demo $*"
    fi
}

expect 0 'Эта программа теперь говорит по-русски.'
expect 0 'Language map for the enabled list zh_CN,en' --enabled zh_CN,en
expect 0 'installed  app_ru.qm' --dir "$scratch/own" --lang ru
expect 0 'refused    cut_ru.qm: ' --dir "$scratch/own" --lang ru
expect 0 'skipped    app_en.qm' --dir "$scratch/own" --lang ru
expect 1 'is not a directory' --dir "$scratch/missing" --lang ru
expect 1 'no .qm files in' --dir "$scratch/empty" --lang ru
expect 1 "unknown language key 'de'" --dir "$scratch/own" --lang de
expect 1 "no file of .* was installed for 'tw'" --dir "$scratch/own" --lang tw
expect 2 '--dir and --lang go together' --dir "$scratch/own"
expect 2 '--message takes CONTEXT/SOURCE' --dir "$scratch/own" --lang ru --message nothing
expect 2 'unexpected argument' stray

[ "$failures" -eq 0 ]

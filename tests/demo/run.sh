#!/bin/sh
# SPDX-License-Identifier: BSD-3-Clause
#
# corvessa-demo as a user runs it: the walk-through, a directory of the user's own files with
# one of them damaged, and the bad input that must end with a clear message and a non-zero exit.
# Each run's whole output (standard output, then standard error) must be the expected text,
# with the scratch directory written as SCRATCH.
#   run.sh <corvessa-demo> <fixture dir> <scratch dir> <expected dir>
set -u
program=$1
fixtures=$2
scratch=$3
expected=$4
. "$(dirname "$0")/../support/expect.sh"

rm -rf "$scratch"
mkdir -p "$scratch/own" "$scratch/empty"
cp "$fixtures/app_ru.qm" "$scratch/own/app_ru.qm"
head -c 40 "$fixtures/app_ru.qm" >"$scratch/own/cut_ru.qm"
cp "$fixtures/app_en.qm" "$scratch/own/app_en.qm"
# One time for all: the scan lists them in name order.
touch -d '2026-01-01 00:00:00' "$scratch"/own/*.qm
echo "not a catalogue" >"$scratch/empty/readme.txt"

expect 0 walkthrough.txt
expect 0 enabled.txt --enabled ZH_CN,En
expect 2 enabled-empty.txt --enabled ""
expect 0 directory.txt --dir "$scratch/own" --lang ru
expect 0 message.txt --dir "$scratch/own" --lang RU --message Fixture/whoami
expect 1 missing.txt --dir "$scratch/missing" --lang ru
expect 1 no-files.txt --dir "$scratch/empty" --lang ru
expect 1 unknown-key.txt --dir "$scratch/own" --lang de
expect 1 nothing-installed.txt --dir "$scratch/own" --lang tw
expect 2 dir-alone.txt --dir "$scratch/own"
expect 2 bad-message.txt --dir "$scratch/own" --lang ru --message nothing
expect 2 stray.txt stray
# Options that do nothing in the mode chosen are named; an enabled list must enable something.
expect 0 message-ignored.txt --message Demo/x --enabled ru
expect 1 enables-nothing.txt --enabled xx
expect 1 enabled-ignored.txt --dir "$scratch/own" --lang tw --enabled ru

[ "$failures" -eq 0 ]

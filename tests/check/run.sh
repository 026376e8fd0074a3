#!/bin/sh
# SPDX-License-Identifier: BSD-3-Clause
#
# corvessa-check as a packager runs it: sound, refused, missing and mixed input, the quiet mode
# for CI, and bad usage. Each run's exit status and whole output (standard output, then
# standard error) must be the expected ones, with the scratch directory written as SCRATCH
# and the tool's name (corvessa-check or corvessa6-check) as TOOL.
#   run.sh <corvessa-check> <fixture dir> <scratch dir> <expected dir>
set -u
program=$1
fixtures=$2
scratch=$3
expected=$4
as_tool=yes
. "$(dirname "$0")/../support/expect.sh"

rm -rf "$scratch"
mkdir -p "$scratch/sound" "$scratch/mixed" "$scratch/empty"
cp "$fixtures/app_ru.qm" "$fixtures/app_en.qm" "$scratch/sound/"
cp "$fixtures/app_ru.qm" "$fixtures/app_en.qm" "$scratch/mixed/"
# Cut inside its first block, and a wide-character name, whose column must still line up.
head -c 40 "$fixtures/app_ru.qm" >"$scratch/mixed/cut_ru.qm"
head -c 40 "$fixtures/app_ru.qm" >"$scratch/mixed/帮助_ru.qm"
echo "not a catalogue" >"$scratch/mixed/notes.txt"
# One time for all: the scan lists them in name order.
touch -d '2026-01-01 00:00:00' "$scratch"/sound/* "$scratch"/mixed/*

expect 0 sound.txt sound
expect 0 sound-file.txt sound/app_ru.qm
expect 0 sound-quiet.txt --quiet sound
expect 1 refused.txt mixed/cut_ru.qm
expect 1 missing.txt nothere.qm
expect 1 mixed.txt --lang RU mixed mixed/notes.txt nothere
expect 1 mixed-quiet.txt -q -l ru mixed nothere
expect 0 skipped-only.txt --lang tw sound ./sound/app_en.qm
expect 0 empty.txt empty
expect 2 no-path.txt --lang ru
expect 2 unknown-key.txt --lang de sound
expect 2 unknown-option.txt --strict sound
expect 0 version.txt --version

[ "$failures" -eq 0 ]

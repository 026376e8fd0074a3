#!/bin/sh
# SPDX-License-Identifier: BSD-3-Clause
#
# corvessa-check as a packager runs it: sound, refused, missing and mixed input, the quiet mode
# for CI, and bad usage. Each run's exit status and whole output (standard output, then
# standard error) must be the expected ones, with the scratch directory written as SCRATCH
# and the tool's name (corvessa-check or corvessa6-check) as TOOL.
#   run.sh <corvessa-check> <fixture dir> <scratch dir> <expected dir> <source fixture dir>
set -u
program=$1
fixtures=$2
scratch=$3
expected=$4
sources=$5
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
# Loaded newest first, listed by name: the load order is a column of its own.
mkdir -p "$scratch/timed"
cp "$fixtures/app_ru.qm" "$fixtures/app_en.qm" "$fixtures/app_pt.qm" "$scratch/timed/"
touch -d '2026-01-01 00:00:00' "$scratch/timed/app_en.qm"
touch -d '2026-01-02 00:00:00' "$scratch/timed/app_pt.qm"
touch -d '2026-01-03 00:00:00' "$scratch/timed/app_ru.qm"
# What no scan lists, and names that would act on a terminal or forge a line.
mkdir -p "$scratch/odd"
cp "$fixtures/app_ru.qm" "$scratch/odd/.hidden_ru.qm"
ln -s nothing.qm "$scratch/odd/dangling_ru.qm"
mkfifo "$scratch/odd/fifo_ru.qm"
mkdir "$scratch/odd/folder_ru.qm"
cp "$fixtures/app_ru.qm" "$scratch/odd/$(printf 'title\033]0;pwned\007_ru.qm')"
cp "$fixtures/app_ru.qm" "$scratch/odd/$(printf 'two\nloads    forged_ru.qm')"
cp "$fixtures/app_ru.qm" "$scratch/odd/$(printf 'latin\351_ru.qm')"
# A backslash, doubled so that it cannot be read as an escape.
cp "$fixtures/app_ru.qm" "$scratch/odd/back\\slash_ru.qm"
# A right-to-left override and a line separator, which would reorder or break the line shown.
cp "$fixtures/app_ru.qm" "$scratch/odd/$(printf 'bidi\342\200\256gnp.exe\342\200\250x_ru.qm')"
touch -h -d '2026-01-01 00:00:00' "$scratch"/odd/*
# One set of translation sources, for --coverage.
cp "$sources"/sets/shop_*.ts "$scratch/"

expect 0 sound.txt sound
expect 0 sound-file.txt sound/app_ru.qm
expect 0 sound-quiet.txt --quiet sound
expect 1 refused.txt mixed/cut_ru.qm
expect 1 missing.txt nothere.qm
expect 1 mixed.txt --lang RU mixed mixed/notes.txt nothere
expect 1 mixed-quiet.txt -q -l ru mixed nothere
expect 0 skipped-only.txt --lang tw sound ./sound/app_en.qm
expect 1 empty.txt empty
expect 0 timed.txt timed
expect 0 timed-json.txt --json timed
expect 0 odd.txt odd
expect 0 odd-json.txt --json odd
expect 1 mixed-json.txt --json --lang ru mixed nothere
expect 1 not-regular.txt odd/fifo_ru.qm /dev/zero
expect 0 coverage.txt --coverage shop_en.ts shop_pt_BR.ts shop_ru_RU.ts shop_zh_CN.ts
expect 0 coverage-json.txt --coverage --json shop_ru_RU.ts shop_zh_CN.ts
expect 1 coverage-unreadable.txt --coverage shop_ru_RU.ts nothere.ts
expect 2 no-path.txt --lang ru
expect 2 unknown-key.txt --lang de sound
expect 2 unknown-option.txt --strict sound
expect 0 version.txt --version

# As a user who is not root, a directory it may not read is no success (root reads every one).
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
    mkdir -p "$scratch/locked"
    cp "$fixtures/app_ru.qm" "$scratch/locked/"
    chmod 0700 "$scratch/locked"
    status=0
    setpriv --reuid=nobody --regid=nogroup --clear-groups "$program" "$scratch/locked" \
        >"$scratch/out" 2>&1 || status=$?
    if [ "$status" -ne 1 ] || ! grep -q "locked" "$scratch/out"; then
        echo "FAIL: $name locked, as nobody: exit status $status, expected 1"
        cat "$scratch/out"
        failures=$((failures + 1))
    else
        echo "ok: $name locked, as nobody"
    fi
fi

[ "$failures" -eq 0 ]

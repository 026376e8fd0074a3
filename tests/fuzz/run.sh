#!/bin/sh
# SPDX-License-Identifier: BSD-3-Clause
# Runs one libFuzzer harness for a while over a scratch copy of its seed corpus and prints
# what it did; any crash, leak or report fails.
#   run.sh <harness> <seconds> <seed corpus> <work dir> [<extra seed file>...]
set -u
harness=$1
seconds=$2
seeds=$3
work=$4
shift 4
name=$(basename "$harness")
rm -rf "$work"
mkdir -p "$work/corpus" "$work/artifacts"
cp -r "$seeds/." "$work/corpus/"
for extra in "$@"; do
    cp "$extra" "$work/corpus/"
done
"$harness" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$work/corpus" >"$work/log" 2>&1
status=$?
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")
units=$(ls "$work/corpus" | wc -l)
crashes=$(ls "$work/artifacts" | wc -l)
echo "$name: ${runs:-?} inputs run in $seconds s, corpus $units, crashes $crashes"
if [ "$status" -ne 0 ] || [ -z "$runs" ] || [ "$crashes" -ne 0 ]; then
    tail -40 "$work/log"
    exit 1
fi

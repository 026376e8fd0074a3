#!/bin/sh
# SPDX-License-Identifier: BSD-3-Clause
# Compares the dynamic symbols a library defines with a committed list (mangled names with
# their nm type), so that a change of Qt's macros or of the build cannot silently add, hide or
# retype an exported member.
#   check.sh <library> <expected list> [<sanitizer>]
# Symbols a sanitizer's instrumentation adds are left out; so, in a sanitized build, is the
# type information of other classes, which UBSan's vptr check emits with default visibility.
set -eu
nm -D --defined-only "$1" | awk -v sanitized="${3:-}" '
    sanitized != "" && $3 ~ /^_ZT[IS]/ && $3 !~ /^_ZT[IS]9QCorvessa$/ { next }
    { print $2, $3 }' |
    grep -v -E ' (__(asan|odr_asan|tsan|sancov|ubsan)|_init$|_fini$|_edata$|_end$|__bss_start$)' |
    LC_ALL=C sort >"${TMPDIR:-/tmp}/symbols.$$"
if ! diff -u "$2" "${TMPDIR:-/tmp}/symbols.$$"; then
    rm -f "${TMPDIR:-/tmp}/symbols.$$"
    echo "the exported symbols of $1 differ from $2"
    exit 1
fi
rm -f "${TMPDIR:-/tmp}/symbols.$$"
echo "$(wc -l <"$2") exported symbols as listed"

#!/bin/sh
# SPDX-License-Identifier: BSD-3-Clause
# Compares the dynamic symbols a library defines with a committed list (mangled names with
# their nm type), so that a change of Qt's macros or of the build cannot silently add, hide or
# retype an exported member.
# Every symbol it defines carries the library's own version node.
#   check.sh <library> <expected list> <version node> [<sanitizer>]
# Symbols a sanitizer's instrumentation adds are left out; so, in a sanitized build, is the
# type information of other classes, which UBSan's vptr check emits with default visibility.
set -eu
node=$3
nm -D --defined-only --without-symbol-versions "$1" | awk -v sanitized="${4:-}" '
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
# objdump -T: the version of each defined symbol stands before its name.
unversioned=$(objdump -T "$1" | awk -v node="$node" -v sanitized="${4:-}" '
    $0 ~ /\*UND\*/ || NF < 6 || $NF == node { next }
    sanitized != "" && $NF ~ /^(__(asan|odr_asan|tsan|sancov|ubsan)|_ZT[IS])/ { next }
    $(NF - 1) != node { print }')
if [ -n "$unversioned" ]; then
    echo "exports of $1 without the version node $node:"
    echo "$unversioned"
    exit 1
fi
echo "$(wc -l <"$2") exported symbols as listed, each of $node"

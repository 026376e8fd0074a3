#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Installs the build tree into a scratch prefix, then builds and runs a host against the
# installed copy twice: through find_package(Corvessa) and through pkg-config.
#   run.sh <build dir> <source dir of this test> <scratch dir>
set -euo pipefail
build=$1
here=$2
scratch=$3
rm -rf "$scratch"
mkdir -p "$scratch"
prefix="$scratch/prefix"

cmake --install "$build" --prefix "$prefix" >/dev/null
test -f "$prefix/include/corvessa/qcorvessa.h"
lib=$(find "$prefix" -name 'libcorvessa.so.*.*' | head -n 1)
readelf -d "$lib" | grep -q 'SONAME.*libcorvessa.so.1'

echo "== find_package(Corvessa)"
# A copy of the consumer's sources, since its lupdate target rewrites the .ts files.
cp -r "$here/consumer" "$scratch/consumer-src"
sums=$(cat "$scratch"/consumer-src/*.ts | cksum)
cmake -S "$scratch/consumer-src" -B "$scratch/cmake-consumer" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$scratch/cmake-consumer" >/dev/null
LD_LIBRARY_PATH="$(dirname "$lib")" QT_QPA_PLATFORM=offscreen "$scratch/cmake-consumer/consumer"
[ "$(cat "$scratch"/consumer-src/*.ts | cksum)" = "$sums" ] ||
    { echo "the default build changed the .ts files"; exit 1; }
echo "== the opt-in lupdate target"
cmake --build "$scratch/cmake-consumer" --target consumer_lupdate >/dev/null
grep -q '<context>' "$scratch/consumer-src/consumer_ru.ts"

echo "== pkg-config corvessa"
# Without the translations helper only the built-in catalogue is filed.
mkdir -p "$scratch/pkg"
cp "$here/pkgconfig-consumer.cpp" "$scratch/pkg/main.cpp"
(
    cd "$scratch/pkg"
    PREFIX=$prefix sh "$here/pkgconfig-build.sh"
    LD_LIBRARY_PATH="$(dirname "$lib")" ./app
)
echo "== translations helper warnings"
log="$scratch/names.log"
cmake -S "$here/names" -B "$scratch/names" -DCMAKE_PREFIX_PATH="$prefix" >"$log" 2>&1
expect() {
    grep -q "$1" "$log" || { echo "missing warning: $1"; cat "$log"; exit 1; }
}
expect "help_pt_BR.ts would be filed under the key 'br'"
expect "app.ts would be filed under the key 'app'"
expect "legend_ru.ts contains 'en'"
if grep -q "app_zh_CN.ts\|app_en.ts" "$log"; then
    echo "warned about a well-named file"; cat "$log"; exit 1
fi
echo "installed copy works both ways"
